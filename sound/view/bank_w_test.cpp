/*
 * Runs the bank editor against a temporary program folder, a scripted file dialog and a recording
 * message box. The tests set ChannelBankSelection, drive the controls and click handlers directly,
 * and then check the shared table, the files written and the messages shown. A last test compares
 * the drawn window with a stored picture.
 */
#include "sound/view/bank_w.h"

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "cmake/reference_image.h"
#include "core/file_dialogs.h"
#include "core/ui_state.h"
#include "midi/song_model.h"
#include "platform/os/special_folders.h"
#include "sound/channel_banks.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

// Answers both the open and the save question with chosen; an empty optional plays a dismissed
// dialog.
class Dialogs : public FileDialogView {
 public:
  std::optional<std::string> ShowOpenDialog(void*, const std::string&, const std::string&) override { return chosen; }
  std::optional<std::string> ShowSaveDialog(void*, const std::string&, const std::string&) override { return chosen; }
  std::optional<std::string> chosen;
};

class BankWTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = os::ProgramFolder();
    // Bank.tbk is looked for in the program folder, so OK writes into the temporary one.
    os::SetProgramFolder(folder.path());
  }
  void TearDown() override { os::SetProgramFolder(saved); }
  TempFolder folder{"bank_w"};
  std::string saved;
  RecordingDialogBox box;
  Dialogs dialogs;
  // Declared after dialogs so that it is destroyed first and the slot does not outlive the object
  // it points to.
  InterfaceSlot<FileDialogView>::Scoped registered = FileDialogSlot.Register(&dialogs);
};

TEST_F(BankWTest, TheTableShowsAndOkWritesBankTbkAndForcesTheBanks) {
  ChannelBankSelection()[2] = {-1, 1, 8, 3};  // a use value of 1 counts as on
  QWidget main;
  {
    // The inner scope ends the window's life, which the checks after it need: repainting and the
    // open flag are restored by the destructor.
    BankW w(&main);
    EXPECT_FALSE(main.updatesEnabled());
    EXPECT_TRUE(Ui().SideWindowOpenFlag);
    EXPECT_TRUE(w.CheckMSB[2]->isChecked());
    EXPECT_TRUE(w.CheckLSB[2]->isChecked());
    EXPECT_EQ(w.TEXTMSB[2]->text(), "8");
    EXPECT_EQ(w.LabelB1->text(), "Use bank");
    w.CheckMSB[5]->setChecked(true);
    // setText fires textChanged at once, so the corrected text can be read on the next line.
    w.TEXTMSB[5]->setText("12ab");
    EXPECT_EQ(w.TEXTMSB[5]->text(), "12");
    w.TEXTLSB[5]->setText("200");
    EXPECT_EQ(w.TEXTLSB[5]->text(), "127");
    w.TEXTLSB[6]->setText("xy");
    EXPECT_EQ(w.TEXTLSB[6]->text(), "0");
    w.CmdOk_Click();
  }
  EXPECT_TRUE(main.updatesEnabled());
  EXPECT_FALSE(Ui().SideWindowOpenFlag);
  EXPECT_EQ(ChannelBankSelection()[5].UseMsb, -1);
  EXPECT_EQ(ChannelBankSelection()[5].Msb, 12);
  EXPECT_EQ(ChannelBankSelection()[5].Lsb, 127);
  // The 1 set at the start has come back as -1, the value the window writes for a ticked box.
  EXPECT_EQ(ChannelBankSelection()[2].UseLsb, -1);
  EXPECT_TRUE(Channels().ChannelState[5].BankMsbFixed);
  EXPECT_EQ(ReadBytes(folder.Path("Bank.tbk")).size(), 2048u);
}

TEST_F(BankWTest, CancelDropsTheEditsAndAnExportAsksBeforeOverwriting) {
  BankW w;
  w.CheckMSB[1]->setChecked(true);
  // The name has no extension; the export adds .pbk.
  dialogs.chosen = folder.Path("mine");
  w.vbkExport_Click();
  EXPECT_EQ(ReadBytes(folder.Path("mine.pbk")).size(), 2048u);
  EXPECT_TRUE(box.calls.empty());  // a new file: no question
  EXPECT_EQ(ChannelBankSelection()[1].UseMsb, -1);  // the export stores the window's values
  w.CheckLSB[1]->setChecked(true);
  // With the file now present the export asks first, and the answer 2 declines. The tick just set
  // must then stay out of the table, as the path is empty before anything is stored.
  box.answer = 2;
  w.vbkExport_Click();
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"File already exists, overwrite the file?"});
  EXPECT_EQ(ChannelBankSelection()[1].UseLsb, 0);
  w.CmdAnnulla_Click();
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Bank.tbk")));
}

TEST_F(BankWTest, AnImportSaysOkOnlyWhenTheFileWasReadWhole) {
  ChannelBankSelection()[4] = {-1, 0, 9, 0};
  BankW w;
  // A file of full size, 16 * 128 = 2048 bytes, whose zeros must untick the box that channel 4
  // starts with.
  WriteBytes(folder.Path("in.pbk"), std::string(16 * 128, '\0'));
  dialogs.chosen = folder.Path("in.pbk");
  w.vbkimport_Click();
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"OK"});
  EXPECT_FALSE(w.CheckMSB[4]->isChecked());
  box.calls.clear();
  dialogs.chosen = folder.Path("missing.pbk");
  w.vbkimport_Click();
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"* - Invalid file"});
  dialogs.chosen = std::nullopt;
  w.vbkimport_Click();
  EXPECT_EQ(box.Texts().back(), "* - Invalid file");
}

TEST_F(BankWTest, TheWindowLooksAsItShould) {
  // One row with just the MSB in use and one with both, including the highest value, 127.
  ChannelBankSelection()[1] = {-1, 0, 8, 0};
  ChannelBankSelection()[10] = {-1, -1, 127, 3};
  BankW w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  std::string why;
  EXPECT_TRUE(MatchesReference(w.grab().toImage(), "sound/view/testdata/bank_w.png", &why)) << why;
}

}  // namespace
}  // namespace tb::testing
