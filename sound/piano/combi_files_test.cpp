/*
 * Checks how the COMBI bank and single COMBIs travel to and from disk, inside a temporary program
 * folder that holds a copy of the shipped bank. The tests store, export and import with the
 * program's own code, then read the result back with that code or with a python script, so that a
 * mistake shared by our reader and writer would still show. The bank, the current COMBI and its
 * number outlive a test, so each test starts by loading the default bank.
 */
#include "sound/piano/combi_files.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>

#include "core/named_paths.h"
#include "midi/midi_test_fakes.h"
#include "platform/os/special_folders.h"
#include "sound/piano/combi.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

// Our bank script's reading of a bank file with python's struct: one line per slot.
std::vector<std::string> DumpWithScript(const std::string& path) {
  // A script that cannot run shows up as too few lines, which is why callers assert 128 lines
  // before they index into them.
  const std::string command = std::string("python3 ") + TB_SOURCE_DIR + "/scripts/make-combi-bank --dump '" + path + "'";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return lines;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  pclose(pipe);
  return lines;
}

class CombiFilesTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    UsePorts();
    // The program folder is a process-wide setting: without putting the old one back in TearDown,
    // later tests would look for their files in this test's folder.
    saved = os::ProgramFolder();
    fs::create_directories(folder.Path("res"));
    fs::copy_file(std::string(TB_SOURCE_DIR) + "/res/defcombi.dcbt", folder.Path("res/defcombi.dcbt"));
    os::SetProgramFolder(folder.path());
    Paths().UserFolderPath = folder.Path("USER");
    CurrentCombiNumber() = 0;
  }
  void TearDown() override {
    os::SetProgramFolder(saved);
    MidiEngineTest::TearDown();
  }
  std::string saved;
  TempFolder folder;
  RecordingDialogBox box;
};

TEST_F(CombiFilesTest, TheShippedBankReadsAsTheScriptWroteIt) {
  ASSERT_TRUE(LoadDefaultCombiBank());
  EXPECT_EQ(CurrentCombi().Name.substr(0, 11), "Grand Piano");
  EXPECT_EQ(DetectCombiMode(CombiBank()[8]), 2);
  const auto lines = DumpWithScript(folder.Path("res/defcombi.dcbt"));
  ASSERT_EQ(lines.size(), 128u);
  EXPECT_EQ(lines[2].substr(0, 15), "2|Bass / Piano|");
  // Part 0 plays keys 0 to 54 on channel 1, an octave up. The script prints the transposition in
  // signed semitones while the bank holds it around 64, so 12 here is 64 + 12 = 76 below.
  EXPECT_THAT(lines[2], ::testing::HasSubstr("1:0-54:12:0:32:0 2:55-127:0:0:0:0"));
  EXPECT_EQ(CombiBank()[2].KeyTo[0], 54);
  EXPECT_EQ(CombiBank()[2].Transpose[0], 76);
}

TEST_F(CombiFilesTest, StoreWritesTheWholeBankWhichTheScriptReadsBack) {
  ASSERT_TRUE(LoadDefaultCombiBank());
  CurrentCombiNumber() = 5;
  CurrentCombi() = CombiBank()[5];
  CurrentCombi().Channel[1] = 16;
  // Only the channel state gets this pan, not CurrentCombi, so finding 20 in the stored slot
  // proves that StoreCombi collects the pan from the part's channel.
  Channels().ChannelState[16].ChannelPan = 20;  // a pan the part label changed
  ASSERT_TRUE(StoreCombi("My Piano"));
  EXPECT_EQ(CombiBank()[5].Pan[1], 20);
  const auto lines = DumpWithScript(DefaultCombiBankPath());
  ASSERT_EQ(lines.size(), 128u);
  EXPECT_EQ(lines[5].substr(0, 11), "5|My Piano|");
  EXPECT_THAT(lines[5], ::testing::HasSubstr(" 16:0-127:-12:0:48:0 "));
  EXPECT_EQ(lines[0].substr(0, 14), "0|Grand Piano|");
  // The next show reads the program's own bank, not the shipped one.
  SetCombiName(CombiBank()[5], "lost");
  ASSERT_TRUE(LoadDefaultCombiBank());
  EXPECT_EQ(CombiBank()[5].Name.substr(0, 8), "My Piano");
}

TEST_F(CombiFilesTest, ExportingASingleCombiNamesItAfterItsFile) {
  ASSERT_TRUE(LoadDefaultCombiBank());
  SetCombiName(CurrentCombi(), "Bass/Piano: live");
  // The characters / and : cannot stay in a file name and become underscores; the padding at the
  // end of the name is dropped.
  EXPECT_EQ(ProposedCombiExportPath(true), folder.Path("USER/DP_CombiBank/Bass_Piano_ live"));
  EXPECT_EQ(ProposedCombiExportPath(false), folder.Path("USER/DP_CombiBank"));
  ASSERT_TRUE(ExportCombiFile(folder.Path("Warm.cbs"), true));
  EXPECT_EQ(CurrentCombi().Name.substr(0, 5), "Warm ");
  EXPECT_EQ(CombiBank()[0].Name.substr(0, 11), "Grand Piano");  // until it is stored
  ASSERT_TRUE(LoadCOMBIBANK(folder.Path("Warm.cbs"), true));
  EXPECT_EQ(CurrentCombi().Name.substr(0, 5), "Warm ");
  EXPECT_TRUE(box.calls.empty());
  // The folder "missing" does not exist, so the write fails, and the user is told once.
  EXPECT_FALSE(ExportCombiFile(folder.Path("missing/Bank.cbt"), false));
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Bank not saved");
}

TEST_F(CombiFilesTest, ImportingABankMakesItTheDefaultOnlyWhenItReadsWell) {
  ASSERT_TRUE(LoadDefaultCombiBank());
  SetCombiName(CombiBank()[0], "Imported");
  ASSERT_TRUE(WriteCombiFile(folder.Path("mine.cbt"), false));
  // Any number but 0 would do: it makes the jump back to slot 0 after the import visible.
  CurrentCombiNumber() = 40;
  ASSERT_TRUE(ImportCombiFile(folder.Path("mine.cbt"), false));
  EXPECT_EQ(CurrentCombiNumber(), 0);
  EXPECT_EQ(CurrentCombi().Name.substr(0, 8), "Imported");
  EXPECT_EQ(folder.Read("mine.cbt"), testing::ReadBytes(DefaultCombiBankPath()));

  // 40000 bytes are too many for the old layout, which ends below 32000, and too few for 128 newer
  // records. The refused import must leave the default bank as the first import wrote it.
  const std::string cut = folder.Write("cut.cbt", folder.Read("mine.cbt").substr(0, 40000));
  EXPECT_FALSE(ImportCombiFile(cut, false));
  EXPECT_EQ(box.calls.size(), 1u);  // "Bank not loaded, reinstall Tamboro"
  EXPECT_EQ(folder.Read("mine.cbt"), testing::ReadBytes(DefaultCombiBankPath()));
}

}  // namespace
}  // namespace tb::testing
