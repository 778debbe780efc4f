/*
 * Drives the database window through its controls, keys and mouse events on the fixture's five
 * songs, and checks the grid, the shared options and some reference pictures. `Rows()` is one more
 * than the records shown, so all five songs give 6. Handlers that open a modal window block their
 * caller, so the tests queue a timer beforehand that finishes the window from inside its event
 * loop. Where a test replaces `MenuCommand` or `ShowDatabaseMenu`, the window's request is
 * recorded for checking.
 */
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_search_frame.h"
#include "songdb/view/database_side_panel.h"
#include "songdb/view/database_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/folder_scans.h"
#include "core/http_requests.h"
#include "core/ui_state.h"
#include "songdb/chosen_files_import.h"
#include "songdb/database_window_options.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/view/data_base_f.h"
#include "songdb/view/database_window_test_fixture.h"
#include "songdb/view/db_setup_window.h"
#include "songdb/view/import_explorer_panel.h"
#include "songdb/view/song_list_check_list.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

using namespace dbw;

using testing::DatabaseWindowView;
using testing::Sqlite3;

TEST_F(DatabaseWindowView, OpensOnEverySongInItsThreeDisplayModes) {
  EXPECT_EQ(w->Grid().Model().Rows(), 6);
  EXPECT_EQ(w->InfoAndWait().LabeldbTOTAL->text(), "Total  : 5");
  // One entry for each of the names 0 to 40 that the fixture fills in.
  EXPECT_EQ(w->SidePanel().cmbFilterList->ListCount(), 41);
  EXPECT_EQ(w->SidePanel().CmbFilterType->ListCount(), 30);
  EXPECT_EQ(w->SidePanel().ComboVisual->TextLabel->text(), "<select>");
  // Nothing is chosen at first, so even mode 0 in the loop below is a real change of entry.
  EXPECT_EQ(w->SidePanel().ComboVisual->ListIndex(), -1);
  const char* names[] = {"window_full_view", "window_essential", "window_ultra_compact"};
  for (int mode = 0; mode < 3; ++mode) {
    w->SidePanel().ComboVisual->setListIndex(mode);
    EXPECT_EQ(w->DataGrid->isColumnHidden(kColFile), mode != 0);
    ExpectPicture(w.get(), names[mode]);
  }
}

// Every button of the side panel, and the search condition's frame, lies wholly inside the
// panel beside the narrow explorer, none over another, in a 1024 and an 1100 pixel window.
TEST_F(DatabaseWindowView, EverySidePanelButtonShowsWhole) {
  std::vector<std::pair<std::string, QWidget*>> parts{{"the filter frame", w->Search().FrameFilter}};
  // Direct children only, because a widget's geometry is relative to its parent: that of a deeper
  // button could not be compared with the panel's own rectangle.
  for (KawButton* b : w->SidePanel().findChildren<KawButton*>(Qt::FindDirectChildrenOnly))
    parts.emplace_back(b->Caption().toStdString(), b);
  // Guards against an empty pass: if the search found no buttons, the loops below would have
  // almost nothing to check.
  ASSERT_GE(parts.size(), 23u);
  for (const int width : {1024, 1100}) {
    w->resize(width, 520);
    // The layout must have followed the resize before positions are read. `QRect::right()` is x +
    // width - 1, so a panel that starts at 235 in a 1024 pixel window is 789 wide and ends at
    // 1023.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->SidePanel().geometry().right() == width - 1; })) << width;
    const QRect panel = w->SidePanel().rect();
    for (size_t i = 0; i < parts.size(); ++i) {
      const QRect r = parts[i].second->geometry();
      EXPECT_TRUE(panel.contains(r)) << parts[i].first << " at " << r.x() << " to " << r.right() << " in " << width;
      // Compares with the earlier parts only, so each pair is checked once and no part against
      // itself.
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(r.intersects(parts[j].second->geometry())) << parts[i].first << " over " << parts[j].first;
    }
  }
}

TEST_F(DatabaseWindowView, FiltersAndSearchFromTheSidePanel) {
  // A value that neither choice below would set, so both a kept and a changed target show.
  RememberedImportChoices().ImportTargetList = 7;
  w->SidePanel().cmbFilterList->setListIndex(10);
  EXPECT_EQ(RememberedImportChoices().ImportTargetList, 7);  // list 10 is no import target
  w->SidePanel().cmbFilterList->setListIndex(2);
  // Songs 3 and 4 are in list 2, which makes 3 rows; the type filter then adds to the list filter
  // and leaves only the KAR song.
  EXPECT_EQ(w->Grid().Model().Rows(), 3);
  EXPECT_EQ(RememberedImportChoices().ImportTargetList, 2);
  w->SidePanel().CmbFilterType->setListIndex(3);  // MIDI sequences of list 2
  EXPECT_EQ(w->Grid().Model().Rows(), 2);
  // "Summer love" is in list 1 and "Love train" in list 2. The 3 rows therefore show that the list
  // filter was dropped and that case doesn't matter.
  w->Search().titoloRic->setText("love");
  w->Search().CmdSearchFilter_Click();  // both filters back to entry 0
  EXPECT_EQ(w->Grid().Model().Rows(), 3);
  EXPECT_TRUE(w->Search().FrameFilter->isVisible());
  EXPECT_EQ(w->Search().Label14_4->text(), "TITLE = love");
  ExpectPicture(w.get(), "window_search");
  w->Search().ButtonRemoveFilter->PerformClick();
  EXPECT_FALSE(w->Search().FrameFilter->isVisible());
  EXPECT_EQ(w->Grid().Model().Rows(), 6);

  // Several lists through the check list.
  QTimer::singleShot(0, [] {
    // Runs inside the check list's event loop, since the click below doesn't return until that
    // window closes. The visibility test skips check lists that exist but are not on screen.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* list = qobject_cast<SlistFilterWindow*>(top); list && list->isVisible()) {
        list->SetCheckedListNumbers("2,3");
        list->CMDOK->click();
      }
    }
  });
  w->SidePanel().buttonFilterList->PerformClick();
  // List 0 is added to whatever is checked, so "2,3" comes back as "0,2,3". Songs 3, 4 and 5
  // match, which gives 4 rows.
  EXPECT_EQ(w->State().ListFilterSet, "0,2,3");
  EXPECT_EQ(w->Grid().Model().Rows(), 4);
  EXPECT_EQ(w->SidePanel().cmbFilterList->TextLabel->text(), "<filtered>");
}

TEST_F(DatabaseWindowView, SetupWindowAndCheckListPictures) {
  std::vector<std::string> commands;
  w->MenuCommand = [&](const char* item) { commands.emplace_back(item); };
  // With the monitor marked as open, opening the setup window has to ask for the monitor's menu
  // command first; the recorder above catches it.
  Ui().KarMonitorOpen = true;
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* setup = qobject_cast<DBSetupW*>(top); setup && setup->isVisible()) setup->reject();
    }
  });
  w->SidePanel().CmdSetup_Click();
  EXPECT_EQ(commands, std::vector<std::string>{"KaraMon"});  // the monitor closed first
  {
    // The block ends the setup window's life before the check list is made and pictured.
    DBSetupW setup(*w);
    setup.show();
    ExpectPicture(&setup, "setup_window");
    setup.ColourPreset(1);
    // The boxes start at grid column 1, hence the index one lower than the column. The grid
    // follows the click at once, while the stored options are read after `cmdOK_Click`.
    setup.CheckFields[kColFile - 1]->click();  // hidden at once
    EXPECT_EQ(w->Grid().Model().ColWidth(kColFile), 0);
    setup.cmdOK_Click();
    EXPECT_EQ(DbWindowOptions().GridBackColor, 0xFFFFFF);
    EXPECT_EQ(DbWindowOptions().AlternateRowColor, 0xE0E0E0);
    EXPECT_EQ(DbWindowOptions().ColumnWidths[kColFile], 0);
  }
  SlistFilterWindow list(w.get(), SongLists().SongListNames);
  list.FillSongListCheckList();
  list.SetCheckedListNumbers("1,5,12");
  // Item n - 1 shows list n, so item 10 is list 11. List 10, at item 9, shows a fixed text in
  // place of its name.
  EXPECT_EQ(list.List1->item(10)->text(), "s+F1 - 11 : List 11");
  EXPECT_EQ(list.List1->item(9)->text(), "10 (res)");
  EXPECT_EQ(list.GetCheckedListNumbers(), "0,1,5,12");
  list.show();
  ExpectPicture(&list, "check_list");
  // `NoUpdate` moves the current row without touching the selection, so the test can see that
  // Ctrl+A selects all 40 rows and leaves the current one at 3.
  list.List1->setCurrentRow(3, QItemSelectionModel::NoUpdate);
  QTest::keyClick(list.List1, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(list.List1->selectedItems().size(), 40);
  EXPECT_EQ(list.List1->currentRow(), 3);
  QTest::keyClick(list.List1, Qt::Key_N, Qt::ControlModifier);
  // With nothing selected the result is still "0", not an empty string.
  EXPECT_EQ(list.GetCheckedListNumbers(), "0");
}

TEST_F(DatabaseWindowView, WindowKeysWorkWhicheverControlHasTheFocus) {
  w->DataGrid->setFocus();
  QTest::keyClick(w->DataGrid, Qt::Key_F3);
  EXPECT_TRUE(w->Search().FrameSearch->isVisible());
  // It opens over the grid, clear of the explorer beside it.
  const QRect search = w->Search().FrameSearch->geometry();
  EXPECT_GT(search.x(), w->DataGrid->x());
  EXPECT_FALSE(search.intersects(w->Frame1->geometry()));
  // Sent to the search box, not to the grid: the window has to see the key whichever child has the
  // focus.
  QTest::keyClick(w->Search().titoloRic, Qt::Key_Escape);
  EXPECT_FALSE(w->Search().FrameSearch->isVisible());
  w->DataGrid->setFocus();
  for (int i = 0; i < 2; ++i) {  // Ctrl twice; Qt counts the key's own modifier as held
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(w->DataGrid, &ctrl);
  }
  EXPECT_TRUE(w->SidePanel().LabelItemSelections->isVisible());
  QTest::mouseClick(w->SidePanel().LabelItemSelections, Qt::LeftButton);  // a click on the label ends it
  EXPECT_FALSE(w->SidePanel().LabelItemSelections->isVisible());
  EXPECT_FALSE(w->State().ItemSelectMode);
  // The click on the label ended item selection, so the double Ctrl is needed again before Ctrl+A
  // can be tried in that mode.
  for (int i = 0; i < 2; ++i) {
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(w->DataGrid, &ctrl);
  }
  EXPECT_TRUE(w->SidePanel().LabelItemSelections->isVisible());
  QTest::keyClick(w->DataGrid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(w->State().WholeGridSelected);
  QTest::keyClick(w->DataGrid, Qt::Key_Right);  // any other key ends item selection
  EXPECT_FALSE(w->SidePanel().LabelItemSelections->isVisible());
  std::vector<std::string> commands;
  w->MenuCommand = [&](const char* item) { commands.emplace_back(item); };
  // Both keys are sent to the grid but come out as menu commands of the window, in the order they
  // were pressed.
  QTest::keyClick(w->DataGrid, Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(w->DataGrid, Qt::Key_C, Qt::ShiftModifier);
  EXPECT_EQ(commands, (std::vector<std::string>{"KaraMon", "PopChdBarMon"}));
  EXPECT_FALSE(w->SidePanel().LabelItemSelections->isVisible());
  // Comes last because it hides the window, and no key could be tried on it afterwards.
  QTest::keyClick(w->DataGrid, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(w->isVisible());
}

// The explorer widens over the grid and narrows back beside it; the splitter's drop lays the
// window out at its new place.
TEST_F(DatabaseWindowView, ExplorerPanelWidensAndTheSplitterPlacesTheGrid) {
  ImportExplorerPanel* panel = w->Frame1;
  EXPECT_EQ(panel->width(), 231);
  // The explorer's 231 pixels plus the 4 of the splitter.
  EXPECT_EQ(w->DataGrid->x(), 235);
  panel->CmdexpRid->PerformClick();
  EXPECT_TRUE(panel->ExplorerWide);
  EXPECT_EQ(panel->width(), w->width());
  EXPECT_EQ(panel->CmdexpRid->Caption(), "<<< Reduce");
  const QPoint middle = w->DataGrid->geometry().center();
  // `childAt` returns the topmost widget at that point, which may be the panel itself or something
  // inside it; either proves that the grid is covered there.
  EXPECT_TRUE(panel->isAncestorOf(w->childAt(middle)) || w->childAt(middle) == panel) << "the panel covers the grid";
  panel->CmdexpRid->PerformClick();
  EXPECT_FALSE(panel->ExplorerWide);
  EXPECT_EQ(panel->width(), 231);
  EXPECT_EQ(panel->File1->width(), 225);
  EXPECT_EQ(panel->CmdexpRid->Caption(), "Enlarge >>>");
  EXPECT_EQ(w->DataGrid->x(), 235);
  EXPECT_EQ(panel->height(), w->height()) << "the lists reach down the window";

  // Dragged to 300 pixels (4500 twips, past the narrow width) and dropped.
  auto mouse = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
    // Tests give x in window coordinates, but the event needs the splitter's own, and these change
    // as the splitter moves. They are therefore worked out anew for each event.
    const QPoint at = w->PictureExplorerScroll->mapFrom(w.get(), QPoint(x, 100));
    QMouseEvent e(type, at, w->PictureExplorerScroll->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w->PictureExplorerScroll, &e);
  };
  mouse(QEvent::MouseButtonPress, 233, Qt::LeftButton);
  mouse(QEvent::MouseMove, 300, Qt::LeftButton);
  EXPECT_EQ(w->DataGrid->x(), 235) << "nothing but the splitter moves during the drag";
  // The release applies the width. At 15 twips to the pixel, 300 pixels are 4500 twips, above the
  // 3466 from which the panel counts as wide; the usual 231 pixels are 3465, just below. Events
  // sent this way don't change Qt's record of held buttons, so the layout isn't put off as in a
  // real drag of the window's edge.
  mouse(QEvent::MouseButtonRelease, 300, Qt::NoButton);
  EXPECT_EQ(panel->width(), 300);
  EXPECT_EQ(w->DataGrid->x(), 304);
  EXPECT_TRUE(panel->ExplorerWide);
  EXPECT_EQ(panel->CmdexpRid->Caption(), "<<< Reduce");
  // Positions within 150 pixels of the right edge are ignored, so the earlier 4500 twips stay and
  // the release lays out 300 pixels again.
  mouse(QEvent::MouseMove, w->width() - 100, Qt::LeftButton);  // too near the right edge: refused
  mouse(QEvent::MouseButtonRelease, w->width() - 100, Qt::NoButton);
  EXPECT_EQ(panel->width(), 300);
}

TEST_F(DatabaseWindowView, ImportPopUpCtrlIAndTheMinimiseLabel) {
  ASSERT_EQ(w->SidePanel().PopImport->actions().size(), 2);
  EXPECT_EQ(w->SidePanel().PopNormalImport->text(), "Import songs");
  EXPECT_EQ(w->SidePanel().PoplImportMultitrack->text(), "Import song 'AUDIO MULTITRACK'");
  EXPECT_EQ(w->SidePanel().ADD->toolTip(), "Import songs");
  w->SidePanel().PopNormalImport->trigger();
  DataBaseF* import = nullptr;
  // The import window is a top-level one of its own, so it is looked up among the application's
  // windows by type and visibility.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* found = dynamic_cast<DataBaseF*>(top); found && found->isVisible()) import = found;
  }
  ASSERT_TRUE(import);
  EXPECT_TRUE(import->ADD->isVisibleTo(import)) << "the user chooses the files";
  import->close();

  // Ctrl+I hands the explorer's selection over: none is chosen.
  box.calls.clear();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  // Key events need a receiver even when no control holds the focus; the window itself is then
  // used.
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
  QTest::keyClick(focus, Qt::Key_I, Qt::ControlModifier);
  // Looks through all the messages, so another box shown before or after this one does no harm.
  EXPECT_TRUE(std::any_of(box.calls.begin(), box.calls.end(),
                          [](const auto& call) { return call.text == "Select at least one song."; }));

  QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w->InfoAndWait().Label13, &click);
  // The window state is a set of flags, so the bit is tested instead of comparing the whole value.
  EXPECT_TRUE(w->windowState() & Qt::WindowMinimized);
}

TEST_F(DatabaseWindowView, TheDatabaseLabelOpensTheDatabaseMenuUnderItself) {
  std::vector<QPoint> shown;
  w->ShowDatabaseMenu = [&](QPoint at) { shown.push_back(at); };
  EXPECT_EQ(w->SidePanel().LabelDatabase->text(), "Database - Menu");
  QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w->SidePanel().LabelDatabase, &click);
  ASSERT_EQ(shown.size(), 1u);
  // The label's lower left corner in screen coordinates: x 0, y its full height.
  EXPECT_EQ(shown[0], w->SidePanel().LabelDatabase->mapToGlobal(QPoint(0, w->SidePanel().LabelDatabase->height())));
}

TEST_F(DatabaseWindowView, SqlBoxAsksBeforeAChangeAndKeepsACopy) {
  const std::string db = Working();
  // The SELECT decides how the text is handled: songs 4 and 5 are shown, giving 3 rows, and the
  // DELETE after it has no effect, as the count of 5 proves.
  w->RunSqlBox("SELECT ID FROM Songs WHERE ID > 3; DELETE FROM Songs");
  EXPECT_EQ(w->Grid().Model().Rows(), 3);  // a query shows its records, read-only
  EXPECT_EQ(Sqlite3(db, "SELECT count(*) FROM Songs"), "5");
  box.answer = 2;
  w->RunSqlBox("UPDATE Songs SET Title = 'x'");
  EXPECT_EQ(box.calls.back().title, "Warning!");
  // `hex` compares the bytes of the title, whatever its storage type or collation.
  EXPECT_EQ(Sqlite3(db, "SELECT count(*) FROM Songs WHERE hex(Title) = hex('x')"), "0");
  box.answer = 1;
  w->RunSqlBox("UPDATE Songs SET Title = 'x' WHERE ID = 2");
  EXPECT_EQ(Sqlite3(db, "SELECT Title FROM Songs WHERE ID = 2"), "x");
  // The copy beside the database still has the title from before the accepted change.
  EXPECT_EQ(Sqlite3(db + ".before-sql", "SELECT Title FROM Songs WHERE ID = 2"), "Summer love");
  w->RunSqlBox("DELETE FROM Nowhere");
  EXPECT_EQ(box.calls.back().text, "Cannot find the input table or query 'Nowhere'. 3078");  // description, number
}

TEST_F(DatabaseWindowView, OnlyTheStopButtonStopsTransfers) {
  StopRequested = false;
  w->RefreshList("");
  // Refilling and sorting the grid are tried first, because neither may raise the flag that ends
  // transfers.
  std::string first = "Title", second, direction = " Desc";
  w->Grid().ordinaDB(first, second, direction);
  EXPECT_FALSE(StopRequested);
  // Any number but 0 will do; the button must set it back to 0 as well as raise all three flags.
  ActiveDownloadId = 7;
  w->InfoAndWait().CMDSTOP->PerformClick();
  EXPECT_TRUE(StopRequested && ScanStopRequested && ImportStopRequested);
  EXPECT_EQ(ActiveDownloadId, 0);
  StopRequested = false;  // program-wide flags that no reset of the tests clears
  ScanStopRequested = false;
  ImportStopRequested = false;
}

}  // namespace
}  // namespace tb
