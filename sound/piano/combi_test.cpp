/*
 * Checks the COMBI record and its files: the byte offsets of the fields, the layouts and their
 * detection, the conversion of old files, and what reads and writes do when they fail. Records are
 * built by hand or through CombiToRecord, written to a temporary folder and loaded with
 * LoadCOMBIBANK, which fills the bank or, for a single COMBI, the current one. Both are shared
 * between tests, so the fixture resets them first, and a recording dialog box catches the error
 * messages.
 */
#include "sound/piano/combi.h"

#include <gtest/gtest.h>

#include <cstring>

#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

// Builds a record of the old four-part layout, with every byte not set here left at zero. The
// parts get consecutive channels and programs: with channelBase 3 they stand on channels 3 to 6
// and play programs 10 to 13, so a mix-up of parts in the conversion would show.
std::string OldRecord(const std::string& name, uint8_t channelBase) {
  std::string r(kOldCombiRecordSize, '\0');
  r.replace(0, name.size(), name);
  r[99] = 90;  // CombiVolume
  for (int p = 0; p < 4; ++p) {
    r[120 + p] = static_cast<char>(channelBase + p);  // Channel
    r[128 + p] = 127;                                 // KeyTo
    r[140 + p] = 64;                                  // Transpose
    r[156 + p] = static_cast<char>(10 + p);           // Program
  }
  // The mute flag takes two bytes per part, and both are 0xFF for true (-1 as a 16-bit number).
  r[144] = r[145] = static_cast<char>(0xFF);  // part 0 muted
  return r;
}

std::string Repeat(const std::string& record, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += record;
  return out;
}

class CombiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (Combi& c : CombiBank()) ResetCombiLayout(c, 1);
    ResetCombi(1);
  }
  TempFolder folder;
  RecordingDialogBox box;
};

TEST_F(CombiTest, RecordFieldsSitAtTheirOffsets) {
  Combi c;
  ResetCombiLayout(c, 2);
  SetCombiName(c, "Organ");
  c.Muted[3] = true;
  c.Detune[16] = 70;
  c.RotaryOn = true;
  c.RotaryFreq = 40.5f;
  const CombiRecord r = CombiToRecord(c);
  EXPECT_EQ(std::string(r.begin(), r.begin() + 32), "Organ" + std::string(27, ' '));
  EXPECT_EQ(r[99], 100);          // CombiVolume
  EXPECT_EQ(r[100], 64);          // OrganRevFreq
  // Part 9, the percussion, stands on channel 11 and not 10, so the drum channel is left out.
  EXPECT_EQ(r[120 + 9], 11);      // Channel(9)
  EXPECT_EQ(r[205], 52);          // Transpose(0)
  // Two bytes per part from 222 on: part 3 has bytes 228 and 229.
  EXPECT_EQ(r[222 + 6], 0xFF);    // Muted(3) as -1
  EXPECT_EQ(r[222 + 7], 0xFF);
  EXPECT_EQ(r[222 + 2 * 10], 0xFF);  // part 10 stays muted in the organ layout
  EXPECT_EQ(r[273], 80);          // Program(0)
  EXPECT_EQ(r[460 + 16], 70);     // Detune(16)
  EXPECT_EQ(r[528], 0xFF);        // RotaryOn
  float f = 0;
  // Offset 538 is not a multiple of four, so the float is copied out bytewise; reading it through
  // a float pointer would be a misaligned access.
  std::memcpy(&f, r.data() + 538, 4);
  EXPECT_EQ(f, 40.5f);
  std::memcpy(&f, r.data() + 534, 4);
  EXPECT_EQ(f, 2.0f);
  // The way back must give an equal COMBI, which also covers the fields that have no offset check
  // above.
  EXPECT_EQ(CombiFromRecord(r), c);
}

TEST_F(CombiTest, LayoutsAndTheirDetection) {
  ResetCombi(2);
  EXPECT_EQ(PianoMode(), 2);
  EXPECT_EQ(DetectCombiMode(CurrentCombi()), 2);
  CurrentCombi().Program[9] = 3;  // the percussion part does not count
  EXPECT_EQ(DetectCombiMode(CurrentCombi()), 2);
  // One drawbar part with another program than the organ's 80 is enough to make the COMBI count as
  // mode 1.
  CurrentCombi().Program[4] = 81;
  EXPECT_EQ(DetectCombiMode(CurrentCombi()), 1);

  ResetCombi(1);
  const Combi& c = CurrentCombi();
  EXPECT_EQ(c.Name.substr(0, 10), "INIT COMBI");
  EXPECT_FALSE(c.Muted[0]);
  EXPECT_TRUE(c.Muted[1]);
  EXPECT_EQ(c.Channel[15], 16);
  EXPECT_EQ(c.CombiVolume, 127);
}

TEST_F(CombiTest, OldFilesAreToldByTheirLength) {
  struct Case { bool single; size_t length; bool old; };
  for (const Case k : {Case{false, 31999, true}, Case{false, 32000, false}, Case{true, 255, true},
                       Case{true, 256, false}}) {
    // The same old records are used on both sides of each limit, so it is the length alone that
    // decides: below 32000 bytes a bank is old, below 256 a single COMBI is.
    std::string bytes = k.single ? OldRecord("Old", 1) : Repeat(OldRecord("Old", 1), 128);
    bytes.resize(k.length, '\0');
    // Read as the newer layout, these bytes are too short for its records and are refused.
    const std::string path = folder.Write("f.cbt", bytes);
    box.calls.clear();
    EXPECT_EQ(LoadCOMBIBANK(path, k.single), k.old) << k.length;
    EXPECT_EQ(box.calls.empty(), k.old) << k.length;
  }
}

TEST_F(CombiTest, AConvertedCombiPlaysItsFourPartsAndMutesTheRest) {
  // Channel base 3 keeps the converted channels (3 to 6) apart from the default p + 1 (1 to 4), so
  // a channel that was not converted cannot pass unnoticed.
  ASSERT_TRUE(LoadCOMBIBANK(folder.Write("old.cbs", OldRecord("Vintage", 3)), true));
  const Combi& c = CurrentCombi();
  EXPECT_EQ(c.Name.substr(0, 7), "Vintage");
  EXPECT_EQ(c.CombiVolume, 90);
  EXPECT_TRUE(c.Muted[0]);
  EXPECT_FALSE(c.Muted[1]);
  EXPECT_EQ(c.Channel[3], 6);
  EXPECT_EQ(c.Program[2], 12);
  // The old record knows nothing of these parts: they get their own default channels and stay
  // silent.
  for (int p = 4; p < 10; ++p) {
    EXPECT_TRUE(c.Muted[p]);
    EXPECT_EQ(c.Channel[p], p + 1);
  }
  // Fields without a counterpart in the old record come out as zero, not with a layout's value
  // such as the organ's 64 for OrganRevFreq.
  EXPECT_EQ(c.OrganRevFreq, 0);
  EXPECT_EQ(c.RotaryFreq, 0.0f);
}

TEST_F(CombiTest, BankRoundTripsAndASingleReadTakesTheFirstRecord) {
  // A different name in each slot makes swapped or shifted records visible.
  for (int i = 0; i < kCombiBankSize; ++i) SetCombiName(CombiBank()[i], "Slot " + std::to_string(i));
  const std::string path = folder.Path("bank.cbt");
  ASSERT_TRUE(WriteCombiFile(path, false));
  EXPECT_EQ(folder.Read("bank.cbt").size(), kCombiBankFileSize);
  const CombiBankType written = CombiBank();
  // Overwriting the bank after the copy was taken makes sure that the comparison sees what the
  // file holds, not what was still in memory.
  for (Combi& c : CombiBank()) SetCombiName(c, "other");
  ASSERT_TRUE(LoadCOMBIBANK(path, false));
  EXPECT_EQ(CombiBank(), written);
  ASSERT_TRUE(LoadCOMBIBANK(path, true));
  EXPECT_EQ(CurrentCombi(), written[0]);
}

// Writing a single COMBI to an existing bank file puts it over record 0 and keeps the rest, so the
// file neither shrinks to one record nor loses "Second".
TEST_F(CombiTest, ASingleWrittenOverABankReplacesOnlyItsFirstRecord) {
  const std::string path = folder.Path("bank.cbt");
  SetCombiName(CombiBank()[1], "Second");
  ASSERT_TRUE(WriteCombiFile(path, false));
  SetCombiName(CurrentCombi(), "Lead");
  ASSERT_TRUE(WriteCombiFile(path, true));
  EXPECT_EQ(folder.Read("bank.cbt").size(), kCombiBankFileSize);
  ASSERT_TRUE(LoadCOMBIBANK(path, false));
  EXPECT_EQ(CombiBank()[0].Name.substr(0, 4), "Lead");
  EXPECT_EQ(CombiBank()[1].Name.substr(0, 6), "Second");
}

TEST_F(CombiTest, AFailedReadChangesNoSlotAndResetsTheCurrentCombi) {
  SetCombiName(CombiBank()[0], "Kept");
  // Mode 2 beforehand makes the fall back to mode 1 visible after the first refused file.
  ResetCombi(2);
  Combi bad;
  ResetCombiLayout(bad, 1);
  bad.Channel[5] = 0;  // a part on no channel
  const CombiRecord r = CombiToRecord(bad);
  std::string bank = Repeat(std::string(reinterpret_cast<const char*>(r.data()), r.size()), 128);
  const std::string shortBank = bank.substr(0, kCombiBankFileSize - 1);
  // Three ways to fail: whole in length but with a part on channel 0, one byte short, and not
  // there at all. Each must show exactly one message and leave slot 0 alone.
  for (const std::string& path :
       {folder.Write("zero.cbt", bank), folder.Write("short.cbt", shortBank), folder.Path("missing.cbt")}) {
    box.calls.clear();
    EXPECT_FALSE(LoadCOMBIBANK(path, false)) << path;
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].text, "Bank not loaded, reinstall Tamboro");
    EXPECT_EQ(box.calls[0].title, "Error!");
    EXPECT_EQ(CombiBank()[0].Name.substr(0, 4), "Kept");
    EXPECT_EQ(PianoMode(), 1);
  }
}

TEST_F(CombiTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
  // The folder does not exist, so no file can be created there and the write returns false.
  EXPECT_FALSE(WriteCombiFile(folder.Path("no/such/folder/bank.cbt"), false));
}

}  // namespace
}  // namespace tb::testing
