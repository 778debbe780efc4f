/*
 * Drives the media explorer with simulated clicks and keys and checks what reaches the grid, the
 * settings, the F10 list and the main window's hooks. A right click records the offered entries in
 * menuItems and answers with menuChoice, which stays set until the next assignment, so one choice
 * can serve several clicks. Each case is one long session: marks, current row and mode carry over
 * from step to step, and moving a step changes what the later ones see. Menu items are numbered
 * from 1, while menuItems is indexed from 0.
 */
#include "songs/view/media_explorer_ctl.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <filesystem>

#include "midi/midi_events.h"
#include "songdb/midi_fixtures.h"
#include "songs/booking_list.h"
#include "songs/view/media_explorer_test_fixture.h"
#include "testing/command_log.h"

namespace tb {
namespace {

namespace fs = std::filesystem;
using testing::MediaExplorer;

TEST_F(MediaExplorer, TheGridMenuNamesTheRowOrTheMarksAndRunsTheChoice) {
  // The two names have 16 and 15 characters, one on each side of the length at which captions are
  // cut. They are written before Open() so that the first listing holds them.
  tree.Write("Twelve_chars.mid", testing::Smf({testing::Lyrics() + testing::Note()}));
  tree.Write("Eleven_char.mid", testing::Smf({testing::Note()}));
  Open();
  w->SetCurrentRow(RowOf("Twelve_chars.mid"));
  // This note is what the subtitle item sends further down.
  w->Grid().SetText(w->CurrentRow(), 3, "capo 2");
  RightClickGrid();
  // The separator is counted, and hidden entries are still present.
  ASSERT_EQ(menuItems.size(), 18u);
  EXPECT_EQ(menuItems[0].caption, "Play :Twelve_chars...");
  EXPECT_EQ(menuItems[7].caption, "Play next:Next one");
  EXPECT_EQ(menuItems[12].caption, "Remove files from disk [Ctrl + CANC] : Twelve_chars...");
  EXPECT_FALSE(menuItems[4].visible);  // removal from the F10 list
  EXPECT_TRUE(menuItems[12].visible);
  EXPECT_TRUE(menuItems[2].enabled && menuItems[3].enabled);
  w->SetCurrentRow(RowOf("Eleven_char.mid"));
  RightClickGrid();
  EXPECT_EQ(menuItems[10].caption, "Info :Eleven_char.mid");

  // Marked rows stand in the captions of the items that act on them.
  w->Grid().SetMarked(RowOf("Alpha.mid"), true);
  w->Grid().SetMarked(RowOf("beta.KAR"), true);
  menuChoice = 17;  // Select all
  RightClickGrid();
  // Row 0 is the heading and is never marked, hence one less than Rows().
  EXPECT_EQ(w->Grid().CountMarkedRows(), w->Grid().Rows() - 1);
  menuChoice = 18;  // Reset selection
  RightClickGrid();
  EXPECT_EQ(w->Grid().CountMarkedRows(), 0);
  w->Grid().SetMarked(RowOf("Alpha.mid"), true);
  w->Grid().SetMarked(RowOf("beta.KAR"), true);
  menuChoice = 0;
  // After this button a plain click on a row adds to the marks: Gamma joins Alpha and beta, which
  // makes the three expected below. The model index is one less than the grid row because it
  // leaves out the heading.
  QTest::mouseClick(w->Actions().cmd_selONOFF, Qt::LeftButton);
  QTest::mouseClick(w->Flex_Media->viewport(), Qt::LeftButton, {},
                    w->Flex_Media->visualRect(w->Grid().index(RowOf("Gamma.Mp3") - 1, 1)).center());
  RightClickGrid();
  for (int item : {3, 5, 13, 14}) EXPECT_TRUE(menuItems[size_t(item - 1)].caption.ends_with(": Selected :3")) << item;

  // The information box reads the file's own tags.
  w->SetCurrentRow(RowOf("Twelve_chars.mid"));
  menuChoice = 11;
  RightClickGrid();
  ASSERT_EQ(box.calls.back().title, "INFO SONG");
  EXPECT_TRUE(LastMessage().starts_with("Filename :Twelve_chars.mid\r\nType :")) << LastMessage();
  EXPECT_NE(LastMessage().find("\r\nLyrics :Y\r\nTempo(midi)  :"), std::string::npos) << LastMessage();
  // Only the file goes; without a new listing its row stays, so the check meets a path that no
  // longer exists.
  fs::remove(tree.Path("Eleven_char.mid"));
  w->SetCurrentRow(RowOf("Eleven_char.mid"));
  RightClickGrid();
  EXPECT_EQ(LastMessage(), "Filename :Eleven_char.mid\r\nINVALID OR MISSING FILE!");

  menuChoice = 15;
  w->SetCurrentRow(RowOf("Twelve_chars.mid"));
  RightClickGrid();
  EXPECT_EQ(subtitles, std::vector<std::string>{"capo 2"});

  // Every row with a path goes into the F10 list, in grid order.
  menuChoice = 4;
  RightClickGrid();
  // The row of the file removed above is counted too: a path in the grid is enough.
  ASSERT_EQ(Booking().F10Count, w->Grid().Rows() - 1);
  EXPECT_EQ(Booking().F10List[0].FilePath, w->Grid().Text(1, 4));
  EXPECT_EQ(notices.front(), "Insert All songs in F10");
  EXPECT_TRUE(w->F10ListEdited());

  // In F10 list mode the menu offers removal from the list instead of from the disk.
  w->ButtonOpenF10_Click();
  menuChoice = 5;
  const int before = w->Grid().Rows();
  // With marks left, item 5 would take all the marked rows. Without them it takes the current row
  // alone, hence one row fewer.
  w->Grid().MarkAllRows(false);
  RightClickGrid();
  EXPECT_TRUE(menuItems[4].visible);
  EXPECT_FALSE(menuItems[12].visible);
  EXPECT_FALSE(menuItems[2].enabled || menuItems[3].enabled);
  EXPECT_EQ(w->Grid().Rows(), before - 1);
}

TEST_F(MediaExplorer, TheHeaderSortsByKindAndItsDoubleClickRestoresTheWidths) {
  Open();
  QWidget* header = w->Flex_Media->horizontalHeader()->viewport();
  QTest::mousePress(header, Qt::RightButton, {}, QPoint(5, 5));  // over column 0: sorts, then the menu
  EXPECT_EQ(menuItems.size(), 18u);
  std::vector<std::string> kinds;
  for (int r = 1; r < w->Grid().Rows(); ++r) kinds.push_back(w->Grid().Text(r, 0));
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end()));
  QTest::mousePress(header, Qt::LeftButton, {}, QPoint(5, 5));
  // First not below last, and the two different, shows the second press reversed the order; equal
  // kinds alone would satisfy the first check.
  EXPECT_GE(w->Grid().Text(1, 0), w->Grid().Text(w->Grid().Rows() - 1, 0));
  EXPECT_NE(w->Grid().Text(1, 0), w->Grid().Text(w->Grid().Rows() - 1, 0));

  w->Flex_Media->setColumnWidth(1, 90);
  // The point lies beyond column 0, so the presses of the double click don't sort.
  QTest::mouseDClick(header, Qt::LeftButton, {}, QPoint(100, 5));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(w->Flex_Media->columnWidth(c), (std::array{42, 280, 52, 220})[size_t(c)]);

  // Left twice in the titles hands the keys to the folder list, or to the list files.
  for (bool f10 : {false, true}) {
    if (f10) w->ButtonOpenF10_Click();
    // Each pass uses exactly two Lefts, which leaves the flag as it was, so the F10 pass again
    // needs both.
    w->Flex_Media->setCurrentIndex(w->Grid().index(0, 1));
    w->Flex_Media->setFocus();
    QTest::keyClick(w->Flex_Media, Qt::Key_Left);
    EXPECT_EQ(w->focusWidget(), w->Flex_Media);
    EXPECT_EQ(w->Flex_Media->currentIndex().column(), 1);
    QTest::keyClick(w->Flex_Media, Qt::Key_Left);
    EXPECT_EQ(w->focusWidget(), f10 ? static_cast<QWidget*>(w->F10Files().FileF10) : w->Folders().Dir1);
  }
}

TEST_F(MediaExplorer, TheSearchBoxNamesItsScanAndTheModeButtonsKeepOneOn) {
  Open();
  w->SearchBar().titoloRic->setText("love");
  EXPECT_EQ(w->SearchBar().Check_ScanSubDir->text(), "SEARCH in subfolders");
  w->SearchBar().titoloRic->clear();
  EXPECT_EQ(w->SearchBar().Check_ScanSubDir->text(), "Scan Subfolders");
  // This click switches the second button off, leaving the file button as the only one on; the
  // next click would switch that off as well.
  QTest::mouseClick(w->SearchBar().ButtonSearchMode[1], Qt::LeftButton);
  EXPECT_TRUE(Settings().mdsfile);
  EXPECT_FALSE(Settings().mdsdir);
  QTest::mouseClick(w->SearchBar().ButtonSearchMode[0], Qt::LeftButton);  // both off: the file button comes back
  EXPECT_TRUE(w->SearchBar().ButtonSearchMode[0]->isChecked());
  EXPECT_TRUE(Settings().mdsfile);
  EXPECT_FALSE(Settings().mdsdir);

  // Backspace in the grid starts a search with the old words selected; Esc goes back.
  w->SearchBar().titoloRic->setText("old words");
  w->Flex_Media->setFocus();
  QTest::keyClick(w->Flex_Media, Qt::Key_Backspace);
  EXPECT_EQ(w->focusWidget(), w->SearchBar().titoloRic);
  EXPECT_EQ(w->SearchBar().titoloRic->selectedText(), "old words");
  QTest::keyClick(w->SearchBar().titoloRic, Qt::Key_Escape);
  EXPECT_EQ(w->focusWidget(), w->Flex_Media);

  // Ctrl with K, Y or Q reaches the main window's monitor, crossfade and fade.
  struct Door : testing::CommandLog {
    // Holds the fixture's list by reference. The monitor hook, which is no command, writes to the
    // same list, so the final check covers the order of all three keys.
    explicit Door(std::vector<std::string>& heard) : heard_(heard) {}
    void Run(const Command& c) override { heard_.push_back(c.name == CommandName::Mix ? "crossfade" : "fade"); }
    std::vector<std::string>& heard_;
  } door(commands);
  for (Qt::Key key : {Qt::Key_K, Qt::Key_Y, Qt::Key_Q}) QTest::keyClick(w->Flex_Media, key, Qt::ControlModifier);
  EXPECT_EQ(commands, (std::vector<std::string>{"monitor", "crossfade", "fade"}));
}

}  // namespace
}  // namespace tb
