/*
 * Calls the voice list editor's handlers and checks the shared sound tables, the text in the grid
 * and the MIDI bytes sent. Each test starts from the three sounds SetUp puts in family 1, the
 * family a new window shows. Rows count from 1 in the tables and from 0 in the grid.
 */
#include "sound/view/extra_sound_w.h"

#include <gtest/gtest.h>

#include <QTest>

#include "cmake/reference_image.h"
#include "sound/view/sound_window_test_fixture.h"
#include "testing/recording_dialog_box.h"

namespace tb::testing {
namespace {

class ExtraSoundWTest : public SoundWindowTest {
 protected:
  ExtraSoundWTest() : SoundWindowTest("extra_sound_w") {}
  void SetUp() override {
    SoundWindowTest::SetUp();
    // The fields are name, program, bank MSB and bank LSB, so B has program 1 and bank 2/3.
    auto& piano = SoundTables().ExtraSounds[1];
    piano[1] = {Fixed24("A"), 0, 1, 0};
    piano[2] = {Fixed24("B"), 1, 2, 3};
    piano[3] = {Fixed24("C"), 2, 3, 0};
  }
  // Types text into the cell (row 1.., column) and leaves it.
  void Type(ExtraSoundW& w, int row, int column, const QString& text) {
    w.MSFlexGridSounds->setCurrentCell(row - 1, column);
    w.BeginCellEdit();
    w.TextFlex->setText(text);
    // Escape ends the edit and keeps the text, as the checks after each call show.
    QTest::keyClick(w.TextFlex, Qt::Key_Escape);
  }
  QString Shown(ExtraSoundW& w, int row, int column) { return w.MSFlexGridSounds->item(row - 1, column)->text(); }
  RecordingDialogBox box;
};

TEST_F(ExtraSoundWTest, NumbersAreLimitedAndRoundedAsTheyAreTaken) {
  ExtraSoundW w;
  w.show();
  const ExtraSound& b = SoundTables().ExtraSounds[1][2];
  // With PCfrom1 the cell shows one more than the stored program: a typed 200 is limited to 128
  // and stored as 127.
  Settings().PCfrom1 = true;
  Type(w, 2, 1, "0");
  EXPECT_EQ(Shown(w, 2, 1), "1");
  EXPECT_EQ(b.Program, 0);
  Type(w, 2, 1, "200");
  EXPECT_EQ(Shown(w, 2, 1), "128");
  EXPECT_EQ(b.Program, 127);
  Settings().PCfrom1 = false;
  Type(w, 2, 1, "-5");
  EXPECT_EQ(b.Program, 0);
  Type(w, 2, 1, "200");
  EXPECT_EQ(Shown(w, 2, 1), "127");
  struct Case { const char* typed; int msb; };
  // Leading digits count, and text without any gives 0. Halves go to the even neighbour, so 12.5
  // becomes 12 but 13.5 becomes 14.
  for (const Case c : {Case{"12abc", 12}, Case{"12.5", 12}, Case{"13.5", 14}, Case{"abc", 0}}) {
    Type(w, 2, 2, c.typed);
    EXPECT_EQ(b.BankMsb, c.msb) << c.typed;
  }
  // An emptied name empties the entry, which keeps its numbers.
  Type(w, 3, 0, "");
  EXPECT_TRUE(SoundTables().ExtraSounds[1][3].Empty());
  EXPECT_EQ(SoundTables().ExtraSounds[1][3].BankMsb, 3);
  w.ShowFamily(1);
  EXPECT_EQ(Shown(w, 3, 1), "");
  Type(w, 4, 0, "New Pad");
  EXPECT_EQ(SoundTables().ExtraSounds[1][4].Name, Fixed24("New Pad"));
}

TEST_F(ExtraSoundWTest, InsertMovesTheRowsDownAndABlankIsNotCopied) {
  ExtraSoundW w;
  w.MSFlexGridSounds->setCurrentCell(0, 0);
  w.CmdInsert_Click();
  const auto& f = SoundTables().ExtraSounds[1];
  EXPECT_EQ(f[1].Name, Fixed24(""));
  EXPECT_FALSE(f[1].Empty());
  EXPECT_EQ(f[2].Name, Fixed24("A"));
  EXPECT_EQ(f[3].Name, Fixed24("B"));
  EXPECT_EQ(f[3].BankLsb, 3);
  // The current row is 1 again and now holds a blank. A and B move down to rows 3 and 4, but the
  // blank is not carried into row 2, so A stays there too.
  w.CmdInsert_Click();
  EXPECT_EQ(f[2].Name, Fixed24("A"));
  EXPECT_EQ(f[3].Name, Fixed24("A"));
  EXPECT_EQ(f[4].Name, Fixed24("B"));
  w.MSFlexGridSounds->setCurrentCell(3, 0);
  w.CmdCopy_Click();
  w.MSFlexGridSounds->setCurrentCell(9, 0);
  w.CmdPaste_Click();
  EXPECT_EQ(f[10].Name, Fixed24("B"));
  EXPECT_EQ(w.CurrentRow(), 1);  // every change shows the family again from its first row
  w.MSFlexGridSounds->setCurrentCell(9, 0);
  w.CmdErase_Click();
  EXPECT_TRUE(f[10].Empty());
}

TEST_F(ExtraSoundWTest, TheTestSoundsTheRowsBankAndProgramOnChannelOne) {
  ExtraSoundW w;
  w.MSFlexGridSounds->setCurrentCell(1, 0);
  w.TestNoteDown(100, 20);
  // Bank MSB, bank LSB and program go out before the note, so it sounds with B's patch. A press at
  // x 100, y 20 becomes note 62 at velocity 60.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"0:B0 00 02", "0:B0 20 03", "0:C0 01", "0:90 3E 3C"}));
  Clear();
  w.TestNoteUp();
  EXPECT_EQ(Sent(), std::vector<std::string>{"0:90 3E 00"});
  Clear();
  w.MSFlexGridSounds->setCurrentCell(20, 0);  // an empty row: only the note
  w.TestNoteDown(0, 0);
  EXPECT_EQ(Sent(), std::vector<std::string>{"0:90 28 1E"});
}

TEST_F(ExtraSoundWTest, OkSavesTheListAndCancelReadsItBack) {
  {
    // This window's OK leaves a file holding A, which the second window's Cancel reads back.
    ExtraSoundW w;
    w.CmdOk_Click();
  }
  ASSERT_TRUE(std::filesystem::exists(ExtraSoundsFilePath()));
  ExtraSoundW w;
  w.CommandSvuota_Click();
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"Delete all sounds?"});
  EXPECT_TRUE(SoundTables().ExtraSounds[1][1].Empty());
  w.CmdAnnulla_Click();
  EXPECT_EQ(SoundTables().ExtraSounds[1][1].Name, Fixed24("A"));
}

TEST_F(ExtraSoundWTest, TheWindowLooksAsItShould) {
  ExtraSoundW w;
  w.show();
  // The picture is compared only once the window is on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  std::string why;
  EXPECT_TRUE(MatchesReference(w.grab().toImage(), "sound/view/testdata/extra_sound_w.png", &why)) << why;
}

}  // namespace
}  // namespace tb::testing
