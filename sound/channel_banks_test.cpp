/*
 * Drives the forced bank table through real files in a temporary program folder and checks both
 * the table and the channels' fixed banks that a load sets. The fixture points the program folder
 * at the temporary one and puts the old path back afterwards, while the recording dialog box
 * catches messages. The bank table, the channels and the drum rows are global, so tests first set
 * the entries they go on to check. The last two tests cover the channel list text and the drum
 * edit rows without files.
 */
#include "sound/channel_banks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "midi/song_model.h"
#include "platform/os/special_folders.h"
#include "songdb/drum_note_map.h"
#include "sound/python_layouts.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

class ChannelBanksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = os::ProgramFolder();
    os::SetProgramFolder(folder.path());
  }
  void TearDown() override { os::SetProgramFolder(saved); }
  TempFolder folder{"channel_banks"};
  std::string saved;
  RecordingDialogBox box;
};

TEST_F(ChannelBanksTest, ABankFileReadsBackAndForcesTheChannelsBanks) {
  // Channel 3 forces its MSB alone and channel 16 its LSB alone, so a mix-up of the two kinds
  // would show in the checks below.
  ChannelBankSelection()[3] = {-1, 0, 8, 0};
  ChannelBankSelection()[16] = {0, -1, 0, 3};
  const std::string path = folder.Path("mine.pbk");
  // The file already exists with 16 records of 128 bytes and 7 bytes more. The save has to write
  // the records in place and leave that tail alone.
  WriteBytes(path, std::string(16 * 128 + 7, 'z'));
  ASSERT_TRUE(SaveChannelBankFile(path));
  EXPECT_EQ(ReadBytes(path).substr(16 * 128), "zzzzzzz");
  EXPECT_TRUE(PythonLayout("check", "bank", path));
  // Emptied, so that the values checked next can come from the file alone.
  ChannelBankSelection() = {};
  ASSERT_TRUE(LoadChannelBankFile(path));
  EXPECT_EQ(ChannelBankSelection()[3].UseMsb, -1);
  EXPECT_EQ(ChannelBankSelection()[16].Lsb, 3);
  const ChannelEntry& c3 = Channels().ChannelState[3];
  EXPECT_TRUE(c3.BankMsbFixed);
  EXPECT_FALSE(c3.BankLsbFixed);
  EXPECT_EQ(c3.FixedBankMsb, 8);
  EXPECT_TRUE(Channels().ChannelState[16].BankLsbFixed);
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(ChannelBanksTest, AnyNonZeroUseCountsAsOnAndTheFileIsFoundInAnyCase) {
  ASSERT_TRUE(PythonLayout("write", "bank", folder.Path("bank.TBK")));
  EXPECT_EQ(ChannelBankFilePath(), folder.Path("bank.TBK"));
  ASSERT_TRUE(LoadChannelBankFile(ChannelBankFilePath()));
  EXPECT_EQ(ChannelBankSelection()[1].UseMsb, 1);  // kept as read, so the editor ticks it
  EXPECT_TRUE(Channels().ChannelState[1].BankMsbFixed);
  EXPECT_EQ(Channels().ChannelState[1].FixedBankMsb, 5);
  EXPECT_EQ(Channels().ChannelState[10].FixedBankMsb, 127);
  EXPECT_EQ(Channels().ChannelState[10].FixedBankLsb, 9);
}

TEST_F(ChannelBanksTest, MissingOrShortFilesKeepTheTableAndOnlyAnUnreadableOneSaysSo) {
  ChannelBankSelection()[2] = {-1, -1, 4, 5};
  ChannelBankSelection()[9] = {-1, 0, 6, 0};
  // With no file in the folder, the path falls back to the plain name.
  EXPECT_EQ(ChannelBankFilePath(), folder.Path("Bank.tbk"));
  EXPECT_FALSE(LoadChannelBankFile(ChannelBankFilePath()));
  EXPECT_FALSE(fs::exists(folder.Path("Bank.tbk")));
  EXPECT_TRUE(box.calls.empty());
  // A folder under the file's name exists but cannot be read as a file, which gives the unreadable
  // case.
  fs::create_directories(folder.Path("folder.pbk"));
  EXPECT_FALSE(LoadChannelBankFile(folder.Path("folder.pbk")));
  ASSERT_EQ(box.Texts(), std::vector<std::string>{"Bank not loaded, reinstall Tamboro"});
  EXPECT_EQ(box.calls[0].title, "Error!");
  // Two records: channels 1 and 2 from the file, the rest as they were.
  WriteBytes(folder.Path("short.pbk"), std::string(2 * 128, '\0'));
  ASSERT_TRUE(LoadChannelBankFile(folder.Path("short.pbk")));
  // Channel 2's zero record replaced the -1 set above, while channel 9 lies past the second record
  // and keeps its 6.
  EXPECT_EQ(ChannelBankSelection()[2].UseMsb, 0);
  EXPECT_EQ(ChannelBankSelection()[9].Msb, 6);
  EXPECT_FALSE(SaveChannelBankFile(folder.Path("no/such/x.pbk")));
}

TEST(ChannelMaskToList, ListsTheChannelsOfTheSetBits) {
  EXPECT_EQ(ChannelMaskToList(0), "");
  EXPECT_EQ(ChannelMaskToList(1), "1");
  // Bits 0 and 15 stand for channels 1 and 16.
  EXPECT_EQ(ChannelMaskToList(0x8001), "1,16");
  EXPECT_EQ(ChannelMaskToList(0xFFFF), "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");
}

TEST(ApplyDrumEditTable, RowsOneToEightSetTheKeysAndDynamicsTheLaterRowWinning) {
  // Rows 1 and 8 both name note 36. Row 8 is applied last, so the note ends at 41 with 90.
  Drums().EditRows[1] = {36, 40, 80};
  Drums().EditRows[8] = {36, 41, 90};
  Drums().EditRows[2] = {38, 38, 120};
  Drums().EditRows[9] = {42, 50, 10};  // row 9 is not applied
  ApplyDrumEditTable();
  EXPECT_EQ(Channels().DrumMap[36], 41);
  EXPECT_EQ(Channels().DrumNoteVolume[36], 90);
  EXPECT_EQ(Channels().DrumNoteVolume[38], 120);
  EXPECT_EQ(Channels().DrumMap[42], 42);
}

}  // namespace
}  // namespace tb::testing
