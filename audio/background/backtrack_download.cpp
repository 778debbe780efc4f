#include "audio/background/backtrack_download.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "audio/audio_song_state.h"
#include "audio/background/backtrack_list.h"
#include "audio/background/backtrack_player.h"
#include "core/http_requests.h"
#include "core/named_paths.h"
#include "core/numbered_kinds.h"
#include "core/waiting_view.h"
#include "platform/archive/archive.h"
#include "platform/archive/safe_paths.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kArchivePath = "/_download/medley.zip";

// Every file entry lands in the folder by its base name: a name that climbs out (".."), is
// absolute, or a link refuses the whole archive before anything is written.
bool HostileEntry(const archive::Archive& zip, int32_t index, const std::string& name) {
  if (zip.IsLink(index) || name.empty() || name.front() == '/' || name.front() == '\\') return true;
  if (name.size() > 1 && name[1] == ':') return true;  // a drive
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

std::string BaseName(const std::string& name) {
  std::string clean = archive::CleanEntryName(name);
  const size_t slash = clean.rfind('/');
  return slash == std::string::npos ? clean : clean.substr(slash + 1);
}

struct Unpacked {
  int32_t code = 0;
  std::string error;
};

// Unpacks into staging, each file by its base name; the first failure's code.
Unpacked UnpackTo(archive::Archive& zip, const std::vector<std::string>& entries, const fs::path& staging) {
  std::error_code ec;
  const fs::path unpack = staging / ".unpack";
  for (const std::string& entry : entries) {
    fs::remove_all(unpack, ec);
    fs::create_directories(unpack, ec);
    const int32_t code = zip.Extract(entry, "", unpack.string());
    if (code != 0) return {code, zip.LastError()};
    fs::rename(unpack / archive::CleanEntryName(entry), staging / BaseName(entry), ec);
    if (ec) return {archive::Archive::kWriteFailed, ec.message()};
  }
  fs::remove_all(unpack, ec);
  return {};
}

Unpacked Unpack(const std::string& zipPath, const fs::path& target) {
  archive::Archive zip;
  if (!zip.Open(zipPath, "")) return {archive::Archive::kNotOpen, zip.LastError()};
  std::vector<std::string> entries;
  for (int32_t i = 0; i < zip.Count(); ++i) {
    bool folder = false;
    const std::string name = zip.Name(i, &folder);
    if (HostileEntry(zip, i, name)) return {archive::Archive::kUnsafeName, "unsafe entry name: " + name};
    if (!folder && !BaseName(name).empty()) entries.push_back(name);
  }
  // The archive reads as a ZIP of safe names: only now does the background stop.
  StopBacktrack();
  Viz3od().ClosePlayer(kBackgroundPlayer);
  std::error_code ec;
  const fs::path staging = target.parent_path() / (target.filename().string() + ".part");
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  fs::create_directories(target, ec);
  Unpacked result = UnpackTo(zip, entries, staging);
  // Only a whole archive reaches the folder.
  for (const std::string& entry : result.code == 0 ? entries : std::vector<std::string>{}) {
    const std::string name = BaseName(entry);
    fs::rename(staging / name, target / name, ec);
    if (ec) {
      result = {archive::Archive::kWriteFailed, ec.message()};
      break;
    }
  }
  fs::remove_all(staging, ec);
  return result;
}

}  // namespace

std::string BacktrackDownloadFolder() { return Paths().ExportedSongsPath + "/_backtracks"; }

BacktrackDownloadResult DownloadFreeBacktracks() {
  BacktrackDownloadResult result;
  const std::string zipPath = Paths().TempFolderPath + "/medley.zip";
  std::error_code ec;
  fs::remove(zipPath, ec);
  const std::string base = TrustedDownloadBase(Settings().OnlineAddresses.BacktrackServer);
  if (!base.empty() && DownloadUrlToFile(base + kArchivePath, zipPath, "Download free backtracks")) {
    const Unpacked unpacked = Unpack(zipPath, BacktrackDownloadFolder());
    result = {unpacked.code, unpacked.error};
    fs::remove(zipPath, ec);
    if (result.code == 0) AddBacktrackFolder(BacktrackDownloadFolder(), true);
  }
  ShowWaiting("", "", -1, false);
  return result;
}

}  // namespace tb
