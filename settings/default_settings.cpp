#include "settings/default_settings.h"

#include <ctime>
#include <string>
#include <string_view>

#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/system_info.h"
#include "core/text_helpers.h"
#include "platform/os/machine.h"
#include "platform/os/special_folders.h"
#include "settings/derived_settings.h"
#include "settings/options_rows.h"

namespace tb {

namespace {

std::string TodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%d/%m/%Y", &local);
  return RemoveLetters(text);
}

// A row's default: its literal, or worked out from what is already reset, the folders and
// the machine.
struct DefaultValue {
  double number = 0;
  std::string text;
};

DefaultValue Resolve(const OptionDefault& def, const ProgramSettings& s) {
  switch (def.from) {
    case DefaultFrom::ProgramPicture:
      return {0, os::ProgramFolder() + "/res/tfs" + std::to_string(int(s.Theme)) + ".rsc"};
    case DefaultFrom::DesktopFolder:
      return {0, GetSpecialFolderPath(kCsidlDesktop)};
    case DefaultFrom::UserFolder:
      return {0, Paths().UserFolderPath};
    case DefaultFrom::VisualMetronomeDelay:
      return {s.SoundFonts ? s.AudioBuffer - 20.0 : 0.0, {}};
    case DefaultFrom::TodayDate:
      return {0, TodayText()};
    case DefaultFrom::SyncFolder:
      // The root of the user tree, the one folder that holds USER.
      return {0, GetFolderOfPath(Paths().UserFolderPath)};
    case DefaultFrom::CpuArch:
      // The multitrack limit is of ARM processors, whatever the maker's name of an x86 one.
      return {os::RunsOnArm() ? 0.0 : 1.0, {}};
    case DefaultFrom::Value:
    case DefaultFrom::Nothing:
      break;
  }
  return {def.number, def.text};
}

struct Assign {
  const DefaultValue& value;
  void operator()(std::monostate) const {}
  void operator()(int32_t* v) const { *v = int32_t(value.number); }
  void operator()(int16_t* v) const { *v = int16_t(value.number); }
  void operator()(bool* v) const { *v = value.number != 0; }
  void operator()(uint8_t* v) const { *v = uint8_t(value.number); }
  void operator()(std::string* v) const { *v = value.text; }
  void operator()(float* v) const { *v = float(value.number); }
};

void ApplyDefault(const OptionRow& row, ProgramSettings& s) {
  if (!row.field || row.def.from == DefaultFrom::Nothing) return;
  const DefaultValue value = Resolve(row.def, s);
  std::visit(Assign{value}, row.field(s));
}

}  // namespace

void SetDefaultOf(const char* label, ProgramSettings& settings) {
  for (const OptionRow& row : OptionRows()) {
    if (std::string_view(row.label) == label) ApplyDefault(row, settings);
  }
}

void InitSongbookDefaults() {
  ProgramSettings& s = Settings();
  if (s.SongbookDefaultsDone) return;
  for (const OptionRow& row : OptionRows()) {
    if (row.reset == ResetStrength::FirstTime) ApplyDefault(row, s);
  }
  s.SongbookDefaultsDone = true;
}

void SetDefaultOptions(int16_t mode) {
  ProgramSettings& s = Settings();
  for (const OptionRow& row : OptionRows()) {
    if (row.reset == ResetStrength::Always) ApplyDefault(row, s);
  }
  if (mode != 0) {
    DeriveRoutingSettings();
    return;
  }
  // Table order keeps every computed default after the values it uses ("Theme" before the
  // picture, the audio rows before the metronome delay) and "cpuarch" among the last.
  for (const OptionRow& row : OptionRows()) {
    if (row.reset == ResetStrength::Full) ApplyDefault(row, s);
    // Restoring the defaults resets the songbook too, not only on the run's first call.
    if (row.reset == ResetStrength::FirstTime) ApplyDefault(row, s);
  }
  s.SongbookDefaultsDone = true;
  s.SyncSignatureOff = false;
  s.SmallLogoOff = false;
  DeriveRoutingSettings();
}

}  // namespace tb
