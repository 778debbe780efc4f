#include "settings/options_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "settings/default_settings.h"
#include "settings/test_support.h"
#include "testing/file_bytes.h"

namespace tb {
namespace {
namespace fs = std::filesystem;
using tb::testing::ReadBytes;
using tb::testing::WriteBytes;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string FirstLines(const std::string& text, int count) {
  size_t pos = 0;
  for (int i = 0; i < count; ++i) pos = text.find("\r\n", pos) + 2;
  return text.substr(0, pos);
}

// Rows that every load overwrites, whatever the file holds.
const std::set<int> kForcedRows = {1, 69, 143, 252, 285, 309, 330};

class OptionsFile : public testing::SettingsTest {
 protected:
  std::string OptionsPath() const { return Paths().OptionsFilePath; }

  std::vector<std::string> Defaults() {
    Settings().reset();
    SetDefaultOptions(0);
    std::vector<std::string> values = testing::AllRowValues();
    Settings().reset();
    return values;
  }

  // Gives every row a value of its kind that is not its default and survives the forced
  // values and the clamps of a load.
  void SetDistinctValues() {
    const std::vector<std::string> defaults = Defaults();
    ProgramSettings& s = Settings();
    for (const OptionRow& row : OptionRows()) {
      const int r = row.row;
      struct Visit {
        int r;
        void operator()(std::monostate) const {}
        void operator()(int32_t* v) const { *v = (r % 2 ? -1 : 1) * (r * 1009 + 3); }
        void operator()(int16_t* v) const { *v = int16_t(-(r + 17)); }
        void operator()(bool* v) const { *v = !*v; }
        void operator()(uint8_t* v) const { *v = uint8_t((r * 7 + 11) % 256); }
        void operator()(std::string* v) const { *v = "  v" + std::to_string(r) + ", é€ü"; }
        void operator()(float* v) const { *v = (r % 2 ? -1.0f : 1.0f) * (float(r) + 0.1f); }
      };
      if (row.kind == OptionKind::Boolean) {
        *std::get<bool*>(FieldOf(row, s)) = defaults[r - 1] == "B0";
      } else {
        std::visit(Visit{r}, FieldOf(row, s));
      }
    }
    s.PreloadA = false;  // rows 70 and 96 share it
    s.RowsSlist = 3;
    s.MainCols = 4;
    s.ImageCrop = 7;
    s.MTTASKMidiEngine = 3;
    s.ImageKar = program.Write("res/mine.rsc", "picture");
  }
};

TEST_F(OptionsFile, FirstStartWritesTheDefaultsAndSaysSo) {
  LoadOptions(9999, false);

  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Options not found the default settings will be used.");
  EXPECT_EQ(box.calls[0].title, "Info-First start");
  EXPECT_EQ(box.calls[0].buttons, DialogBox().OKOnly());
  EXPECT_EQ(box.calls[0].defaultButton, 0);

  const std::string text = ReadBytes(OptionsPath());
  ASSERT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : "", "\r\n");
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 488u);
  const std::string docsRoot = docs.Path("TamboroPro");
  struct Case { int row; std::string line; };
  for (const Case& c : {
           Case{1, "50,\"TimerAccuracy\""},
           Case{10, "-1,\"Audio device Sec -1 for NoUse\""},
           Case{13, "\"<empty>\",\"DefaultFolder\""},
           Case{17, "1974009,\"ColoreKaraoke\""},
           Case{26, "#TRUE#,\"resetGS prima della song\""},
           Case{78, "3,\"CompressorRatio\""},
           Case{80, "-30,\"AudioCThold\""},
           Case{83, "\"" + program.path() + "/res/tfs41.rsc\",\"ImageKar\""},
           Case{157, "0.6,\"ScLine\""},
           Case{164, "4,\"MTTASK MidiEngine\""},
           Case{383, "180,\"vismetdelay\""},
           Case{417, "\" \",\"rtfs\""},
           Case{453, "\"-dp\",\"eklg\""},
           Case{458, "\"-dp\",\"sybtb\""},
           Case{460, "\"" + docsRoot + "\",\"tsynpath\""},
           Case{471, "-200,\"cryoffs\""},
           Case{488, "#FALSE#,\"useTcp\""},
       }) {
    EXPECT_EQ(lines[c.row - 1], c.line) << "row " << c.row;
  }
  // The forced values of a load are not applied after the defaults were written.
  EXPECT_EQ(Settings().TimerAccuracy, 50);
  EXPECT_EQ(Settings().KaraokeFontStep, 0);
  // PDF pages come at the renderer's resolution from the first start on.
  EXPECT_EQ(Settings().PdfRenderDpi, 150);
  EXPECT_FALSE(fs::exists(OptionsPath() + ".bad"));

  // The next start reads that file without a word.
  box.calls.clear();
  LoadOptions(9999, false);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(Settings().TimerAccuracy, 100);
}

TEST_F(OptionsFile, EveryRowKindRoundTrips) {
  SetDistinctValues();
  Settings().FontSizeMain = 255;
  Settings().AudioCThold = -1.0e-7f;
  Settings().ScLine = 3.0e38f;
  Settings().sheetfact = 0.3f + 0.6f;  // a value that needs more than 7 digits
  Settings().RisTimer = INT32_MIN;
  Settings().OFFSETKAR = INT16_MIN;
  const std::vector<std::string> saved = testing::AllRowValues();
  SaveOptions();

  Settings().reset();
  LoadOptions(9999, false);
  EXPECT_TRUE(box.calls.empty());
  const std::vector<std::string> loaded = testing::AllRowValues();
  for (const OptionRow& row : OptionRows()) {
    if (kForcedRows.count(row.row) || !row.field) continue;
    EXPECT_EQ(loaded[row.row - 1], saved[row.row - 1]) << "row " << row.row;
  }
  EXPECT_EQ(Settings().KaraokeFont, "  v20, é€ü");
}

TEST_F(OptionsFile, AQuoteInATextIsSavedAsAnApostrophe) {
  SetDefaultOptions(0);
  Settings().SysExlist = "say \"hi\", then go";
  Settings().banner = "\"";
  SaveOptions();
  Settings().reset();
  LoadOptions(9999, false);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(Settings().SysExlist, "say 'hi', then go");
  EXPECT_EQ(Settings().banner, "'");
  EXPECT_EQ(Settings().SysexDtail, false);  // the row after it still reads as its own
}

TEST_F(OptionsFile, AFileCutAfterAVersionBlockKeepsWhatItHolds) {
  const std::vector<std::string> defaults = Defaults();
  SetDistinctValues();
  const std::vector<std::string> distinct = testing::AllRowValues();
  const std::string full = FormatOptionsFile();

  for (int cut : {285, 286, 289, 308, 309, 324, 329, 331, 382, 406, 431, 457, 458, 462, 469,
                  472, 480, 481, 485, 487}) {
    SCOPED_TRACE("cut after row " + std::to_string(cut));
    WriteBytes(OptionsPath(), FirstLines(full, cut));
    Settings().reset();
    LoadOptions(9999, false);
    EXPECT_TRUE(box.calls.empty());
    EXPECT_FALSE(fs::exists(OptionsPath() + ".bad"));
    EXPECT_EQ(Settings().MLIVEPRY, 2);
    for (const OptionRow& row : OptionRows()) {
      if (kForcedRows.count(row.row) || row.row == 172 || !row.field) continue;
      const std::string& want = row.row <= cut ? distinct[row.row - 1] : defaults[row.row - 1];
      EXPECT_EQ(testing::RowValue(row), want) << "row " << row.row;
    }
  }
}

TEST_F(OptionsFile, ADamagedRowDefaultsItsWholeBlockAndWhatFollows) {
  const std::vector<std::string> defaults = Defaults();
  SetDistinctValues();
  const std::vector<std::string> distinct = testing::AllRowValues();
  std::vector<std::string> lines = Lines(FormatOptionsFile());
  lines[340 - 1] = "maybe,\"mchrdguit\"";  // a Boolean row of block 1000
  lines.push_back("1,\"an extra row\"");
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteBytes(OptionsPath(), text);

  Settings().reset();
  LoadOptions(9999, false);
  EXPECT_TRUE(box.calls.empty());
  for (const OptionRow& row : OptionRows()) {
    if (kForcedRows.count(row.row) || row.row == 172 || !row.field) continue;
    const std::string& want = row.row <= 331 ? distinct[row.row - 1] : defaults[row.row - 1];
    EXPECT_EQ(testing::RowValue(row), want) << "row " << row.row;
  }
}

TEST_F(OptionsFile, ADamagedBaseBlockFallsBackToTheDefaultsAndKeepsTheFile) {
  const std::vector<std::string> defaults = Defaults();
  SetDistinctValues();
  std::vector<std::string> lines = Lines(FormatOptionsFile());
  lines[24 - 1] = "300,\"Modalita Karaoke\"";  // past the range of a Byte
  std::string damaged;
  for (const std::string& line : lines) damaged += line + "\r\n";
  WriteBytes(OptionsPath(), damaged);

  Settings().reset();
  LoadOptions(9999, false);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Options not found the default settings will be used.");
  EXPECT_EQ(ReadBytes(OptionsPath() + ".bad"), damaged);
  EXPECT_EQ(ReadBytes(OptionsPath()), FormatOptionsFile());
  EXPECT_EQ(Lines(ReadBytes(OptionsPath())).size(), 488u);
  for (const OptionRow& row : OptionRows()) {
    if (row.row == 172 || !row.field) continue;
    EXPECT_EQ(testing::RowValue(row), defaults[row.row - 1]) << "row " << row.row;
  }
}

TEST_F(OptionsFile, UnconvertibleValuesAreReadErrors) {
  SetDefaultOptions(0);
  const std::string good = FormatOptionsFile();
  struct Case { int row; const char* line; };
  for (const Case& c : {Case{2, "5.5,\"RisTimer\""}, Case{2, "2147483648,\"RisTimer\""},
                        Case{3, "32768,\"StartPrimaNota\""}, Case{7, "-1,\"Autostart\""},
                        Case{5, "1,\"LastNote\""}, Case{78, "3,5,\"CompressorRatio\""},
                        Case{78, "nan,\"CompressorRatio\""}, Case{2, ",\"RisTimer\""}}) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> lines = Lines(good);
    lines[c.row - 1] = c.line;
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteBytes(OptionsPath(), text);
    box.calls.clear();
    LoadOptions(9999, false);
    EXPECT_EQ(box.calls.size(), 1u);
  }
}

TEST_F(OptionsFile, ALoadForcesItsValues) {
  struct Case { int fileMode; int mode; int timerAccuracy; };
  for (const Case& c : {Case{0, 0, 100}, Case{1, 3, 100}, Case{2, 4, 5}, Case{4, 4, 100}}) {
    SCOPED_TRACE(c.fileMode);
    SetDefaultOptions(0);
    Settings().MTTASKMidiEngine = uint8_t(c.fileMode);
    SaveOptions();
    Settings().reset();
    LoadOptions(9999, false);
    EXPECT_EQ(Settings().MTTASKMidiEngine, c.mode);
    EXPECT_EQ(Settings().TimerAccuracy, c.timerAccuracy);
  }

  for (bool own : {true, false}) {
    SetDefaultOptions(0);
    Settings().Tbffmode = own;
    Settings().VideoOnDx = own;
    Settings().video_vlcmode = true;
    Settings().Styledmenu = true;
    Settings().ImageKar = program.Path("res/missing.rsc");
    SaveOptions();
    Settings().reset();
    LoadOptions(9999, false);
    ProgramSettings& s = Settings();
    EXPECT_EQ(s.FfVideoEngineOn, !own);
    EXPECT_EQ(s.VideoOnDx, !own);
    EXPECT_FALSE(s.video_vlcmode);
    EXPECT_FALSE(s.Styledmenu);
    EXPECT_TRUE(s.karAntls);
    EXPECT_TRUE(s.PreloadV);
    EXPECT_FALSE(s.XlightDrm);
    EXPECT_EQ(s.ImageKar, "");
    EXPECT_EQ(s.KaraokeFontStep, 1);
    EXPECT_EQ(s.ImageCropTable[1], 53);
    EXPECT_EQ(s.ImageCropTable[4], 53);
    EXPECT_EQ(s.ChannelLabelBackColor, 40 + 256 * 53 + 65536 * 60);
    EXPECT_EQ(s.VocalRemoverParameter, 200);
    EXPECT_EQ(s.PdfRenderDpi, 150);
    EXPECT_TRUE(s.SyltFrameOn);
    EXPECT_FALSE(s.SyncTimeTagsOn);
  }
}

TEST_F(OptionsFile, ValuesThatWouldBreakTheSongListAreClamped) {
  SetDefaultOptions(0);
  Settings().RowsSlist = 0;
  Settings().MainCols = 0;
  Settings().ImageCrop = 200;
  SaveOptions();
  Settings().reset();
  LoadOptions(9999, false);
  EXPECT_EQ(Settings().RowsSlist, 1);
  EXPECT_EQ(Settings().MainCols, 1);
  EXPECT_EQ(Settings().ImageCrop, 10);
}

// The scrolling lyrics' text texture divides by its size: none, or a negative one, is read
// as the default; any other size stays.
TEST_F(OptionsFile, ATextTextureWithoutSizeIsReadAsTheDefault) {
  SetDefaultOptions(0);
  const int32_t standard = Settings().dxt;
  ASSERT_GT(standard, 0);
  for (const auto& [stored, read] : {std::pair{0, standard}, {-512, standard}, {1, 1}, {2048, 2048}}) {
    Settings().dxt = stored;
    SaveOptions();
    Settings().reset();
    LoadOptions(9999, false);
    EXPECT_EQ(Settings().dxt, read) << stored;
  }
}

TEST_F(OptionsFile, TheLaterOfTheTwoPreloadRowsWins) {
  SetDefaultOptions(0);
  std::vector<std::string> lines = Lines(FormatOptionsFile());
  lines[70 - 1] = "#TRUE#,\"PreloadA\"";
  lines[96 - 1] = "#FALSE#,\"changed label\"";
  lines[453 - 1] = "\"anything at all\",\"eklg\"";
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  WriteBytes(OptionsPath(), text);
  LoadOptions(9999, false);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_FALSE(Settings().PreloadA);
  SaveOptions();
  EXPECT_EQ(Lines(ReadBytes(OptionsPath()))[453 - 1], "\"-dp\",\"eklg\"");
}

TEST_F(OptionsFile, LucidaConsoleIsSavedAsTheFontInUse) {
  SetDefaultOptions(0);
  Settings().KaraokeFont = "Lucida Console";
  Settings().KaraokeFontInUse = "DejaVu Sans Mono";
  Settings().SettingsChanged = true;
  SaveOptions();
  EXPECT_FALSE(Settings().SettingsChanged);
  EXPECT_EQ(Lines(ReadBytes(OptionsPath()))[20 - 1], "\"DejaVu Sans Mono\",\"Karaoke Font\"");
  Settings().KaraokeFontInUse.clear();  // not known yet: the configured name stays
  SaveOptions();
  EXPECT_EQ(Lines(ReadBytes(OptionsPath()))[20 - 1], "\"Lucida Console\",\"Karaoke Font\"");
}

TEST_F(OptionsFile, SavingReplacesTheFileWholeAndLeavesNothingBehind) {
  WriteBytes(OptionsPath(), std::string(100000, 'x'));
  SetDefaultOptions(0);
  SaveOptions();
  EXPECT_EQ(ReadBytes(OptionsPath()), FormatOptionsFile());
  size_t entries = 0;
  for (const auto& entry : fs::directory_iterator(Paths().UserFolderPath)) {
    ++entries;
    EXPECT_EQ(entry.path().filename(), "tbopt.ini");
  }
  EXPECT_EQ(entries, 1u);
}

// The options folder cannot take the file: the save is told, and the reload that follows it
// (the options window, ApplyOptions) keeps the new values instead of the file's old ones.
TEST_F(OptionsFile, AFailedSaveIsToldAndNotReloadedOver) {
  SetDefaultOptions(0);
  SaveOptions();
  const std::string saved = ReadBytes(OptionsPath());
  Settings().MainCols = 4;
  const std::string kept = Paths().OptionsFilePath;
  Paths().OptionsFilePath = program.Write("a file", "") + "/tbopt.ini";
  EXPECT_FALSE(SaveOptions());
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "File access error.\r\nCannot save : " + Paths().OptionsFilePath);
  EXPECT_TRUE(Settings().SettingsChanged);
  Paths().OptionsFilePath = kept;  // the file is still there, with the old values
  LoadOptions(9999, false);
  EXPECT_EQ(Settings().MainCols, 4);
  EXPECT_EQ(ReadBytes(OptionsPath()), saved);
  EXPECT_TRUE(SaveOptions());
  EXPECT_FALSE(Settings().SettingsChanged);
  Settings().MainCols = 2;
  LoadOptions(9999, false);
  EXPECT_EQ(Settings().MainCols, 4);  // read again once saved
  EXPECT_EQ(box.calls.size(), 1u);
}

TEST_F(OptionsFile, AWindows1252FileReadsItsTexts) {
  SetDefaultOptions(0);
  std::string text = FormatOptionsFile();
  const std::string row13 = "\"<empty>\",\"DefaultFolder\"";
  text.replace(text.find(row13), row13.size(), "\"Canzoni \xE8\",\"DefaultFolder\"");
  WriteBytes(OptionsPath(), text);
  LoadOptions(9999, false);
  EXPECT_EQ(Settings().DefaultFolder, "Canzoni è");
}

}  // namespace
}  // namespace tb
