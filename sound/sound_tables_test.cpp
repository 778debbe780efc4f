#include "sound/sound_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "audio/audio_song_state.h"
#include "platform/synth/fluid_renderer.h"
#include "platform/synth/soundfont_presets.h"
#include "settings/program_settings.h"

namespace tb::testing {
namespace {

class SoundTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings().nimbusoff = false;
    AudioRun().ExtraPackInstalled = false;
  }
  void TearDown() override {
    AudioRun().ExtraPackInstalled = false;
  }
  // Presets by (sound bank, preset, bank).
  std::map<std::tuple<int, int, int>, std::string> presets;
  PresetNameQuery Query() {
    return [this](int soundBank, int preset, int bank) {
      auto it = presets.find({soundBank, preset, bank});
      return it == presets.end() ? std::string() : it->second;
    };
  }
  static std::string Pad(const std::string& s) { return s + std::string(24 - s.size(), ' '); }
};

TEST_F(SoundTablesTest, BanksFillTheFamiliesInProgramThenBankOrder) {
  presets[{0, 9, 3}] = "Glock Bright";
  presets[{0, 8, 16}] = "Celesta 16";
  presets[{2, 8, 2}] = "Celesta B";  // the supplementary bank where the melodic one has none
  presets[{0, 8, 2}] = "";
  presets[{3, 8, 64}] = "Pack Celesta";  // the extra pack only when it is in use
  BuildExtraSoundsFromSynth(Query());
  const auto& f = SoundTables().ExtraSounds[2];
  EXPECT_EQ(f[1].Name, Pad("Celesta B"));
  EXPECT_EQ(f[1].BankMsb, 2);
  EXPECT_EQ(f[2].Name, Pad("Celesta 16"));
  EXPECT_EQ(f[3].Name, Pad("Glock Bright"));
  EXPECT_EQ(f[3].Program, 9);
  EXPECT_TRUE(f[4].Empty());
  EXPECT_TRUE(SoundTables().ExtraSounds[1][1].Empty());

  SoundTables().reset();
  AudioRun().ExtraPackInstalled = true;
  BuildExtraSoundsFromSynth(Query());
  EXPECT_EQ(SoundTables().ExtraSounds[2][3].Name, Pad("Pack Celesta"));
  EXPECT_EQ(SoundTables().ExtraSounds[2][3].BankMsb, 64);
}

TEST_F(SoundTablesTest, AFamilyThatOverflowsKeepsTheLatestInItsLastEntry) {
  for (int p = 0; p < 8; ++p)
    for (int b = 1; b <= 16; ++b) presets[{0, p, b}] = "P" + std::to_string(p) + "B" + std::to_string(b);
  presets[{0, 0, 1}] = "First";
  BuildExtraSoundsFromSynth(Query());
  const auto& f = SoundTables().ExtraSounds[1];
  EXPECT_EQ(f[1].Name, Pad("First"));
  EXPECT_EQ(f[127].Name, Pad("P7B15"));
  EXPECT_EQ(f[128].Name, Pad("P7B16"));  // 128 sounds fit exactly
  presets[{3, 7, 64}] = "Overflow";
  AudioRun().ExtraPackInstalled = true;
  SoundTables().reset();
  BuildExtraSoundsFromSynth(Query());
  EXPECT_EQ(SoundTables().ExtraSounds[1][127].Name, Pad("P7B15"));
  EXPECT_EQ(SoundTables().ExtraSounds[1][128].Name, Pad("Overflow"));
}

TEST_F(SoundTablesTest, InstrumentNamesLookUpMelodicSoundsOnly) {
  SoundTables().ExtraSounds[1][1] = {"Piano 2", 0, 1, 0};
  SoundTables().ExtraSounds[3][1] = {"Later Piano", 0, 1, 0};
  SoundTables().ExtraSounds[0][1] = {"Kit Var", 0, 2, 0};
  EXPECT_EQ(GetInstrumentName(0, 1, 0, false), Pad("Piano 2"));
  EXPECT_EQ(GetInstrumentName(0, 3, 0, false), "@_" + Pad("Acoustic Grand Piano"));
  // Every family is searched for a melodic sound, the kits' too; a kit is never searched.
  EXPECT_EQ(GetInstrumentName(0, 2, 0, false), Pad("Kit Var"));
  EXPECT_EQ(GetInstrumentName(0, 2, 0, true), "@_" + Pad("Standard Kit"));
  EXPECT_EQ(GetInstrumentName(0, 1, 0, false).size(), 24u);
  EXPECT_EQ(GetInstrumentName(0, 1, 0, true).size(), 26u);
}

TEST_F(SoundTablesTest, TheSynthOffLeavesTheTableEmpty) {
  SoundTables().ExtraSounds[1][1] = {"Stale", 0, 1, 0};
  Settings().SoundFonts = false;
  LoadSoundTables(false);
  EXPECT_TRUE(SoundTables().ExtraSounds[1][1].Empty());
}

TEST(SoundFontPresets, ReadsEveryBankOfAFileAndNothingOfAnotherFile) {
  const synth::PresetNames names = synth::ReadSoundFontPresets(synth::kDefaultSoundFont);
  ASSERT_FALSE(names.empty());
  EXPECT_FALSE(names.at({0, 0}).empty());
  EXPECT_TRUE(names.count({128, 0}));  // the drum kits
  EXPECT_TRUE(synth::ReadSoundFontPresets("/nonexistent/none.sf2").empty());
  EXPECT_TRUE(synth::ReadSoundFontPresets(__FILE__).empty());
}

}  // namespace
}  // namespace tb::testing
