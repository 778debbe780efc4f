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
#include "core/file_dialogs.h"
#include "sound/python_layouts.h"
#include "sound/record_file.h"
#include "sound/sound_tables.h"
#include "sound/user_sounds_test_fixture.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(UserSoundsTest, AUserSoundSendsItsBankProgramAndSoundControllers) {
  UserSounds().Sounds[1] = {"Warm pad", 0x51, 0x12, 0x03, {1, 2, 3, 4, 5, 6, 7, 8}};
  SoundTablesSide().SendUserSound(1, 1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B0 00 12", "0:B0 20 03", "0:C0 51", "0:B0 47 01", "0:B0 4A 02",
                                              "0:B0 49 03", "0:B0 48 04", "0:B0 4B 05", "0:B0 4D 06",
                                              "0:B0 4E 07", "0:B0 4C 08"}));
  EXPECT_EQ(Channels().ChannelState[1].BankMsb, 0x12);
  EXPECT_EQ(Channels().ChannelState[1].BankLsb, 0x03);
  Clear();
  SendUserSound(2, 97);  // beyond the table: entry 0, bank 0/0, program 0, the controllers' centres
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B1 00 00", "0:B1 20 00", "0:C1 00", "0:B1 47 40", "0:B1 4A 40",
                                              "0:B1 49 40", "0:B1 48 40", "0:B1 4B 40", "0:B1 4D 40",
                                              "0:B1 4E 40", "0:B1 4C 40"}));
}

TEST_F(UserSoundsTest, ADirectSoundKeepsItsBankApartAndTakesOnlyNumbersOfTheTable) {
  UserSounds().Sounds[2] = {"Pad", 0x10, 0x05, 0x01, {1, 2, 3, 4, 5, 6, 7, 8}};
  SendUserSoundDirect(3, 2);
  ASSERT_EQ(Sent().size(), 11u);
  EXPECT_EQ(Sent()[2], "0:C2 10");
  EXPECT_EQ(DirectBanks()[3].Msb, 0x05);
  EXPECT_EQ(DirectBanks()[3].Lsb, 0x01);
  EXPECT_EQ(Channels().ChannelState[3].BankMsb, 0);  // the song's bank is left alone
  Clear();
  SendUserSoundDirect(3, 97);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(UserSoundsTest, ResettingTheDrumNotesSendsOnlyWhileAUserKitIsInForce) {
  Settings().SoundFonts = true;
  ResetDrumNoteEdits();
  EXPECT_TRUE(Sent().empty());
  UserSounds().Kits[1].Notes[36] = {40, 100, 70, 60, 50, 10, 20, 30, 0, 0};
  ApplyUserDrumKit(1);
  Clear();
  ResetDrumNoteEdits();
  ASSERT_EQ(Sent().size(), 128u * 18u);
  EXPECT_EQ(Drums().Params.TargetKey[36], 36);
  EXPECT_EQ(Drums().Params.Pitch[36], 64);
  EXPECT_TRUE(DrumNoteEditsActive());  // the menus clear it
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

TEST_F(UserSoundsTest, TheSaversWriteTheLayoutsAndKeepALongerFilesTail) {
  UserSounds().Sounds[5] = {"Strings", 48, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  UserSounds().Sounds[1].Name = std::string(32, '\0');
  const std::string usr = (folder / "mine.usr").string();
  WriteBytes(usr, std::string(96 * 128 + 5, 'T'));
  ASSERT_TRUE(WriteUserSoundsFile(usr));
  EXPECT_EQ(ReadBytes(usr).size(), 96u * 128 + 5);
  EXPECT_EQ(ReadBytes(usr).substr(96 * 128), "TTTTT");
  EXPECT_TRUE(PythonLayout("check", "usr", usr));
  ASSERT_TRUE(SaveUserSounds());
  EXPECT_EQ(fs::file_size(folder / "UserSounds.tpg"), 96u * 128);

  UserDrumKitRecord& kit = UserSounds().Kits[4];
  kit.Name = "Rock";
  kit.BaseKit = 16;
  kit.Notes[36] = {38, 120, 70, 60, 50, 10, 20, 30, 0, 0};
  const std::string udk = (folder / "rock.udk").string();
  ASSERT_TRUE(ExportUserDrumKit(4, udk));
  EXPECT_EQ(fs::file_size(udk), 129u * 128);
  EXPECT_TRUE(PythonLayout("check", "udk", udk));
  EXPECT_FALSE(ExportUserDrumKit(0, (folder / "zero.udk").string()));
  EXPECT_FALSE(fs::exists(folder / "zero.udk"));
  ASSERT_TRUE(SaveUserDrumKits());
  EXPECT_EQ(fs::file_size(folder / "UserDrums.tud"), 1585152u);
  UserSounds() = UserSoundTables{};
  ASSERT_TRUE(LoadUserDrumKits());
  EXPECT_EQ(UserSounds().Kits[4].Notes[36].Volume, 120);
  EXPECT_EQ(UserSounds().Kits[4].Name, "Rock" + std::string(28, ' '));
}

TEST_F(UserSoundsTest, FilesPythonWritesLoadAndAKitOfZeroPansIsCentred) {
  const std::string usr = (folder / "py.usr").string();
  ASSERT_TRUE(PythonLayout("write", "usr", usr));
  ASSERT_TRUE(ReadUserSoundsFile(usr));
  EXPECT_EQ(UserSounds().Sounds[96].Program, 81);
  EXPECT_EQ(UserSounds().Sounds[96].Controllers[7], 80);
  EXPECT_EQ(UserSounds().Sounds[1].Controllers[0], 64);  // never written: the centres
  EXPECT_EQ(SoundTables().SoundNameTable[223], "Py Lead" + std::string(17, ' '));

  const std::string udk = (folder / "py.udk").string();
  ASSERT_TRUE(PythonLayout("write", "udk", udk));
  ASSERT_TRUE(ImportUserDrumKit(7, udk));
  const UserDrumKitRecord& k = UserSounds().Kits[7];
  EXPECT_EQ(k.BaseKit, 25);
  EXPECT_EQ(k.Notes[40].SoundKey, 41);
  EXPECT_EQ(k.Notes[40].Tune, 76);
  EXPECT_EQ(k.Notes[0].Pan, 64);
  EXPECT_EQ(SoundTables().DrumKitNameTable[134], "Py Kit" + std::string(18, ' '));
  EXPECT_FALSE(ImportUserDrumKit(97, udk));
  // A short kit file is no kit: the slot keeps what it had.
  WriteBytes(folder / "short.udk", std::string(100 * 128, '\1'));
  EXPECT_FALSE(ImportUserDrumKit(7, (folder / "short.udk").string()));
  EXPECT_EQ(UserSounds().Kits[7].BaseKit, 25);
}

TEST_F(UserSoundsTest, MissingFilesKeepTheDefaultsAndCreateNothing) {
  UserSounds().Sounds[3].Program = 12;
  EXPECT_FALSE(LoadUserSounds());
  EXPECT_FALSE(LoadUserDrumKits());
  EXPECT_FALSE(fs::exists(folder / "UserSounds.tpg"));
  EXPECT_FALSE(fs::exists(folder / "UserDrums.tud"));
  EXPECT_EQ(UserSounds().Sounds[3].Program, 12);
  EXPECT_EQ(UserSounds().Kits[96].Name, "User Kit 96");
}

TEST_F(UserSoundsTest, EveryUserKitNameReachesTheKitNameTable) {
  for (int k = 1; k <= kUserSoundCount; ++k) UserSounds().Kits[size_t(k)].Name = "Kit " + std::to_string(k);
  CopyUserDrumKitNames();
  EXPECT_EQ(SoundTables().DrumKitNameTable[128], "Kit 1" + std::string(19, ' '));
  EXPECT_EQ(SoundTables().DrumKitNameTable[223], "Kit 96" + std::string(18, ' '));
}

TEST_F(UserSoundsTest, TheExchangeDialogsAskBeforeOverwritingAndReportTheImport) {
  RecordingDialogBox box;
  struct Dialogs : FileDialogView {
    std::optional<std::string> chosen;
    std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string&) override { return chosen; }
    std::optional<std::string> ShowSaveDialog(void*, const std::string&, const std::string&) override { return chosen; }
  } dialogs;
  auto registered = FileDialogSlot.Register(&dialogs);
  UserSounds().Sounds[5] = {"Strings", 48, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  dialogs.chosen = (folder / "out").string();
  ExportUserSoundFile();
  ASSERT_TRUE(fs::exists(folder / "out.usr"));
  box.answer = 2;  // No: the file stays as it was
  UserSounds().Sounds[5].Program = 1;
  ExportUserSoundFile();
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"File already exists, overwrite the file?"});
  EXPECT_TRUE(PythonLayout("check", "usr", (folder / "out.usr").string()));
  dialogs.chosen = (folder / "out.USR").string();  // the extension in any case
  ExportUserSoundFile();
  EXPECT_FALSE(fs::exists(folder / "out.USR.usr"));

  box.calls.clear();
  dialogs.chosen = (folder / "out.usr").string();
  ImportUserSoundFile();
  EXPECT_EQ(UserSounds().Sounds[5].Program, 48);
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"OK"});
  EXPECT_TRUE(fs::exists(folder / "UserSounds.tpg"));
  dialogs.chosen = std::nullopt;
  ImportUserSoundFile();
  EXPECT_EQ(box.Texts().back(), "* - Invalid file");
}

}  // namespace
}  // namespace tb::testing
