#include "settings/debug_options.h"

#include <filesystem>
#include <system_error>

#include "core/file_helpers.h"
#include "core/md5_digest.h"
#include "platform/os/files.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "settings/settings_fields.h"

namespace tb {

namespace {

std::string& MachineIdFile() {
  static std::string path;
  return path;
}

std::string MachineId() {
  std::string id;
  if (!MachineIdFile().empty()) {
    ReadFileBytes(MachineIdFile(), id);
  } else if (!ReadFileBytes("/etc/machine-id", id)) {
    ReadFileBytes("/var/lib/dbus/machine-id", id);
  }
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) {
    id.pop_back();
  }
  return id;
}

}  // namespace

void SetMachineIdFile(std::string path) { MachineIdFile() = std::move(path); }

std::string DebugOptionsPath() { return os::ProgramDataFolder() + "/dbg.opt"; }

std::string DebugOptionsSeal() {
  return MD5HexString(MachineId() + "|" + os::ProgramFolder() + "|" +
                      UnscrambleText(Settings().ScrambledDebugSealSalt));
}

void SaveDebugOptions() {
  const ProgramSettings& s = Settings();
  std::string text = "\"";
  text += DebugOptionsSeal();
  text += "\"\r\n";
  text += FormatBoolean(s.SyncSignatureOff);
  text += "\r\n";
  text += FormatBoolean(s.SmallLogoOff);
  text += "\r\n";
  os::WriteFileAtomic(DebugOptionsPath(), std::string_view(text));
}

void LoadDebugOptions() {
  const std::string path = DebugOptionsPath();
  if (!FileExists(path)) return;
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) return;
  FieldReader fields(bytes);
  std::string seal;
  if (!fields.Next(seal)) return;
  if (seal != DebugOptionsSeal()) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return;
  }
  ProgramSettings& s = Settings();
  std::string flag;
  if (!fields.Next(flag) || !ParseBoolean(flag, s.SyncSignatureOff)) return;
  if (!fields.Next(flag) || !ParseBoolean(flag, s.SmallLogoOff)) return;
}

}  // namespace tb
