#include "sound/user_sounds.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "audio/synth_messages.h"
#include "midi/midi_test_fakes.h"
#include "platform/os/special_folders.h"
#include "songdb/drum_note_map.h"
#include "sound/channel_sounds.h"
#include "sound/record_file.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

class UserSoundsTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    folder = fs::temp_directory_path() / ("user_sounds_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    saved = os::ProgramFolder();
    os::SetProgramFolder(folder.string());
    UserSounds() = UserSoundTables{};
    InitUserDrumKits();
    DrumNoteEditsActive() = false;
  }
  void TearDown() override {
    os::SetProgramFolder(saved);
    fs::remove_all(folder);
    MidiEngineTest::TearDown();
  }
  fs::path folder;
  std::string saved;
};

TEST_F(UserSoundsTest, AUserSoundSendsItsBankProgramAndSoundControllers) {
  UserSounds().Sounds[1] = {"Warm pad", 0x51, 0x12, 0x03, {1, 2, 3, 4, 5, 6, 7, 8}};
  SoundTablesSide().SendUserSound(1, 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B0 00 12", "0:B0 20 03", "0:C0 51", "0:B0 47 01", "0:B0 4A 02",
                                              "0:B0 49 03", "0:B0 48 04", "0:B0 4B 05", "0:B0 4D 06",
                                              "0:B0 4E 07", "0:B0 4C 08"}));
  EXPECT_EQ(Channels().ChannelState[1].BankMsb, 0x12);
  EXPECT_EQ(Channels().ChannelState[1].BankLsb, 0x03);
  Clear();
  SendUserSound(2, 97);  // beyond the table: entry 0, all zeros
  EXPECT_EQ(Sent().size(), 11u);
  for (const std::string& m : Sent()) EXPECT_EQ(m.substr(m.size() - 2), "00") << m;
}

TEST_F(UserSoundsTest, AUserKitSelectsItsBaseKitAndCopiesItsNotes) {
  UserDrumKitRecord& kit = UserSounds().Kits[3];
  kit.BaseKit = 25;
  kit.BankMsb = 1;
  kit.Notes[36] = {40, 120, 70, 60, 50, 10, 20, 30, 0, 0};
  SendUserSound(10, 3);  // the synth engine off: no drum parameters go out
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B9 00 01", "0:B9 20 00", "0:C9 19"}));
  const DrumNoteParams& p = Drums().Params;
  EXPECT_EQ(p.TargetKey[36], 40);
  EXPECT_EQ(p.Level[36], 120);
  EXPECT_EQ(p.Pitch[36], 70);
  EXPECT_EQ(p.Pan[36], 30);
  EXPECT_EQ(p.TargetKey[37], 37);
  EXPECT_TRUE(DrumNoteEditsActive());
}

TEST_F(UserSoundsTest, WithTheSynthEngineEachNoteSendsSixDrumParameters) {
  Settings().SoundFonts = true;
  UserSounds().Kits[1].Notes[36] = {40, 100, 70, 60, 50, 10, 20, 30, 0, 0};
  ApplyUserDrumKit(1);
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 128u * 18u);
  // Note 36: parameters 24, 29, 30, 20, 21 and 28 of sound key 40.
  const std::vector<std::string> note36(sent.begin() + 36 * 18, sent.begin() + 37 * 18);
  std::vector<std::string> expected;
  for (const auto& [number, value] : {std::pair{"18", "46"}, {"1D", "0A"}, {"1E", "14"}, {"14", "3C"},
                                      {"15", "32"}, {"1C", "1E"}}) {
    for (const std::string& m : {std::string("B9 63 ") + number, std::string("B9 62 28"), std::string("B9 06 ") + value})
      expected.push_back(sent[0].substr(0, sent[0].find(':') + 1) + m);
  }
  EXPECT_EQ(note36, expected);
}

TEST_F(UserSoundsTest, FilesReadRecordByRecordAndOldKitsGetTheCentrePan) {
  std::vector<SoundRecord> sounds(96, SoundRecord{});
  PutRecordName(sounds[4], "Strings");
  sounds[4][32] = 48;
  sounds[4][42] = 9;  // controller 76
  ASSERT_TRUE(WriteSoundRecords((folder / "UserSounds.tpg").string(), sounds));
  std::vector<SoundRecord> kits(2 * 129, SoundRecord{});  // kits 1 and 2; the rest missing
  PutRecordName(kits[0], "Rock");
  kits[0][32] = 16;
  kits[1 + 36][0] = 38;
  kits[129 + 1 + 5][7] = 20;  // kit 2 keeps its pans
  ASSERT_TRUE(WriteSoundRecords((folder / "UserDrums.tud").string(), kits));
  ASSERT_TRUE(LoadUserSounds());
  ASSERT_TRUE(LoadUserDrumKits());
  const UserSoundRecord& s = UserSounds().Sounds[5];
  EXPECT_EQ(s.Name, "Strings" + std::string(25, ' '));
  EXPECT_EQ(s.Program, 48);
  EXPECT_EQ(s.Controllers[7], 9);
  const auto& k = UserSounds().Kits;
  EXPECT_EQ(k[1].BaseKit, 16);
  EXPECT_EQ(k[1].Notes[36].SoundKey, 38);
  EXPECT_EQ(k[1].Notes[0].Pan, 64);
  EXPECT_EQ(k[2].Notes[5].Pan, 20);
  EXPECT_EQ(k[2].Notes[6].Pan, 0);
  EXPECT_EQ(k[3].Name, "User Kit 3");  // beyond the file: the defaults
  EXPECT_EQ(k[3].Notes[9].SoundKey, 9);
  EXPECT_EQ(k[0].Name, "User Kit 0");
  EXPECT_FALSE(ReadUserSoundsFile((folder / "none" / "x.usr").string()));
}

}  // namespace
}  // namespace tb::testing
