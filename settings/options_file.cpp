#include "settings/options_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "platform/os/files.h"
#include "settings/default_settings.h"
#include "settings/derived_settings.h"
#include "settings/options_rows.h"
#include "settings/settings_fields.h"

namespace tb {

namespace {

constexpr int32_t kClockModeTimerQueue = 3;
constexpr int32_t kClockModeThreadTimer = 4;

void AppendQuoted(std::string& out, std::string_view text) {
  // The file has no escape for a quote: one inside a text would end it early.
  out += '"';
  const size_t from = out.size();
  out += text;
  std::replace(out.begin() + ptrdiff_t(from), out.end(), '"', '\'');
  out += '"';
}

// Appends one row's value as the file holds it.
void AppendValue(std::string& out, const OptionRow& row, ProgramSettings& s) {
  if (!row.field) {
    AppendQuoted(out, "-dp");
    return;
  }
  if (row.row == 20 && s.KaraokeFont == "Lucida Console" && !s.KaraokeFontInUse.empty()) {
    AppendQuoted(out, s.KaraokeFontInUse);
    return;
  }
  struct Visit {
    std::string& out;
    void Number(int32_t value) const {
      char digits[16];
      out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
    void operator()(std::monostate) const { AppendQuoted(out, "-dp"); }
    void operator()(int32_t* v) const { Number(*v); }
    void operator()(int16_t* v) const { Number(*v); }
    void operator()(bool* v) const { out += FormatBoolean(*v); }
    void operator()(uint8_t* v) const { Number(int(*v)); }
    void operator()(std::string* v) const { AppendQuoted(out, *v); }
    void operator()(float* v) const { out += FormatSingle(*v); }
  };
  std::visit(Visit{out}, row.field(s));
}

// Converts one value field into the row's setting; false when it does not fit the kind.
bool StoreValue(const OptionRow& row, std::string_view text, ProgramSettings& s) {
  int64_t number = 0;
  switch (row.kind) {
    case OptionKind::Long:
      if (!ParseWholeNumber(text, INT32_MIN, INT32_MAX, number)) return false;
      *std::get<int32_t*>(row.field(s)) = int32_t(number);
      return true;
    case OptionKind::Integer:
      if (!ParseWholeNumber(text, INT16_MIN, INT16_MAX, number)) return false;
      *std::get<int16_t*>(row.field(s)) = int16_t(number);
      return true;
    case OptionKind::Byte:
      if (!ParseWholeNumber(text, 0, 255, number)) return false;
      *std::get<uint8_t*>(row.field(s)) = uint8_t(number);
      return true;
    case OptionKind::Boolean:
      return ParseBoolean(text, *std::get<bool*>(row.field(s)));
    case OptionKind::Single:
      return ParseSingle(text, *std::get<float*>(row.field(s)));
    case OptionKind::String:
      if (row.field) *std::get<std::string*>(row.field(s)) = text;
      return true;  // a placeholder's text is passed over
  }
  return false;
}

// The fields are views into the text: only a text setting keeps a copy of its value.
bool ReadRow(FieldReader& reader, const OptionRow& row, ProgramSettings& s) {
  std::string_view value, label;
  return reader.Next(value) && StoreValue(row, value, s) && reader.Next(label);
}

// Reads the rows in file order; reachedVersion is the last version block read completely
// (the final block does not count). False at the first read error.
bool ReadRows(const std::string& text, int32_t maxVersion, int32_t& reachedVersion) {
  ProgramSettings& s = Settings();
  FieldReader reader(text);
  const auto rows = OptionRows();
  size_t i = 0;
  while (i < rows.size()) {
    const int32_t version = rows[i].version;
    if (version != 0 && maxVersion < version) break;
    size_t end = i;
    while (end < rows.size() && rows[end].version == version) ++end;
    for (; i < end; ++i) {
      if (!ReadRow(reader, rows[i], s)) return false;
    }
    if (version != 0 && end < rows.size()) reachedVersion = version;
  }
  return true;
}

void ApplyForcedValues(ProgramSettings& s) {
  s.XlightDrm = false;
  s.KaraokeFontStep = 1;
  s.DatabaseLabelColor = 0 + 256 * 23 + 65536 * 40;
  s.ChannelLabelBackColor = 40 + 256 * 53 + 65536 * 60;
  s.SelectedChannelBackColor = 66 + 256 * 100 + 65536 * 113;
  s.Styledmenu = false;
  s.ImageCropTable = ProgramSettings::kImageCropTable;
  s.video_vlcmode = false;
  s.karAntls = true;
  s.FfVideoEngineOn = !s.Tbffmode;
  s.VideoOnDx = !s.Tbffmode;
  s.TimerAccuracy = s.MTTASKMidiEngine == 2 ? 5 : 100;
  s.PreloadV = true;
  s.VocalRemoverParameter = 200;
  s.SyltFrameOn = true;
  s.SyncTimeTagsOn = false;
  s.CtrlSImportsPerformance = true;
  s.EditLyricLabelsOn = true;
  if (!FileExists(s.ImageKar)) s.ImageKar.clear();
  s.AnimatedKaraokeOneOff = true;
  // Older files know the clock modes 1 and 2 for what are now 3 and 4.
  if (s.MTTASKMidiEngine == 1) s.MTTASKMidiEngine = kClockModeTimerQueue;
  if (s.MTTASKMidiEngine == 2) s.MTTASKMidiEngine = kClockModeThreadTimer;
  s.PdfRenderDpi = 150;

  // A hand-edited file must not make the song list divide by zero, the crop index run past
  // its table or the lyric view's text texture lose its height.
  if (s.RowsSlist < 1) s.RowsSlist = 1;
  if (s.MainCols < 1) s.MainCols = 1;
  if (s.ImageCrop > 10) s.ImageCrop = 10;
  if (s.dxt < 1) SetDefaultOf("dxt", s);
}

// The user's own settings are never lost to the defaults: the damaged file stays beside.
void KeepDamagedFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  std::string bytes;
  if (ReadFileBytes(path, bytes)) os::WriteFileAtomic(path + ".bad", std::string_view(bytes));
}

}  // namespace

void TellOptionsDefaultsUsed() {
  const InterfaceTextTable& texts = InterfaceTexts();
  const std::string title =
      texts.GetOr("info_title", "Info") + "-" + texts.GetOr("first_start", "First start");
  DialogBox().Query(texts.GetOr("options_not_found_the_default_settings",
                                "Options not found the default settings will be used."),
                    DialogBox().OKOnly(), title, 0);
}

std::string FormatOptionsFile() {
  // What follows each row's value never changes: it is put together once.
  static const std::vector<std::string> tails = [] {
    std::vector<std::string> made;
    for (const OptionRow& row : OptionRows()) made.push_back(",\"" + std::string(row.label) + "\"\r\n");
    return made;
  }();
  ProgramSettings& s = Settings();
  std::string text;
  text.reserve(kOptionRowCount * 48);
  const auto rows = OptionRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    AppendValue(text, rows[i], s);
    text += tails[i];
  }
  return text;
}

void LoadOptions(int32_t maxVersion, bool isRetry) {
  if (LoadOptionsUntold(maxVersion, isRetry)) TellOptionsDefaultsUsed();
}

namespace {

// Untold, for the recovery that runs under the engine lock: the user is told of the defaults.
bool WriteOptionsFile() {
  ProgramSettings& s = Settings();
  const std::string path = Paths().OptionsFilePath;
  const bool written = path.empty() || os::WriteFileAtomic(path, std::string_view(FormatOptionsFile()));
  s.SettingsChanged = !written;
  s.OptionsFileBehind = !written;
  return written;
}

bool ReadOptionsOrDefaults(int32_t maxVersion, bool isRetry) {
  const std::string path = Paths().OptionsFilePath;
  int32_t reachedVersion = 0;
  std::string bytes;
  if (ReadFileBytes(path, bytes) && ReadRows(DecodeText(bytes), maxVersion, reachedVersion)) {
    ApplyForcedValues(Settings());
    return false;
  }

  SetDefaultOptions(0);
  if (!isRetry) {
    const bool tell = ReadOptionsOrDefaults(reachedVersion, true);
    ProgramSettings& s = Settings();
    s.MLIVEPRY = 2;
    if (s.video_vlcmode && s.Tbffmode) s.video_vlcmode = false;
    if (s.FfVideoEngineOn && s.Tbffmode) s.Tbffmode = false;
    return tell;
  }
  KeepDamagedFile(path);
  WriteOptionsFile();
  return true;
}

}  // namespace

bool LoadOptionsUntold(int32_t maxVersion, bool isRetry) {
  // A file that a save failed to replace holds older values than the program: not read over them.
  const bool tell = !Settings().OptionsFileBehind && ReadOptionsOrDefaults(maxVersion, isRetry);
  DeriveRoutingSettings();
  return tell;
}

bool SaveOptions() {
  if (WriteOptionsFile()) return true;
  DialogBox().Query("File access error.\r\nCannot save : " + Paths().OptionsFilePath, DialogBox().OKOnly(),
                    InterfaceTexts().GetOr("error_title", "Error!"), 0);
  return false;
}

}  // namespace tb
