/*
 * Tests the table of mixing presets: choosing one by index or by cycling, the fade curves worked
 * out from the chosen points, and the file the table is saved to and loaded from. Choosing a
 * preset copies its points and time into Settings(), and the curve functions are then checked
 * against those settings. The table and the settings live outside the fixture and are changed in
 * place, so the tests set the values they depend on before checking them.
 */
#include "audio/dj/mixing_presets.h"

#include <gtest/gtest.h>

#include <cmath>

#include "audio/dj/dj_events.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "testing/env_var.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

class MixingPresets : public ::testing::Test {
 protected:
  testing::RecordingDialogBox box_;
  testing::TempFolder folder_;
  std::vector<std::string> captions_;
  // Collects the caption sent with each selection. The lambda holds this, so the connection must
  // not outlive the fixture.
  QMetaObject::Connection heard_ = QObject::connect(
      &dj::Events(), &dj::DjEvents::MixPresetSelected,
      [this](const std::string& caption) { captions_.push_back(caption); });
  // The sender outlives the fixture. Left connected, a selection in a later test would push into a
  // destroyed vector.
  ~MixingPresets() override { QObject::disconnect(heard_); }

  std::vector<std::string> Captions() const {
    std::vector<std::string> names;
    for (int i = 0; i < kOfferedMixPresets; ++i) names.push_back(PresetCaption(MixingPresetTable()[size_t(i)]));
    return names;
  }
  // Rounds to the nearest whole level, so interpolated floats can be compared with whole numbers.
  static int Level(float v) { return static_cast<int>(std::lround(v)); }
};

TEST_F(MixingPresets, WithoutAFileTheBuiltInPresetsAreOfferedAndCyclingWrapsAfterTheFifth) {
  // A missing file gives false but no message, unlike a damaged one, which also opens a dialog
  // box.
  EXPECT_FALSE(LoadMixingPresets(folder_.Path("mixpres.timxp")));
  EXPECT_TRUE(box_.calls.empty());
  EXPECT_EQ(Captions(), (std::vector<std::string>{"MixStd", "Quick", "Slow", "Switch", "Dj mix"}));
  ASSERT_TRUE(SelectMixPreset(0));
  EXPECT_EQ(Settings().FadeOutTime, 3000);
  std::vector<int> visited;
  for (int i = 0; i < 6; ++i) {
    // -1 asks for the preset after the running one. Starting at 0, the fifth step goes from 4 back
    // to 0 and the sixth reaches 1.
    ASSERT_TRUE(SelectMixPreset(-1));
    visited.push_back(Settings().mixType);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 0, 1}));
  EXPECT_EQ(captions_.back(), "Quick");
  // The last step landed on preset 1, so the settings must hold its points and its time, not only
  // its number.
  EXPECT_EQ(Settings().MixI, (std::array<int32_t, 5>{35, 15, 0, 0, 0}));
  EXPECT_EQ(Settings().FadeOutTime, 2500);
}

// Song events carry up to 255 and records 5 to 7 are empty: neither becomes the running mix.
TEST_F(MixingPresets, AnIndexOutsideTheOfferedPresetsIsRefused) {
  ASSERT_TRUE(SelectMixPreset(2));
  // -2 lies just below the -1 that cycles, 5 and 7 are records in the table that are not offered,
  // and 8 and 254 lie past its eight records.
  for (int index : {-2, 5, 7, 8, 254}) EXPECT_FALSE(SelectMixPreset(index)) << index;
  EXPECT_EQ(Settings().mixType, 2);
  EXPECT_EQ(Settings().FadeOutTime, 5000);
}

TEST_F(MixingPresets, TheCurvesFollowThePresetsAndJoinAtTheSegmentEnds) {
  ASSERT_TRUE(SelectMixPreset(0));
  struct Case { float p; int in, out; };
  // 25 and 26 fall on either side of a segment end. Past 100 the end levels hold, while a negative
  // position gives full level on both sides.
  for (Case c : {Case{0, 0, 100}, Case{25, 25, 75}, Case{26, 26, 74}, Case{50, 50, 50}, Case{75, 75, 25},
                 Case{100, 100, 0}, Case{150, 100, 0}, Case{-1, 100, 100}}) {
    EXPECT_EQ(Level(FadeInCurveValue(c.p)), c.in) << c.p;
    EXPECT_EQ(Level(FadeOutCurveValue(c.p)), c.out) << c.p;
  }
  ASSERT_TRUE(SelectMixPreset(3));  // "Switch"
  // This preset brings the incoming side to full level at once, so the comparison can be exact.
  for (float p : {0.f, 10.f, 50.f, 99.f}) EXPECT_EQ(FadeInCurveValue(p), 100) << p;
  EXPECT_EQ(FadeOutCurveValue(50), 68);
  // No jump where one segment hands over to the next, on any offered preset.
  for (int preset = 0; preset < kOfferedMixPresets; ++preset) {
    ASSERT_TRUE(SelectMixPreset(preset));
    for (float edge : {25.f, 50.f, 75.f}) {
      // With points within 0 to 100 a level moves at most 100 over 25 %, which is 0.004 over this
      // step of 0.001. A larger difference than 0.01 would be a jump.
      EXPECT_NEAR(FadeInCurveValue(edge), FadeInCurveValue(edge + 0.001f), 0.01) << preset << " " << edge;
      EXPECT_NEAR(FadeOutCurveValue(edge), FadeOutCurveValue(edge + 0.001f), 0.01) << preset << " " << edge;
    }
  }
  // Whatever the last points say, 100 % is full level in and silence out.
  Settings().MixI = {100, 80, 60, 40, 20};
  Settings().MixO = {0, 10, 20, 30, 40};
  // 99 is 24/25 of the way from 40 to 20, which is 20.8, and 100 - 20.8 rounds to 79. At 100 the
  // last point no longer counts.
  EXPECT_EQ(Level(FadeInCurveValue(99)), 79);
  EXPECT_EQ(FadeInCurveValue(100), 100);
  EXPECT_EQ(FadeOutCurveValue(100), 0);
}

TEST_F(MixingPresets, AFileRoundTripsEveryRecordByteForByteAndNamesAreCutAndPadded) {
  MixingPresetTableType& t = MixingPresetTable();
  SetPresetName(&t[1], "A name that is far longer than thirty-two bytes");
  // Clears the old name first, so the padding found later can only come from SetPresetName.
  t[2].PresetName = {};
  SetPresetName(&t[2], "Short");
  // Record 6 is not offered for mixing, yet it has to survive the round trip too.
  t[6] = MixingPreset{{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, 777, {}};
  const std::string path = folder_.Path("mixpres.timxp");
  ASSERT_TRUE(SaveMixingPresets(path));
  const std::string written = folder_.Read("mixpres.timxp");
  // Eight records of 128 bytes each.
  ASSERT_EQ(written.size(), 1024u);
  // The name starts at byte 44 of its record, after ten 4-byte points and the 4-byte time, and
  // takes 32 bytes.
  EXPECT_EQ(written.substr(128 + 44, 32), "A name that is far longer than t");
  EXPECT_EQ(written.substr(256 + 44, 32), "Short" + std::string(27, ' '));
  EXPECT_EQ(written.substr(5 * 128, 128), std::string(128, '\0'));
  EXPECT_EQ(PresetCaption(t[2]), "Short");

  // A copy is needed because t refers to the live table, which the next line overwrites.
  const MixingPresetTableType saved = t;
  SetDefaultMixingPresets();
  ASSERT_TRUE(LoadMixingPresets(path));
  EXPECT_EQ(MixingPresetTable(), saved);
  ASSERT_TRUE(SaveMixingPresets(path));
  EXPECT_EQ(folder_.Read("mixpres.timxp"), written);
  EXPECT_EQ(folder_.EntryCount(), 1u);  // nothing left beside it
}

// The last record needs only its data bytes; less, or a curve no mix can follow, is damage.
// Installed, the editor's OK writes the presets to the user's copy (the program folder is
// not the user's), and the next start reads the edited ones from there rather than the older
// ones beside the program.
TEST_F(MixingPresets, AnInstalledProgramKeepsTheEditedPresetsInTheUsersCopy) {
  testing::TempFolder program{"tb_mix_program"};
  // Moves the user's data folder into the temporary one, so the test leaves the real one alone.
  testing::EnvVar data{"XDG_DATA_HOME", folder_.Path("data").c_str()};
  os::SetProgramFolder(program.path());
  program.Write(os::kInstalledMark, "");
  // Presets an older version kept beside the program are still read, until the user's copy is.
  SetDefaultMixingPresets();
  MixingPresetTable()[1].MixTimeMs = 1234;
  program.Write("mixpres.timxp", MixingPresetFileBytes(MixingPresetTable()));
  // Back to the built-in values, so the 1234 checked below can only have come from the file.
  SetDefaultMixingPresets();
  // No user's copy exists yet, so the read path leads to the file beside the program.
  EXPECT_TRUE(LoadMixingPresets(MixingPresetsReadPath()));
  EXPECT_EQ(MixingPresetTable()[1].MixTimeMs, 1234);
  MixingPresetTable()[1].MixTimeMs = 4321;
  ASSERT_TRUE(SaveMixingPresets(MixingPresetsPath()));
  EXPECT_TRUE(box_.calls.empty());
  SetDefaultMixingPresets();
  // Both files exist now, 1234 beside the program and 4321 in the user's copy, and the user's copy
  // must win.
  EXPECT_TRUE(LoadMixingPresets(MixingPresetsReadPath()));
  EXPECT_EQ(MixingPresetTable()[1].MixTimeMs, 4321);
  EXPECT_EQ(MixingPresetsPath(), folder_.Path("data/TamboroPro/mixpres.timxp"));
  os::SetProgramFolder("");
}

TEST_F(MixingPresets, AShortOrDamagedFileTellsAndGivesTheBuiltInPresets) {
  std::string good = MixingPresetFileBytes(MixingPresetTable());
  auto withLong = [&good](size_t at, int32_t v) {
    std::string b = good;
    // Writes the value lowest byte first: 101 becomes the bytes 101, 0, 0, 0.
    for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<char>(uint32_t(v) >> (8 * i) & 0xFF);
    return b;
  };
  // Seven whole records and the 76 data bytes of the last, 972 in all, are just enough. One byte
  // less is the "short" case below.
  EXPECT_TRUE(ParseMixingPresetFile(good.substr(0, 7 * 128 + 76), &MixingPresetTable()));
  struct Case { const char* what; std::string bytes; };
  // Offsets count from the start of a record: 4 is the second MixI point, 20 the first MixO point
  // and 40 the time. A time of 0 is refused in an offered preset such as record 2, while in the
  // empty records it is normal and only a negative one is damage.
  for (const Case& c : {Case{"short", good.substr(0, 7 * 128 + 75)}, Case{"empty", ""},
                        Case{"point above 100", withLong(4, 101)}, Case{"negative point", withLong(20, -1)},
                        Case{"offered preset of 0 ms", withLong(2 * 128 + 40, 0)},
                        Case{"negative time", withLong(6 * 128 + 40, -5)}}) {
    box_.calls.clear();
    // The table is altered before each load, so the checks below show that the built-in presets
    // were put back and not merely left in place.
    MixingPresetTable()[6].MixTimeMs = 1234;
    SetPresetName(&MixingPresetTable()[0], "Mine");
    const std::string path = folder_.Write("bad.timxp", c.bytes);
    EXPECT_FALSE(LoadMixingPresets(path)) << c.what;
    EXPECT_EQ(box_.Texts(), std::vector<std::string>{"error loading mixing type"}) << c.what;
    EXPECT_EQ(Captions()[0], "MixStd") << c.what;
    EXPECT_EQ(MixingPresetTable()[6], MixingPreset{}) << c.what;
  }
}

TEST_F(MixingPresets, AFailedSaveTellsWhyAndKeepsTheTable) {
  // A file where its folder should be: refused even to root.
  const std::string notAFolder = folder_.Write("plain", "x");
  const MixingPresetTableType before = MixingPresetTable();
  EXPECT_FALSE(SaveMixingPresets(notAFolder + "/mixpres.timxp"));
  ASSERT_EQ(box_.calls.size(), 1u);
  // rfind from position 0 matches only at the start, so this checks the prefix. The size check
  // after it wants a reason to follow.
  EXPECT_EQ(box_.calls[0].text.rfind("Error saving mixing type :", 0), 0u);
  EXPECT_GT(box_.calls[0].text.size(), std::string("Error saving mixing type :").size());
  EXPECT_EQ(MixingPresetTable(), before);
}

}  // namespace
}  // namespace tb
