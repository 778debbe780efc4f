/*
 * Checks how the sound tables are filled, searched, shown in the menu and stored, mostly against
 * presets from a map in place of a real sound bank. A test prepares settings and presets, calls a
 * build or a load, and reads the result back from SoundTables(), the one state these calls share.
 * The program folder is a temporary one meanwhile, so user sounds and voice lists are files the
 * test wrote. Two tests read the default sound font itself, one of them against the listing of the
 * fluidsynth command.
 */
#include "sound/sound_tables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <tuple>

#include "audio/audio_song_state.h"
#include "platform/os/special_folders.h"
#include "platform/synth/fluid_renderer.h"
#include "platform/synth/soundfont_presets.h"
#include "settings/program_settings.h"
#include "sound/python_layouts.h"
#include "sound/record_file.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

class SoundTablesTest : public ::testing::Test {
 protected:
  // The old program folder is kept first, since the next call replaces it. The extra pack starts
  // as absent; a test that wants its presets sets the flag itself.
  void SetUp() override {
    saved = os::ProgramFolder();
    os::SetProgramFolder(folder.path());
    Settings().nimbusoff = false;
    AudioRun().ExtraPackInstalled = false;
  }
  void TearDown() override {
    AudioRun().ExtraPackInstalled = false;
    os::SetProgramFolder(saved);
  }
  // Presets by (sound bank, preset, bank).
  std::map<std::tuple<int, int, int>, std::string> presets;
  // The lambda holds `this`, not a copy of the map, so presets added after the query was made
  // count too. A missing key gives an empty name, which the builders take as "no such preset".
  PresetNameQuery Query() {
    return [this](int soundBank, int preset, int bank) {
      auto it = presets.find({soundBank, preset, bank});
      return it == presets.end() ? std::string() : it->second;
    };
  }
  // Takes at most 24 characters: the subtraction is unsigned, so a longer name would ask for a
  // huge run of blanks.
  static std::string Pad(const std::string& s) { return s + std::string(24 - s.size(), ' '); }
  // As a member the folder outlives TearDown, which puts the old program folder back before this
  // one goes.
  TempFolder folder{"sound_tables"};
  std::string saved;
  RecordingDialogBox box;
};

// Programs 8 and 9 both belong to family 2 (8 / 8 + 1). The program decides before the bank: 8 in
// bank 2, 8 in bank 16, then 9 in bank 3, though 3 is less than 16.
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
  // The pack's preset for program 8 is in the map but not taken while the pack is absent; entries
  // after the last sound stay empty.
  EXPECT_TRUE(f[4].Empty());
  EXPECT_TRUE(SoundTables().ExtraSounds[1][1].Empty());

  // Empties the first build's entries so they can't satisfy the checks below. It also replaces the
  // vector that `f` points into, hence the fresh SoundTables() calls from here on.
  SoundTables().reset();
  AudioRun().ExtraPackInstalled = true;
  BuildExtraSoundsFromSynth(Query());
  // Bank 64 of program 8 still comes before program 9, so the pack's sound takes entry 3, where
  // "Glock Bright" was.
  EXPECT_EQ(SoundTables().ExtraSounds[2][3].Name, Pad("Pack Celesta"));
  EXPECT_EQ(SoundTables().ExtraSounds[2][3].BankMsb, 64);
}

// Eight programs with 16 banks give 128 sounds, and program p in bank b lands in entry 16p + b:
// P7B15 in 7 * 16 + 15 = 127. A 129th sound overwrites entry 128 and moves nothing else.
TEST_F(SoundTablesTest, AFamilyThatOverflowsKeepsTheLatestInItsLastEntry) {
  for (int p = 0; p < 8; ++p)
    for (int b = 1; b <= 16; ++b) presets[{0, p, b}] = "P" + std::to_string(p) + "B" + std::to_string(b);
  presets[{0, 0, 1}] = "First";
  BuildExtraSoundsFromSynth(Query());
  const auto& f = SoundTables().ExtraSounds[1];
  EXPECT_EQ(f[1].Name, Pad("First"));
  EXPECT_EQ(f[127].Name, Pad("P7B15"));
  EXPECT_EQ(f[128].Name, Pad("P7B16"));  // 128 sounds fit exactly
  // Program 7 in bank 64 sorts after all the others of the family, so it is the one that finds the
  // family full and replaces P7B16.
  presets[{3, 7, 64}] = "Overflow";
  AudioRun().ExtraPackInstalled = true;
  SoundTables().reset();
  BuildExtraSoundsFromSynth(Query());
  EXPECT_EQ(SoundTables().ExtraSounds[1][127].Name, Pad("P7B15"));
  EXPECT_EQ(SoundTables().ExtraSounds[1][128].Name, Pad("Overflow"));
}

TEST_F(SoundTablesTest, InstrumentNamesLookUpNamedMelodicSoundsOnly) {
  // The names go in unpadded; the lookup returns them at 24 characters. Families 1 and 3 hold the
  // same program and bank here, and the lower family wins.
  SoundTables().ExtraSounds[1][1] = {"Piano 2", 0, 1, 0};
  SoundTables().ExtraSounds[3][1] = {"Later Piano", 0, 1, 0};
  SoundTables().ExtraSounds[0][1] = {"Kit Var", 0, 2, 0};
  // This string has a length of 24, yet Empty() is true because it starts with NUL, so the lookup
  // for bank 4 passes it over.
  SoundTables().ExtraSounds[0][2] = {std::string(24, '\0'), 0, 4, 0};  // a name emptied in the editor
  EXPECT_EQ(GetInstrumentName(0, 1, 0, false), Pad("Piano 2"));
  EXPECT_EQ(GetInstrumentName(0, 3, 0, false), "@_" + Pad("GRAND PIANO"));
  // Every family is searched for a melodic sound, the kits' too; a kit is never searched.
  EXPECT_EQ(GetInstrumentName(0, 2, 0, false), Pad("Kit Var"));
  EXPECT_EQ(GetInstrumentName(0, 2, 0, true), "@_" + Pad("STANDARD KIT 1"));
  EXPECT_EQ(GetInstrumentName(0, 4, 0, false), "@_" + Pad("GRAND PIANO"));
  // 256 is past the programs, but it is the table's index for the unknown sound, so it still has a
  // name.
  EXPECT_EQ(GetInstrumentName(256, 4, 0, false), "@_" + Pad("* UNKNOWN"));
}

TEST_F(SoundTablesTest, TheBuiltInNamesStandWithTheSynthOffAndTheUsersNamesAfterThem) {
  Settings().SoundFonts = false;
  Settings().XlightDrm = true;
  // Neither the presets nor the folder offer an extra sound, so this entry can only vanish if the
  // load itself clears the table.
  SoundTables().ExtraSounds[1][1] = {"Stale", 0, 1, 0};
  std::vector<SoundRecord> sounds(96, SoundRecord{});
  // Record 2 is user sound 3 and lands at 128 + 2 = 130, its name cut after 24 characters.
  PutRecordName(sounds[2], "My Strings With A Long Name Here");
  ASSERT_TRUE(WriteSoundRecords(folder.Path("UserSounds.tpg"), sounds));
  LoadSoundTables(false, Query());
  const SoundTableState& t = SoundTables();
  EXPECT_TRUE(t.ExtraSounds[1][1].Empty());
  EXPECT_EQ(t.SoundNameTable[28], Pad("FUNKY GUITAR"));
  EXPECT_EQ(t.SoundNameTable[127], Pad("GUN SHOT"));
  EXPECT_EQ(t.SoundNameTable[256], Pad("* UNKNOWN"));
  EXPECT_EQ(t.SoundNameTable[257], std::string(24, ' '));
  EXPECT_EQ(t.SoundNameTable[130], "My Strings With A Long N");
  EXPECT_EQ(t.DrumKitNameTable[49], Pad("ETHNIC SET1"));
  EXPECT_EQ(t.DrumKitNameTable[50], Pad("ETHNIC SET1"));
  EXPECT_EQ(t.DrumKitNameTable[9], Pad("* UNKNOWN KIT"));
  // No user kits were written to the folder, so the entries from 128 on carry numbered default
  // names.
  EXPECT_EQ(t.DrumKitNameTable[128], Pad("User Kit 1"));
  // The setting counts when the tables are built, so the kit names change with the next load, not
  // here.
  Settings().XlightDrm = false;
  LoadSoundTables(false, Query());
  EXPECT_EQ(SoundTables().DrumKitNameTable[49], Pad("* UNKNOWN KIT"));
  EXPECT_EQ(SoundTables().DrumKitNameTable[40], Pad("BRUSK KIT"));
}

TEST_F(SoundTablesTest, TheSynthsPresetsNameTheProgramsAndKitsWithPlaceholdersForTheMissing) {
  Settings().SoundFonts = true;
  presets[{0, 0, 0}] = "Synth Piano";
  presets[{1, 0, 128}] = "Synth Kit";
  presets[{1, 5, 128}] = "";
  presets[{2, 8, 128}] = "Room B";     // kit names 1..128 from the supplementary bank
  presets[{3, 8, 128}] = "Room Pack";  // which wins over the extra pack's
  presets[{3, 9, 128}] = "Pack Room 2";
  AudioRun().ExtraPackInstalled = true;
  // 17 families of 128 entries make 2176 slots of 128 bytes. Read by mistake, this list would fill
  // every entry with x's, so the empty entry checked below shows that it wasn't.
  folder.Write("ExtraSND.texv", std::string(2176 * 128, 'x'));  // the built-in set reads no list
  LoadSoundTables(false, Query());
  const SoundTableState& t = SoundTables();
  EXPECT_EQ(t.SoundNameTable[0], Pad("Synth Piano"));
  // Program 7 has no preset, so its number stands in the name, padded to three digits.
  EXPECT_EQ(t.SoundNameTable[7], Pad("NO NAME 007"));
  EXPECT_EQ(t.DrumKitNameTable[0], Pad("Synth Kit"));
  EXPECT_EQ(t.DrumKitNameTable[5], Pad("UNKNOWN KIT 005"));
  EXPECT_EQ(t.DrumKitNameTable[8], Pad("Room B"));
  EXPECT_EQ(t.DrumKitNameTable[9], Pad("Pack Room 2"));
  EXPECT_TRUE(t.ExtraSounds[16][1].Empty());
  // skipSynthNames wins over the SoundFonts setting: the built-in name returns although the synth
  // has a preset for program 0.
  LoadSoundTables(true, Query());
  EXPECT_EQ(SoundTables().SoundNameTable[0], Pad("GRAND PIANO"));
}

// The listing of FluidSynth's own shell: "bank-program name" lines.
std::map<std::pair<int, int>, std::string> FluidSynthListing(const std::string& soundFont) {
  std::map<std::pair<int, int>, std::string> out;
  // The shell gets its commands from the pipe, and the audio goes to a file on /dev/null, so no
  // sound device is needed.
  const std::string command = "printf 'inst 1\\nquit\\n' | fluidsynth -n -q -a file -o audio.file.name=/dev/null '" +
                              soundFont + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  // If only the fluidsynth command is missing, the pipe still opens and yields no matching lines;
  // the map is empty either way, and the test's size check stops it.
  if (!pipe) return out;
  char line[512];
  const std::regex entry(R"(^(\d{3})-(\d{3}) (.*)$)");
  while (std::fgets(line, sizeof line, pipe.get())) {
    // The line end must go first: "." matches no newline, so a full match would fail on every line
    // that kept one.
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::smatch m;
    // The bank comes first in the listing and in the key: "128-000 Name" becomes {128, 0}. Lines
    // of another shape are dropped.
    if (std::regex_match(text, m, entry)) out[{std::stoi(m[1]), std::stoi(m[2])}] = m[3];
  }
  return out;
}

TEST_F(SoundTablesTest, TheNameTablesMatchFluidSynthsListingOfTheSoundFont) {
  const auto listing = FluidSynthListing(synth::kDefaultSoundFont);
  ASSERT_GE(listing.size(), 128u);
  const synth::PresetNames names = synth::ReadSoundFontPresets(synth::kDefaultSoundFont);
  Settings().SoundFonts = true;
  // The query passes the preset before the bank, while the map is keyed by bank, then preset.
  // Sound banks 2 and 3 answer nothing, so no supplementary or pack name can replace a kit name
  // under test.
  LoadSoundTables(false, [&](int soundBank, int preset, int bank) {
    if (soundBank > 1) return std::string();
    auto it = names.find({bank, preset});
    return it == names.end() ? std::string() : it->second;
  });
  for (int p = 0; p < 128; ++p) {
    auto melodic = listing.find({0, p});
    EXPECT_EQ(SoundTables().SoundNameTable[size_t(p)],
              melodic == listing.end() ? Pad("NO NAME " + std::string(p < 10 ? "00" : p < 100 ? "0" : "") + std::to_string(p))
                                       : Fixed24(melodic->second))
        << p;
    auto kit = listing.find({128, p});
    // Kits the font lacks are not compared; missing melodic programs are, by their placeholder.
    if (kit != listing.end()) {
      EXPECT_EQ(SoundTables().DrumKitNameTable[size_t(p)], Fixed24(kit->second)) << p;
    }
  }
}

TEST_F(SoundTablesTest, TheExtraVoiceMenuShowsOneFamilyAndChecksThePacksSounds) {
  SoundTables().ExtraSounds[4][1] = {"Nylon Var", 24, 8, 0};
  SoundTables().ExtraSounds[4][3] = {" Lead space", 25, 64, 0};
  // Item i shows entry i + 1, so entry 3 is items[2]. The unused entry 2 stays as a hidden item
  // and the later ones don't move up.
  const auto items = FillExtraVoiceMenu(4);
  ASSERT_EQ(items.size(), 128u);
  EXPECT_TRUE(items[0].Visible);
  EXPECT_FALSE(items[0].Checked);
  EXPECT_EQ(items[0].Caption, Pad("Nylon Var"));
  EXPECT_FALSE(items[1].Visible);
  EXPECT_TRUE(items[2].Visible);
  EXPECT_TRUE(items[2].Checked);
  for (const auto& item : FillExtraVoiceMenu(17)) EXPECT_FALSE(item.Visible);
}

TEST_F(SoundTablesTest, AVoiceListIsWrittenWholeAndReadBackInItsLayout) {
  SoundTables().ExtraSounds[2][3] = {"Glock Bright", 9, 3, 1};
  SoundTables().ExtraSounds[0][1] = {"Kit Var", 0, 2, 0};
  const std::string path = folder.Path("list.tbvl");
  folder.Write("list.tbvl", std::string(2176 * 128 + 10, '\x7f'));  // a longer file keeps its tail
  ASSERT_TRUE(SaveExtraSounds(path));
  const std::string bytes = ReadBytes(path);
  ASSERT_EQ(bytes.size(), 2176u * 128 + 10);
  EXPECT_EQ(bytes.substr(2176 * 128), std::string(10, '\x7f'));
  EXPECT_TRUE(PythonLayout("check", "voicelist", path));
  // Without the reset, the loaded names could not be told from those still in the table.
  SoundTables().reset();
  ASSERT_TRUE(LoadExtraSounds(path));
  EXPECT_EQ(SoundTables().ExtraSounds[2][3].Name, Pad("Glock Bright"));
  EXPECT_EQ(SoundTables().ExtraSounds[2][3].BankLsb, 1);
  EXPECT_TRUE(SoundTables().ExtraSounds[0][5].Empty());

  // A list python writes, its last slot ending after its data, replaces the whole table.
  ASSERT_TRUE(PythonLayout("write", "voicelist", folder.Path("py.tbvl")));
  ASSERT_TRUE(LoadExtraSounds(folder.Path("py.tbvl")));
  EXPECT_TRUE(SoundTables().ExtraSounds[2][3].Empty());
  EXPECT_EQ(SoundTables().ExtraSounds[16][1].Name, Pad("Py Effect"));
  EXPECT_EQ(SoundTables().ExtraSounds[16][1].BankLsb, 2);

  // A missing list is no fault and creates nothing; the table stays.
  EXPECT_FALSE(LoadExtraSounds(folder.Path("none.tbvl")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path("none.tbvl")));
  EXPECT_EQ(SoundTables().ExtraSounds[16][1].Name, Pad("Py Effect"));
  EXPECT_TRUE(box.calls.empty());
  EXPECT_FALSE(SaveExtraSounds(folder.Path("no/such/folder.tbvl")));
  // Exactly one call: the missing list above was silent, the failed save was not. ASSERT, since
  // the next line reads calls[0].
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].title, "Error while saving extra sounds");
}

TEST_F(SoundTablesTest, AnotherSoundSetReadsTheUsersVoiceList) {
  SoundTables().ExtraSounds[5][2] = {"Fretless Var", 35, 4, 0};
  ASSERT_TRUE(SaveExtraSounds(folder.Path("extrasnd.TEXV")));  // found in any case
  SoundTables().reset();
  Settings().SoundFonts = true;
  // Any file other than the built-in set switches the extra sounds from the synth's presets to the
  // list in the program folder.
  Settings().CSF2 = "/somewhere/MySet.sf2";
  LoadSoundTables(false, Query());
  EXPECT_EQ(SoundTables().ExtraSounds[5][2].Name, Pad("Fretless Var"));
  Settings().CSF2 = "C:/Tamboro/Ro_d2.ide";
  EXPECT_TRUE(BuiltInSoundSet());
}

TEST(SoundFontPresets, ReadsEveryBankOfAFileAndNothingOfAnotherFile) {
  const synth::PresetNames names = synth::ReadSoundFontPresets(synth::kDefaultSoundFont);
  ASSERT_FALSE(names.empty());
  EXPECT_FALSE(names.at({0, 0}).empty());
  EXPECT_TRUE(names.count({128, 0}));  // the drum kits
  EXPECT_TRUE(synth::ReadSoundFontPresets("/nonexistent/none.sf2").empty());
  // An existing file that is no sound font, this source text, gives an empty result just as a
  // missing one does.
  EXPECT_TRUE(synth::ReadSoundFontPresets(TB_SOURCE_DIR "/sound/sound_tables_test.cpp").empty());
  // Every read takes the same synth: what the reads before it loaded, or failed to, is gone.
  EXPECT_EQ(synth::ReadSoundFontPresets(synth::kDefaultSoundFont), names);
}

}  // namespace
}  // namespace tb::testing
