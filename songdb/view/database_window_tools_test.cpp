/*
 * Drives the database window's tools through their buttons, combos and keys, then checks the
 * widgets, the messages raised and the rows stored in the database file. The fixture supplies the
 * window `w`, a message box `box` that records its calls, and a file chooser `window` with a
 * preset answer. Answers are set before the click that needs them, because the operation runs
 * inside that click. Later steps in a test build on rows changed by earlier ones, so their order
 * matters.
 */
#include "songdb/view/database_list_frames.h"
#include "songdb/view/database_record_tools.h"
#include "songdb/view/database_side_panel.h"
#include "songdb/view/database_window.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <string>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "songdb/midi_fixtures.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/view/data_base_f.h"
#include "songdb/view/database_window_test_fixture.h"
#include "songdb/view/form_duplicati.h"

namespace tb {
namespace {

using namespace dbw;

using testing::DatabaseWindowView;
using testing::Sqlite3;

// Finds a tool window that the tested code opened by itself and gave no handle to. dynamic_cast is
// used because qobject_cast needs Q_OBJECT, which FormDuplicati doesn't declare. A closed window
// can stay in Qt's list until it is deleted, hence the visibility check; null means none is shown.
template <typename W>
W* ShownTopLevel() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* found = dynamic_cast<W*>(top); found && found->isVisible()) return found;
  }
  return nullptr;
}

// The move and copy frames show the lists' counts as they were when the frame opened and
// refuse the booking list.
TEST_F(DatabaseWindowView, MoveAndCopyFramesCarryTheChosenSongsIntoAnotherList) {
  w->ListFrames().Framespostainlista();
  ASSERT_TRUE(w->ListFrames().FrameLISTA->isVisible());
  EXPECT_FALSE(w->DataGrid->isEnabled());
  EXPECT_EQ(w->ListFrames().LabelListTotSongs[1]->text(), "2 songs");
  ExpectPicture(w->ListFrames().FrameLISTA, "move_frame");
  // The frame's combo counts from zero while lists count from one: index 9 is list F10, the
  // booking list, and index 6 below is SongList 7.
  w->ListFrames().ListCombo2->setListIndex(9);
  w->ListFrames().CMDSpostaOK->PerformClick();
  EXPECT_EQ(box.calls.back().text, "List F10 is reserved. \r\n Choose another list");
  EXPECT_TRUE(w->ListFrames().FrameLISTA->isVisible());
  w->ListFrames().ListCombo2->setListIndex(6);
  // The selection is a string of record IDs, with a comma after the last one too.
  w->State().SelectionList = "1,3,";
  w->ListFrames().CMDSpostaOK->PerformClick();
  EXPECT_FALSE(w->ListFrames().FrameLISTA->isVisible());
  EXPECT_TRUE(w->DataGrid->isEnabled());
  const std::string db = GetDatabasePath(true);
  // The inner SELECT puts the rows in order before they are joined; group_concat alone promises no
  // order. Reading the file back shows what was stored, not just what the grid displays.
  EXPECT_EQ(Sqlite3(db, "SELECT group_concat(ID) FROM (SELECT ID FROM Songs WHERE SongList = 7 ORDER BY ID)"), "1,3");

  w->ListFrames().F_Copiainlista();
  w->ListFrames().ListCombo3->setListIndex(6);
  // Records 1 and 3 were moved into list 7 above, so the copy frame, opened afterwards, counts 2
  // there.
  EXPECT_EQ(w->ListFrames().LabelListTotSongs[0]->text(), "2 songs");
  ExpectPicture(w->ListFrames().FrameCopyList, "copy_frame");
  w->State().SelectionList = "2,";
  w->ListFrames().Command4->PerformClick();  // the duplicate's question answered yes
  // The copy is a new record: IDs 1 to 5 are taken, so record 2 arrives in list 7 as 6.
  EXPECT_EQ(Sqlite3(db, "SELECT group_concat(ID) FROM (SELECT ID FROM Songs WHERE SongList = 7 ORDER BY ID)"), "1,3,6");
  EXPECT_EQ(Sqlite3(db, "SELECT SongList FROM Songs WHERE ID = 2"), "1") << "the source stays in its list";
}

// For one record the replace frame offers the file chooser and replaces the whole path; for a
// selection it hides the chooser.
TEST_F(DatabaseWindowView, ReplaceFrameRewritesTheChosenFilePaths) {
  Current(1, kColTitle);
  w->ListFrames().CmdReplacePerc_Click();
  ASSERT_TRUE(w->ListFrames().FrameReplacePerc->isVisible());
  EXPECT_EQ(w->ListFrames().TextOld->text(), "/s/my way.mid");
  EXPECT_FALSE(w->ListFrames().ButtonBrowse->isHidden());
  ExpectPicture(w->ListFrames().FrameReplacePerc, "replace_frame");
  window.openAnswer = "/t/new way.mid";
  w->ListFrames().ButtonBrowse->PerformClick();
  // The chooser opens at the path being replaced, and its answer lands in the new-path box.
  EXPECT_EQ(window.calls.back(), "open /s/my way.mid");
  EXPECT_EQ(w->ListFrames().TextNewP->text(), "/t/new way.mid");
  w->ListFrames().CommandReplaceOK->PerformClick();
  EXPECT_FALSE(w->ListFrames().FrameReplacePerc->isVisible());
  const std::string db = GetDatabasePath(true);
  EXPECT_EQ(Sqlite3(db, "SELECT File FROM Songs WHERE ID = 1"), "/t/new way.mid");

  w->State().SelectionList = "2,3,";
  w->ListFrames().CmdReplacePerc_Click();
  EXPECT_TRUE(w->ListFrames().ButtonBrowse->isHidden());
  // The search text matches whatever its case: "/S/" finds "/s/" in records 2 and 3. Record 4 also
  // holds "/s/" but isn't selected, so its path must stay.
  w->ListFrames().TextOld->setText("/S/");
  w->ListFrames().TextNewP->setText("/songs/");
  w->ListFrames().CommandReplaceOK->PerformClick();
  EXPECT_EQ(Sqlite3(db, "SELECT group_concat(File, ';') FROM (SELECT File FROM Songs ORDER BY ID)"),
            "/t/new way.mid;/songs/summer.mp3;/songs/blue.kar;/s/love.tmt;https://youtu.be/abc");
}

// The orphan frame lists the shown records whose file is gone, counts them over the rows it
// looked at, and closes after Remove all whatever the answer.
TEST_F(DatabaseWindowView, OrphanFrameChecksTheShownRecordsAndClosesAfterRemoveAll) {
  const std::string here = explorer.Write("here.mid", testing::Smf({testing::Note()}));
  // Record 2 gets a file that exists. Of the five records, that one and the web address of record
  // 5 don't count as missing, which leaves 1, 3 and 4: "3 / 5".
  Open()->Execute("UPDATE Songs SET File = ?1 WHERE ID = 2", {dao::Value(here)});
  // The check works on the records shown, so the grid must take in the changed path first.
  w->RefreshList();
  w->Records().CommandOrph_Click();
  // QPointer turns null if the window deletes itself on closing, so the last visibility check
  // holds whether the window is hidden or gone.
  QPointer<DataBaseF> tools = ShownTopLevel<DataBaseF>();
  ASSERT_TRUE(tools);
  EXPECT_FALSE(tools->FrameImport->isVisible());
  EXPECT_EQ(tools->Label5->text(), "0 / 5");
  tools->ComErase->PerformClick();
  EXPECT_TRUE(tools->isVisible()) << "nothing checked yet: nothing to remove";
  tools->CMDChekOrph->PerformClick();
  EXPECT_EQ(box.calls.back().text, "3  Missing files found");
  EXPECT_EQ(tools->Label5->text(), "3 / 5");
  ASSERT_EQ(tools->ListOrph->count(), 3);
  EXPECT_EQ(tools->ListOrph->item(0)->text(), "/s/my way.mid");
  ExpectPicture(tools, "orphan_frame");
  // Here 2 means no: the window closes but all five records stay.
  box.answer = 2;
  tools->ComErase->PerformClick();
  EXPECT_EQ(box.calls.back().text, "Are you sure you want to delete the selected songs from the database?");
  EXPECT_FALSE(tools && tools->isVisible());
  EXPECT_EQ(Sqlite3(GetDatabasePath(true), "SELECT count(*) FROM Songs"), "5");
}

// The finder refuses the booking list, says when nothing repeats and offers its operations
// once something does.
TEST_F(DatabaseWindowView, DuplicateFinderShowsTheRepeatsInTheGrid) {
  w->Records().CmdDuplicati_Click();
  QPointer<FormDuplicati> finder = ShownTopLevel<FormDuplicati>();
  ASSERT_TRUE(finder);
  // Entry 0 stands for the whole database, followed by 40 lists. In this combo the index therefore
  // equals the list number, and F10 is index 10, not 9 as in the move frame.
  EXPECT_EQ(finder->cmbFilterList->ListCount(), 41);
  finder->ButtonCheck->PerformClick();
  EXPECT_EQ(box.calls.back().text, "0 Duplicates founds!");
  EXPECT_FALSE(finder->FrameOperazioni->isVisible());
  finder->cmbFilterList->setListIndex(10);
  finder->ButtonCheck->PerformClick();
  EXPECT_EQ(box.calls.back().text, "List F10 is reserved. \r\n Choose another list");

  // The path differs from record 3's "/s/blue.kar" only in case, and the two must still count as
  // repeats. The total shown is 2 because it counts both records, not just the surplus one.
  Open()->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type) VALUES (6, 3, 'Blue copy', '/S/Blue.KAR', 'KAR')");
  // Both filters are moved off their first entry so that the check can be seen to set them back.
  w->SidePanel().cmbFilterList->setListIndex(2);
  w->SidePanel().CmbFilterType->setListIndex(3);
  finder->cmbFilterList->setListIndex(0);
  // click() is needed here because setChecked() wouldn't emit the clicked signal that the form
  // listens to.
  finder->OptionOrder[3]->click();
  finder->ButtonCheck->PerformClick();
  EXPECT_EQ(finder->LabelTotDuplicati->text(), "2");
  ASSERT_TRUE(finder->FrameOperazioni->isVisible());
  EXPECT_EQ(w->Grid().Model().TextMatrix(1, kColId), "6") << "the highest list first";
  EXPECT_EQ(w->SidePanel().cmbFilterList->ListIndex(), 0) << "the window's filters show what the check left";
  EXPECT_EQ(w->SidePanel().CmbFilterType->ListIndex(), 0);
  ExpectPicture(finder, "duplicate_finder");
  finder->OptionField[1]->click();
  EXPECT_FALSE(finder->FrameOperazioni->isVisible()) << "another field needs another check";
  finder->CmdClose->PerformClick();
  EXPECT_FALSE(finder && finder->isVisible());
}

// A read playlist waits for the copy frame's list; Esc closes the frame, gives the grid back
// and drops the playlist.
TEST_F(DatabaseWindowView, APendingPlaylistGoesIntoTheCopyFramesListAndEscDropsIt) {
  const std::string song = explorer.Write("a.mid", testing::Smf({testing::Tempo(600000) + testing::Note()}));
  // One entry points to a real file and one to a missing file, one quoted and one not. Both are
  // counted on reading; only "Played" is imported, and the other path turns up in the closing
  // message.
  const std::string list = explorer.Write(
      "list.vpl", "player\r\nversion\r\n\"Played\";\"" + song + "\";3;0;0;1;0;100\r\nGone;/none/b.mid;4;0;0;1;0;100\r\n");
  window.openAnswer = list;
  w->ListFrames().ImportVpl();
  EXPECT_EQ(box.calls.back().text, "Total number of files in the .vpl list (karaoke player): 2");
  ASSERT_TRUE(w->ListFrames().FrameCopyList->isVisible());
  EXPECT_FALSE(w->DataGrid->isEnabled());
  // focusWidget() is null when no window of the application is active; the key then goes to the
  // main window.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
  EXPECT_FALSE(w->ListFrames().FrameCopyList->isVisible());
  EXPECT_TRUE(w->DataGrid->isEnabled());
  EXPECT_FALSE(w->ListFrames().PlaylistImportPending);

  // The chooser's answer is still set, so the same playlist is read again after Esc dropped it.
  w->ListFrames().ImportVpl();
  w->ListFrames().ListCombo3->setListIndex(9);
  w->ListFrames().Command4->PerformClick();
  EXPECT_TRUE(w->ListFrames().PlaylistImportPending) << "the booking list refused, the playlist still waits";
  w->ListFrames().ListCombo3->setListIndex(6);
  w->ListFrames().Command4->PerformClick();
  EXPECT_FALSE(w->ListFrames().PlaylistImportPending);
  const std::string db = GetDatabasePath(true);
  EXPECT_EQ(Sqlite3(db, "SELECT group_concat(Title) FROM Songs WHERE SongList = 7"), "Played");
  const auto texts = box.Texts();
  // Stops the test before size() - 2 could wrap around on a shorter list.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "Import of 1 songs in List 7");
  EXPECT_NE(texts.back().find("/none/b.mid"), std::string::npos);

  // Esc closes the move and replace frames as their cancel buttons do.
  w->ListFrames().Framespostainlista();
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
  EXPECT_FALSE(w->ListFrames().FrameLISTA->isVisible());
  EXPECT_TRUE(w->DataGrid->isEnabled());
}

}  // namespace
}  // namespace tb
