#include "songdb/view/database_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>

#include <memory>

#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/folder_scans.h"
#include "core/http_requests.h"
#include "songdb/chosen_files_import.h"
#include "songdb/database_window_options.h"
#include "songdb/midi_fixtures.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/test_support.h"
#include "songdb/view/data_base_f.h"
#include "songdb/view/db_setup_window.h"
#include "songdb/view/form_duplicati.h"
#include "songdb/view/import_explorer_panel.h"
#include "songdb/view/song_list_check_list.h"
#include "settings/display_tables.h"
#include "settings/interface_pictures.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

using namespace dbw;

using testing::Sqlite3;

class DatabaseWindowView : public testing::SongDbTest {
 protected:
  DatabaseWindowView() {
    for (int n = 0; n <= 40; ++n) SongLists().SongListNames[size_t(n)] = "List " + std::to_string(n);
    InitKeySignatureNames();
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, SongList, Title, Interpreter, Author, Type, Karaoke, Extra3, File, Tempo, TempoP, "
        "Transpose, Volume, Ordine, ChOff) VALUES "
        "(1, 1, 'My Way', 'Sinatra', 'Anka', 'MID', 'K,F', 'swing', '/s/my way.mid', 96, 96, 0, 100, 5, '2,10'),"
        "(2, 1, 'Summer love', 'Dassin', 'Losito', 'MP3', 'K', 'pop', '/s/summer.mp3', 120, 100, 0, 100, 4, NULL),"
        "(3, 2, 'Blue night', 'OBrien', '', 'KAR', '', 'blues', '/s/blue.kar', 120, 120, 2, 90, 3, ''),"
        "(4, 2, 'Love train', 'Amor', 'X', 'TMT', NULL, 'rock', '/s/love.tmt', 0, 0, 0, 100, 2, NULL),"
        "(5, 3, 'Clip', 'Tuber', 'Y', 'YTB', 'F', 'video', 'https://youtu.be/abc', 0, 0, 0, 100, 1, NULL);");
    w = std::make_unique<DataBaseW>();
    w->resize(1100, 520);
    w->Form_Load();
    // The explorer on names that are the same on every machine.
    w->Frame1->Drive1->setCurrentIndex(1);
    w->Frame1->SetFolder(explorer.path());
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
  }
  ~DatabaseWindowView() override { w.reset(); }

  // The cell made current as a click makes it: the editors close.
  void Current(int row, int col) {
    w->DataGrid->setCurrentIndex(w->Grid().Model().index(row - 1, col));
  }
  void ExpectPicture(QWidget* widget, const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(widget->grab().toImage(), "songdb/view/testdata/" + name + ".png", &why))
        << why;
  }
  tb::testing::TempFolder explorer{"tb_db_explorer"};
  std::unique_ptr<DataBaseW> w;
};

TEST_F(DatabaseWindowView, OpensOnEverySongInItsThreeDisplayModes) {
  EXPECT_EQ(w->Grid().Model().Rows(), 6);
  EXPECT_EQ(w->LabeldbTOTAL->text(), "Total  : 5");
  EXPECT_EQ(w->cmbFilterList->ListCount(), 41);
  EXPECT_EQ(w->CmbFilterType->ListCount(), 30);
  EXPECT_EQ(w->ComboVisual->TextLabel->text(), "<select>");
  EXPECT_EQ(w->ComboVisual->ListIndex(), -1);
  const char* names[] = {"window_full_view", "window_essential", "window_ultra_compact"};
  for (int mode = 0; mode < 3; ++mode) {
    w->ComboVisual->setListIndex(mode);
    EXPECT_EQ(w->DataGrid->isColumnHidden(kColFile), mode != 0);
    ExpectPicture(w.get(), names[mode]);
  }
}

// Every button of the side panel, and the search condition's frame, lies wholly inside the
// panel beside the narrow explorer, none over another, in a 1024 and an 1100 pixel window.
TEST_F(DatabaseWindowView, EverySidePanelButtonShowsWhole) {
  std::vector<std::pair<std::string, QWidget*>> parts{{"the filter frame", w->FrameFilter}};
  for (KawButton* b : w->FrameStatusDB->findChildren<KawButton*>(Qt::FindDirectChildrenOnly))
    parts.emplace_back(b->Caption().toStdString(), b);
  ASSERT_GE(parts.size(), 23u);
  for (const int width : {1024, 1100}) {
    w->resize(width, 520);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->FrameStatusDB->geometry().right() == width - 1; })) << width;
    const QRect panel = w->FrameStatusDB->rect();
    for (size_t i = 0; i < parts.size(); ++i) {
      const QRect r = parts[i].second->geometry();
      EXPECT_TRUE(panel.contains(r)) << parts[i].first << " at " << r.x() << " to " << r.right() << " in " << width;
      for (size_t j = 0; j < i; ++j)
        EXPECT_FALSE(r.intersects(parts[j].second->geometry())) << parts[i].first << " over " << parts[j].first;
    }
  }
}

TEST_F(DatabaseWindowView, FiltersAndSearchFromTheSidePanel) {
  RememberedImportChoices().ImportTargetList = 7;
  w->cmbFilterList->setListIndex(10);
  EXPECT_EQ(RememberedImportChoices().ImportTargetList, 7);  // list 10 is no import target
  w->cmbFilterList->setListIndex(2);
  EXPECT_EQ(w->Grid().Model().Rows(), 3);
  EXPECT_EQ(RememberedImportChoices().ImportTargetList, 2);
  w->CmbFilterType->setListIndex(3);  // MIDI sequences of list 2
  EXPECT_EQ(w->Grid().Model().Rows(), 2);
  w->titoloRic->setText("love");
  w->CmdSearchFilter_Click();  // both filters back to entry 0
  EXPECT_EQ(w->Grid().Model().Rows(), 3);
  EXPECT_TRUE(w->FrameFilter->isVisible());
  EXPECT_EQ(w->Label14_4->text(), "TITLE = love");
  ExpectPicture(w.get(), "window_search");
  w->ButtonRemoveFilter->PerformClick();
  EXPECT_FALSE(w->FrameFilter->isVisible());
  EXPECT_EQ(w->Grid().Model().Rows(), 6);

  // Several lists through the check list.
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* list = qobject_cast<SlistFilterWindow*>(top); list && list->isVisible()) {
        list->SetCheckedListNumbers("2,3");
        list->CMDOK->click();
      }
    }
  });
  w->buttonFilterList->PerformClick();
  EXPECT_EQ(w->State().ListFilterSet, "0,2,3");
  EXPECT_EQ(w->Grid().Model().Rows(), 4);
  EXPECT_EQ(w->cmbFilterList->TextLabel->text(), "<filtered>");
}

TEST_F(DatabaseWindowView, EachEditorOpensOverItsCellAndStores) {
  const std::string db = Working();
  Current(1, kColTitle);
  w->editcell();
  EXPECT_TRUE(w->TextFlex->isVisible());
  EXPECT_EQ(w->TextFlex->text(), "My Way");
  ExpectPicture(w.get(), "editor_text");
  w->TextFlex->setText("Our Way");
  QTest::keyClick(w->TextFlex, Qt::Key_Return);
  EXPECT_FALSE(w->TextFlex->isVisible());
  EXPECT_EQ(Sqlite3(db, "SELECT Title FROM Songs WHERE ID = 1"), "Our Way");
  EXPECT_EQ(w->LabelTitle->text(), "Our Way");  // the preview follows

  Current(1, kColVolume);
  w->editcell();
  w->TextFlex->setText("250");
  ExpectPicture(w.get(), "editor_number");
  QTest::keyClick(w->TextFlex, Qt::Key_Return);
  EXPECT_EQ(Sqlite3(db, "SELECT Volume FROM Songs WHERE ID = 1"), "100");
  Current(2, kColTranspose);
  w->editcell();
  w->TextFlex->setText("-2.5");
  QTest::keyClick(w->TextFlex, Qt::Key_Escape);
  EXPECT_EQ(Sqlite3(db, "SELECT Transpose FROM Songs WHERE ID = 2"), "0");  // Esc writes nothing

  Current(2, kColSonglist);
  w->editcell();
  EXPECT_TRUE(w->ListCombo->isVisible());
  ExpectPicture(w.get(), "editor_song_list");
  w->ListCombo->setCurrentIndex(9);
  emit w->ListCombo->activated(9);
  EXPECT_EQ(box.calls.back().text, "List F10 is reserved. \r\n Choose another list");
  EXPECT_EQ(Sqlite3(db, "SELECT SongList FROM Songs WHERE ID = 2"), "1");
  w->editcell();
  w->ListCombo->setCurrentIndex(11);
  emit w->ListCombo->activated(11);
  EXPECT_EQ(Sqlite3(db, "SELECT SongList FROM Songs WHERE ID = 2"), "12");
  EXPECT_EQ(w->Grid().Model().TextMatrix(2, kColSonglist), "12 - List 12");

  Current(2, kColKey);
  w->editcell();
  ExpectPicture(w.get(), "editor_key");
  w->KeyCombo->setCurrentIndex(16);  // "A m "
  emit w->KeyCombo->activated(16);
  EXPECT_EQ(Sqlite3(db, "SELECT Extra1 FROM Songs WHERE ID = 2"), "A m ");

  Current(1, kColInfo);
  w->editcell();
  EXPECT_TRUE(w->InfoFlag[0]->isChecked() && w->InfoFlag[1]->isChecked());
  ExpectPicture(w.get(), "editor_flags");
  w->InfoFlag[1]->click();
  w->CmdOKInfoFlag->click();
  EXPECT_EQ(Sqlite3(db, "SELECT Karaoke FROM Songs WHERE ID = 1"), "K");

  Current(1, kColChOff);
  w->editcell();
  EXPECT_TRUE(w->muteCh[1]->isChecked() && w->muteCh[9]->isChecked() && !w->muteCh[0]->isChecked());
  ExpectPicture(w.get(), "editor_mutes");
  w->muteCh[0]->click();
  w->CmdOKMute->click();
  EXPECT_EQ(Sqlite3(db, "SELECT ChOff FROM Songs WHERE ID = 1"), "1,2,10");
  w->editcell();  // a key on a box closes the frame and leaves the cell as it was
  w->muteCh[4]->click();
  w->muteCh[4]->setFocus();
  QTest::keyClick(w->muteCh[4], Qt::Key_Space);
  EXPECT_FALSE(w->FrameMute->isVisible());
  EXPECT_EQ(Sqlite3(db, "SELECT ChOff FROM Songs WHERE ID = 1"), "1,2,10");
  Current(2, kColChOff);  // an MP3 has no muted channels
  w->editcell();
  EXPECT_FALSE(w->FrameMute->isVisible());

  // From the grid's pop-up, for every song chosen: the MIDI records take the value.
  Current(1, kColChOff);
  w->Cmd_ALLsel_Click();
  w->CanaliMuti(true);
  EXPECT_TRUE(w->FrameMute->isVisible());
  w->muteCh[15]->click();
  box.answer = 1;
  w->CmdOKMute->click();
  EXPECT_EQ(box.calls.back().text, "Septum dumb channels for selection?");
  EXPECT_FALSE(w->FrameMute->isVisible());
  EXPECT_FALSE(w->State().WholeGridSelected);
  EXPECT_EQ(Sqlite3(db, "SELECT ChOff FROM Songs WHERE ID = 1"), "1,2,10,16");
  EXPECT_EQ(Sqlite3(db, "SELECT ifnull(ChOff, '') FROM Songs WHERE ID = 2"), "");
}

TEST_F(DatabaseWindowView, PreviewFieldsStoreOrComeBack) {
  const std::string db = Working();
  Current(3, kColTitle);
  w->ShowRowInPreview();
  EXPECT_EQ(w->LabelID->text(), "3");
  w->LabelTone->setFocus();
  w->LabelTone->setText("5");
  w->LabelVol->setFocus();
  EXPECT_EQ(Sqlite3(db, "SELECT Transpose FROM Songs WHERE ID = 3"), "5");
  w->LabelVol->setText("101");
  w->LabelTone->setFocus();
  EXPECT_EQ(w->LabelVol->text(), "90");
  EXPECT_EQ(Sqlite3(db, "SELECT Volume FROM Songs WHERE ID = 3"), "90");
}

TEST_F(DatabaseWindowView, SetupWindowAndCheckListPictures) {
  std::vector<std::string> commands;
  w->MenuCommand = [&](const char* item) { commands.emplace_back(item); };
  Ui().KarMonitorOpen = true;
  QTimer::singleShot(0, [] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* setup = qobject_cast<DBSetupW*>(top); setup && setup->isVisible()) setup->reject();
    }
  });
  w->CmdSetup_Click();
  EXPECT_EQ(commands, std::vector<std::string>{"KaraMon"});  // the monitor closed first
  {
    DBSetupW setup(*w);
    setup.show();
    ExpectPicture(&setup, "setup_window");
    setup.ColourPreset(1);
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
  EXPECT_EQ(list.List1->item(10)->text(), "s+F1 - 11 : List 11");
  EXPECT_EQ(list.List1->item(9)->text(), "10 (res)");
  EXPECT_EQ(list.GetCheckedListNumbers(), "0,1,5,12");
  list.show();
  ExpectPicture(&list, "check_list");
  list.List1->setCurrentRow(3, QItemSelectionModel::NoUpdate);
  QTest::keyClick(list.List1, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(list.List1->selectedItems().size(), 40);
  EXPECT_EQ(list.List1->currentRow(), 3);
  QTest::keyClick(list.List1, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(list.GetCheckedListNumbers(), "0");
}

TEST_F(DatabaseWindowView, WindowKeysWorkWhicheverControlHasTheFocus) {
  w->DataGrid->setFocus();
  QTest::keyClick(w->DataGrid, Qt::Key_F3);
  EXPECT_TRUE(w->FrameSearch->isVisible());
  QTest::keyClick(w->titoloRic, Qt::Key_Escape);
  EXPECT_FALSE(w->FrameSearch->isVisible());
  w->DataGrid->setFocus();
  for (int i = 0; i < 2; ++i) {  // Ctrl twice; Qt counts the key's own modifier as held
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(w->DataGrid, &ctrl);
  }
  EXPECT_TRUE(w->LabelItemSelections->isVisible());
  QTest::mouseClick(w->LabelItemSelections, Qt::LeftButton);  // a click on the label ends it
  EXPECT_FALSE(w->LabelItemSelections->isVisible());
  EXPECT_FALSE(w->State().ItemSelectMode);
  for (int i = 0; i < 2; ++i) {
    QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    QApplication::sendEvent(w->DataGrid, &ctrl);
  }
  EXPECT_TRUE(w->LabelItemSelections->isVisible());
  QTest::keyClick(w->DataGrid, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(w->State().WholeGridSelected);
  QTest::keyClick(w->DataGrid, Qt::Key_Right);  // any other key ends item selection
  EXPECT_FALSE(w->LabelItemSelections->isVisible());
  std::vector<std::string> commands;
  w->MenuCommand = [&](const char* item) { commands.emplace_back(item); };
  QTest::keyClick(w->DataGrid, Qt::Key_K, Qt::ControlModifier);
  QTest::keyClick(w->DataGrid, Qt::Key_C, Qt::ShiftModifier);
  EXPECT_EQ(commands, (std::vector<std::string>{"KaraMon", "PopChdBarMon"}));
  EXPECT_FALSE(w->LabelItemSelections->isVisible());
  QTest::keyClick(w->DataGrid, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(DatabaseWindowView, ClicksAndDragsSelectRowsInSelectionMode) {
  w->cmd_selONOFF->PerformClick();
  Current(2, kColTitle);
  w->DataGrid_Click();
  w->DataGrid_DragTo(3);
  w->DataGrid_DragTo(3);  // again: painted, not listed twice
  EXPECT_EQ(w->State().SelectionList, "2,3,");
  EXPECT_EQ(w->LabelSelezionati->text(), "Song Select : 1");  // shown at the click
  Current(2, kColTitle);
  w->DataGrid_Click();  // a selected row's click takes it out
  EXPECT_EQ(w->State().SelectionList, "3,");
  w->cmd_selONOFF->PerformClick();
  w->DataGrid_DragTo(4);  // outside selection mode a drag ends the selection
  EXPECT_TRUE(w->State().SelectionList.empty());
  EXPECT_FALSE(w->Grid().Model().RowSelected(3));
}

TEST_F(DatabaseWindowView, PreviewShowsTheLinkedPicture) {
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::green);
  const std::string png = program.Path("cover.png");
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  const std::string broken = program.Write("broken.jpg", "not a picture");
  InterfacePictures().pdfico = QImage(3, 3, QImage::Format_RGB32);
  Open()->Execute("UPDATE Songs SET Media = CASE ID WHEN 1 THEN ?1 WHEN 2 THEN 'x.mp3' WHEN 3 THEN '' "
                  "WHEN 4 THEN 'doc.PDF' ELSE ?2 END",
                  {dao::Value(png), dao::Value(broken)});
  Ui().DebugMode = true;  // debug mode shows the fill's time
  w->RefreshList("");
  EXPECT_TRUE(w->LabelOthersInfo->text().startsWith("FILL_DB_GRID  time (ms)")) << w->LabelOthersInfo->text().toStdString();
  Ui().DebugMode = false;
  auto shown = [&] { return w->ImageInfo->pixmap().size(); };
  Current(1, kColTitle);
  EXPECT_EQ(shown(), QSize(8, 6));
  Current(2, kColTitle);  // an MP3 link keeps the picture shown
  EXPECT_EQ(shown(), QSize(8, 6));
  Current(4, kColTitle);
  EXPECT_EQ(shown(), QSize(3, 3));
  Current(3, kColTitle);  // no link: no picture
  EXPECT_TRUE(w->ImageInfo->pixmap().isNull());
  EXPECT_FALSE(w->LabelImageErr->isVisible());
  Current(5, kColTitle);
  EXPECT_TRUE(w->LabelImageErr->isVisible());
  EXPECT_EQ(w->LabelImageErr->text(), "The image is not valid, we recommend removing it from the database.");
  EXPECT_EQ(w->LabelTitle->text(), "Clip");  // the fields before it are filled
}

TEST_F(DatabaseWindowView, SqlBoxAsksBeforeAChangeAndKeepsACopy) {
  const std::string db = Working();
  w->RunSqlBox("SELECT ID FROM Songs WHERE ID > 3; DELETE FROM Songs");
  EXPECT_EQ(w->Grid().Model().Rows(), 3);  // a query shows its records, read-only
  EXPECT_EQ(Sqlite3(db, "SELECT count(*) FROM Songs"), "5");
  box.answer = 2;
  w->RunSqlBox("UPDATE Songs SET Title = 'x'");
  EXPECT_EQ(box.calls.back().title, "Warning!");
  EXPECT_EQ(Sqlite3(db, "SELECT count(*) FROM Songs WHERE hex(Title) = hex('x')"), "0");
  box.answer = 1;
  w->RunSqlBox("UPDATE Songs SET Title = 'x' WHERE ID = 2");
  EXPECT_EQ(Sqlite3(db, "SELECT Title FROM Songs WHERE ID = 2"), "x");
  EXPECT_EQ(Sqlite3(db + ".before-sql", "SELECT Title FROM Songs WHERE ID = 2"), "Summer love");
  w->RunSqlBox("DELETE FROM Nowhere");
  EXPECT_EQ(box.calls.back().text, "Cannot find the input table or query 'Nowhere'. 3078");  // description, number
}

TEST_F(DatabaseWindowView, OnlyTheStopButtonStopsTransfers) {
  StopRequested = false;
  w->RefreshList("");
  std::string first = "Title", second, direction = " Desc";
  w->Grid().ordinaDB(first, second, direction);
  EXPECT_FALSE(StopRequested);
  ActiveDownloadId = 7;
  w->CMDSTOP->PerformClick();
  EXPECT_TRUE(StopRequested && ScanStopRequested && ImportStopRequested);
  EXPECT_EQ(ActiveDownloadId, 0);
  StopRequested = false;  // program-wide flags that no reset of the tests clears
  ScanStopRequested = false;
  ImportStopRequested = false;
}

// The explorer widens over the grid and narrows back beside it; the splitter's drop lays the
// window out at its new place.
TEST_F(DatabaseWindowView, ExplorerPanelWidensAndTheSplitterPlacesTheGrid) {
  ImportExplorerPanel* panel = w->Frame1;
  EXPECT_EQ(panel->width(), 231);
  EXPECT_EQ(w->DataGrid->x(), 235);
  panel->CmdexpRid->PerformClick();
  EXPECT_TRUE(panel->ExplorerWide);
  EXPECT_EQ(panel->width(), w->width());
  EXPECT_EQ(panel->CmdexpRid->Caption(), "<<< Reduce");
  const QPoint middle = w->DataGrid->geometry().center();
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
    const QPoint at = w->PictureExplorerScroll->mapFrom(w.get(), QPoint(x, 100));
    QMouseEvent e(type, at, w->PictureExplorerScroll->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w->PictureExplorerScroll, &e);
  };
  mouse(QEvent::MouseButtonPress, 233, Qt::LeftButton);
  mouse(QEvent::MouseMove, 300, Qt::LeftButton);
  EXPECT_EQ(w->DataGrid->x(), 235) << "nothing but the splitter moves during the drag";
  mouse(QEvent::MouseButtonRelease, 300, Qt::NoButton);
  EXPECT_EQ(panel->width(), 300);
  EXPECT_EQ(w->DataGrid->x(), 304);
  EXPECT_TRUE(panel->ExplorerWide);
  EXPECT_EQ(panel->CmdexpRid->Caption(), "<<< Reduce");
  mouse(QEvent::MouseMove, w->width() - 100, Qt::LeftButton);  // too near the right edge: refused
  mouse(QEvent::MouseButtonRelease, w->width() - 100, Qt::NoButton);
  EXPECT_EQ(panel->width(), 300);
}

TEST_F(DatabaseWindowView, ImportPopUpCtrlIAndTheMinimiseLabel) {
  ASSERT_EQ(w->PopImport->actions().size(), 2);
  EXPECT_EQ(w->PopNormalImport->text(), "Import songs");
  EXPECT_EQ(w->PoplImportMultitrack->text(), "Import song 'AUDIO MULTITRACK'");
  EXPECT_EQ(w->ADD->toolTip(), "Import songs");
  w->PopNormalImport->trigger();
  DataBaseF* import = nullptr;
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
  QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
  QTest::keyClick(focus, Qt::Key_I, Qt::ControlModifier);
  EXPECT_TRUE(std::any_of(box.calls.begin(), box.calls.end(),
                          [](const auto& call) { return call.text == "Select at least one song."; }));

  QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w->Label13, &click);
  EXPECT_TRUE(w->windowState() & Qt::WindowMinimized);
}

// The move and copy frames show the lists' counts as they were when the frame opened and
// refuse the booking list.
TEST_F(DatabaseWindowView, MoveAndCopyFramesCarryTheChosenSongsIntoAnotherList) {
  w->Framespostainlista();
  ASSERT_TRUE(w->FrameLISTA->isVisible());
  EXPECT_FALSE(w->DataGrid->isEnabled());
  EXPECT_EQ(w->LabelListTotSongs[1]->text(), "2 songs");
  ExpectPicture(w->FrameLISTA, "move_frame");
  w->ListCombo2->setListIndex(9);
  w->CMDSpostaOK->PerformClick();
  EXPECT_EQ(box.calls.back().text, "List F10 is reserved. \r\n Choose another list");
  EXPECT_TRUE(w->FrameLISTA->isVisible());
  w->ListCombo2->setListIndex(6);
  w->State().SelectionList = "1,3,";
  w->CMDSpostaOK->PerformClick();
  EXPECT_FALSE(w->FrameLISTA->isVisible());
  EXPECT_TRUE(w->DataGrid->isEnabled());
  const std::string db = GetDatabasePath(true);
  EXPECT_EQ(Sqlite3(db, "SELECT group_concat(ID) FROM (SELECT ID FROM Songs WHERE SongList = 7 ORDER BY ID)"), "1,3");

  w->F_Copiainlista();
  w->ListCombo3->setListIndex(6);
  EXPECT_EQ(w->LabelListTotSongs[0]->text(), "2 songs");
  ExpectPicture(w->FrameCopyList, "copy_frame");
  w->State().SelectionList = "2,";
  w->Command4->PerformClick();  // the duplicate's question answered yes
  EXPECT_EQ(Sqlite3(db, "SELECT group_concat(ID) FROM (SELECT ID FROM Songs WHERE SongList = 7 ORDER BY ID)"), "1,3,6");
  EXPECT_EQ(Sqlite3(db, "SELECT SongList FROM Songs WHERE ID = 2"), "1") << "the source stays in its list";
}

// For one record the replace frame offers the file chooser and replaces the whole path; for a
// selection it hides the chooser.
TEST_F(DatabaseWindowView, ReplaceFrameRewritesTheChosenFilePaths) {
  Current(1, kColTitle);
  w->CmdReplacePerc_Click();
  ASSERT_TRUE(w->FrameReplacePerc->isVisible());
  EXPECT_EQ(w->TextOld->text(), "/s/my way.mid");
  EXPECT_FALSE(w->ButtonBrowse->isHidden());
  ExpectPicture(w->FrameReplacePerc, "replace_frame");
  window.openAnswer = "/t/new way.mid";
  w->ButtonBrowse->PerformClick();
  EXPECT_EQ(window.calls.back(), "open /s/my way.mid");
  EXPECT_EQ(w->TextNewP->text(), "/t/new way.mid");
  w->CommandReplaceOK->PerformClick();
  EXPECT_FALSE(w->FrameReplacePerc->isVisible());
  const std::string db = GetDatabasePath(true);
  EXPECT_EQ(Sqlite3(db, "SELECT File FROM Songs WHERE ID = 1"), "/t/new way.mid");

  w->State().SelectionList = "2,3,";
  w->CmdReplacePerc_Click();
  EXPECT_TRUE(w->ButtonBrowse->isHidden());
  w->TextOld->setText("/S/");
  w->TextNewP->setText("/songs/");
  w->CommandReplaceOK->PerformClick();
  EXPECT_EQ(Sqlite3(db, "SELECT group_concat(File, ';') FROM (SELECT File FROM Songs ORDER BY ID)"),
            "/t/new way.mid;/songs/summer.mp3;/songs/blue.kar;/s/love.tmt;https://youtu.be/abc");
}


template <typename W>
W* ShownTopLevel() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* found = dynamic_cast<W*>(top); found && found->isVisible()) return found;
  }
  return nullptr;
}

// The orphan frame lists the shown records whose file is gone, counts them over the rows it
// looked at, and closes after Remove all whatever the answer.
TEST_F(DatabaseWindowView, OrphanFrameChecksTheShownRecordsAndClosesAfterRemoveAll) {
  const std::string here = explorer.Write("here.mid", testing::Smf({testing::Note()}));
  Open()->Execute("UPDATE Songs SET File = ?1 WHERE ID = 2", {dao::Value(here)});
  w->RefreshList();
  w->CommandOrph_Click();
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
  box.answer = 2;
  tools->ComErase->PerformClick();
  EXPECT_EQ(box.calls.back().text, "Are you sure you want to delete the selected songs from the database?");
  EXPECT_FALSE(tools && tools->isVisible());
  EXPECT_EQ(Sqlite3(GetDatabasePath(true), "SELECT count(*) FROM Songs"), "5");
}

// The finder refuses the booking list, says when nothing repeats and offers its operations
// once something does.
TEST_F(DatabaseWindowView, DuplicateFinderShowsTheRepeatsInTheGrid) {
  w->CmdDuplicati_Click();
  QPointer<FormDuplicati> finder = ShownTopLevel<FormDuplicati>();
  ASSERT_TRUE(finder);
  EXPECT_EQ(finder->cmbFilterList->ListCount(), 41);
  finder->ButtonCheck->PerformClick();
  EXPECT_EQ(box.calls.back().text, "0 Duplicates founds!");
  EXPECT_FALSE(finder->FrameOperazioni->isVisible());
  finder->cmbFilterList->setListIndex(10);
  finder->ButtonCheck->PerformClick();
  EXPECT_EQ(box.calls.back().text, "List F10 is reserved. \r\n Choose another list");

  Open()->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type) VALUES (6, 3, 'Blue copy', '/S/Blue.KAR', 'KAR')");
  w->cmbFilterList->setListIndex(2);
  w->CmbFilterType->setListIndex(3);
  finder->cmbFilterList->setListIndex(0);
  finder->OptionOrder[3]->click();
  finder->ButtonCheck->PerformClick();
  EXPECT_EQ(finder->LabelTotDuplicati->text(), "2");
  ASSERT_TRUE(finder->FrameOperazioni->isVisible());
  EXPECT_EQ(w->Grid().Model().TextMatrix(1, kColId), "6") << "the highest list first";
  EXPECT_EQ(w->cmbFilterList->ListIndex(), 0) << "the window's filters show what the check left";
  EXPECT_EQ(w->CmbFilterType->ListIndex(), 0);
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
  const std::string list = explorer.Write(
      "list.vpl", "player\r\nversion\r\n\"Played\";\"" + song + "\";3;0;0;1;0;100\r\nGone;/none/b.mid;4;0;0;1;0;100\r\n");
  window.openAnswer = list;
  w->ImportVpl();
  EXPECT_EQ(box.calls.back().text, "Total number of files in the .vpl list (karaoke player): 2");
  ASSERT_TRUE(w->FrameCopyList->isVisible());
  EXPECT_FALSE(w->DataGrid->isEnabled());
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
  EXPECT_FALSE(w->FrameCopyList->isVisible());
  EXPECT_TRUE(w->DataGrid->isEnabled());
  EXPECT_FALSE(w->PlaylistImportPending);

  w->ImportVpl();
  w->ListCombo3->setListIndex(9);
  w->Command4->PerformClick();
  EXPECT_TRUE(w->PlaylistImportPending) << "the booking list refused, the playlist still waits";
  w->ListCombo3->setListIndex(6);
  w->Command4->PerformClick();
  EXPECT_FALSE(w->PlaylistImportPending);
  const std::string db = GetDatabasePath(true);
  EXPECT_EQ(Sqlite3(db, "SELECT group_concat(Title) FROM Songs WHERE SongList = 7"), "Played");
  const auto texts = box.Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "Import of 1 songs in List 7");
  EXPECT_NE(texts.back().find("/none/b.mid"), std::string::npos);

  // Esc closes the move and replace frames as their cancel buttons do.
  w->Framespostainlista();
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key_Escape);
  EXPECT_FALSE(w->FrameLISTA->isVisible());
  EXPECT_TRUE(w->DataGrid->isEnabled());
}

}  // namespace
}  // namespace tb
