#include "songdb/view/database_cell_editors.h"
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_preview.h"
#include "songdb/view/database_side_panel.h"
#include "songdb/view/database_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

#include "controls/kaw_button.h"
#include "core/ui_state.h"
#include "settings/interface_pictures.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/view/database_window_test_fixture.h"

namespace tb {
namespace {

using namespace dbw;

using testing::DatabaseWindowView;
using testing::Sqlite3;

// Goes from column to column, since the kind of column decides which editor opens. Song 1's muted
// channels grow along the way from "2,10" to "1,2,10" and at last to "1,2,10,16".
TEST_F(DatabaseWindowView, EachEditorOpensOverItsCellAndStores) {
  DatabaseCellEditors& e = w->CellEditors();
  const std::string db = Working();
  Current(1, kColTitle);
  e.editcell();
  EXPECT_TRUE(e.TextFlex->isVisible());
  EXPECT_EQ(e.TextFlex->text(), "My Way");
  ExpectPicture(w.get(), "editor_text");
  e.TextFlex->setText("Our Way");
  QTest::keyClick(e.TextFlex, Qt::Key_Return);
  EXPECT_FALSE(e.TextFlex->isVisible());
  EXPECT_EQ(Sqlite3(db, "SELECT Title FROM Songs WHERE ID = 1"), "Our Way");
  EXPECT_EQ(w->Preview().LabelTitle->text(), "Our Way");  // the preview follows

  Current(1, kColVolume);
  e.editcell();
  // A number above the range is brought down to its limit, 100, and stored. The preview's volume
  // field behaves otherwise: it drops the entry and shows the old value.
  e.TextFlex->setText("250");
  ExpectPicture(w.get(), "editor_number");
  QTest::keyClick(e.TextFlex, Qt::Key_Return);
  EXPECT_EQ(Sqlite3(db, "SELECT Volume FROM Songs WHERE ID = 1"), "100");
  Current(2, kColTranspose);
  e.editcell();
  e.TextFlex->setText("-2.5");
  QTest::keyClick(e.TextFlex, Qt::Key_Escape);
  EXPECT_EQ(Sqlite3(db, "SELECT Transpose FROM Songs WHERE ID = 2"), "0");  // Esc writes nothing

  Current(2, kColSonglist);
  e.editcell();
  EXPECT_TRUE(e.ListCombo->isVisible());
  ExpectPicture(w.get(), "editor_song_list");
  // Entries count from 0, so entry 9 is list 10, the reserved one, and the song stays in list 1.
  // setCurrentIndex does not send activated, which Qt keeps for a user's choice, so the test sends
  // it itself.
  e.ListCombo->setCurrentIndex(9);
  emit e.ListCombo->activated(9);
  EXPECT_EQ(box.calls.back().text, "List F10 is reserved. \r\n Choose another list");
  EXPECT_EQ(Sqlite3(db, "SELECT SongList FROM Songs WHERE ID = 2"), "1");
  // The cursor has not moved since the refusal, so the same cell opens again; entry 11 then stores
  // list 12.
  e.editcell();
  e.ListCombo->setCurrentIndex(11);
  emit e.ListCombo->activated(11);
  EXPECT_EQ(Sqlite3(db, "SELECT SongList FROM Songs WHERE ID = 2"), "12");
  // The table stores the bare number, while the grid shows it with the list's name.
  EXPECT_EQ(w->Grid().Model().TextMatrix(2, kColSonglist), "12 - List 12");

  Current(2, kColKey);
  e.editcell();
  ExpectPicture(w.get(), "editor_key");
  e.KeyCombo->setCurrentIndex(16);  // "A m "
  emit e.KeyCombo->activated(16);
  // The trailing space belongs to the stored key.
  EXPECT_EQ(Sqlite3(db, "SELECT Extra1 FROM Songs WHERE ID = 2"), "A m ");

  Current(1, kColInfo);
  e.editcell();
  EXPECT_TRUE(e.InfoFlag[0]->isChecked() && e.InfoFlag[1]->isChecked());
  ExpectPicture(w.get(), "editor_flags");
  // Both flags start ticked; taking the second off leaves only the letter of the first.
  e.InfoFlag[1]->click();
  e.CmdOKInfoFlag->click();
  EXPECT_EQ(Sqlite3(db, "SELECT Karaoke FROM Songs WHERE ID = 1"), "K");

  Current(1, kColChOff);
  e.editcell();
  // Boxes count from 0 and channels from 1: boxes 1 and 9 are channels 2 and 10, and box 0 adds
  // channel 1.
  EXPECT_TRUE(e.muteCh[1]->isChecked() && e.muteCh[9]->isChecked() && !e.muteCh[0]->isChecked());
  ExpectPicture(w.get(), "editor_mutes");
  e.muteCh[0]->click();
  e.CmdOKMute->click();
  EXPECT_EQ(Sqlite3(db, "SELECT ChOff FROM Songs WHERE ID = 1"), "1,2,10");
  e.editcell();  // a key on a box closes the frame and leaves the cell as it was
  e.muteCh[4]->click();
  e.muteCh[4]->setFocus();
  QTest::keyClick(e.muteCh[4], Qt::Key_Space);
  EXPECT_FALSE(e.FrameMute->isVisible());
  EXPECT_EQ(Sqlite3(db, "SELECT ChOff FROM Songs WHERE ID = 1"), "1,2,10");
  Current(2, kColChOff);  // an MP3 has no muted channels
  e.editcell();
  EXPECT_FALSE(e.FrameMute->isVisible());

  // From the grid's pop-up, for every song chosen: the MIDI records take the value.
  Current(1, kColChOff);
  // Choosing all songs first makes the frame's OK apply to the selection, after a question that
  // the answer 1 accepts. Box 15 is channel 16.
  w->SidePanel().Cmd_ALLsel_Click();
  e.CanaliMuti(true);
  EXPECT_TRUE(e.FrameMute->isVisible());
  e.muteCh[15]->click();
  box.answer = 1;
  e.CmdOKMute->click();
  EXPECT_EQ(box.calls.back().text, "Septum dumb channels for selection?");
  EXPECT_FALSE(e.FrameMute->isVisible());
  // Storing for the selection also ends it.
  EXPECT_FALSE(w->State().WholeGridSelected);
  EXPECT_EQ(Sqlite3(db, "SELECT ChOff FROM Songs WHERE ID = 1"), "1,2,10,16");
  // ifnull makes a null and an empty text read alike; either shows that the MP3 record took no
  // channels.
  EXPECT_EQ(Sqlite3(db, "SELECT ifnull(ChOff, '') FROM Songs WHERE ID = 2"), "");
}

TEST_F(DatabaseWindowView, PreviewFieldsStoreOrComeBack) {
  const std::string db = Working();
  Current(3, kColTitle);
  w->Preview().ShowRowInPreview();
  EXPECT_EQ(w->Preview().LabelID->text(), "3");
  // The field stores when it loses the focus, so it must have it first; setText alone writes
  // nothing until the focus moves on to the volume.
  w->Preview().LabelTone->setFocus();
  w->Preview().LabelTone->setText("5");
  w->Preview().LabelVol->setFocus();
  EXPECT_EQ(Sqlite3(db, "SELECT Transpose FROM Songs WHERE ID = 3"), "5");
  // 101 is out of range: on leaving, the field shows the stored 90 again and the record is
  // unchanged.
  w->Preview().LabelVol->setText("101");
  w->Preview().LabelTone->setFocus();
  EXPECT_EQ(w->Preview().LabelVol->text(), "90");
  EXPECT_EQ(Sqlite3(db, "SELECT Volume FROM Songs WHERE ID = 3"), "90");
}

TEST_F(DatabaseWindowView, ClicksAndDragsSelectRowsInSelectionMode) {
  // The button is a toggle: this press turns selection mode on, and the one further down turns it
  // off.
  w->SidePanel().cmd_selONOFF->PerformClick();
  Current(2, kColTitle);
  w->DataGrid_Click();
  w->DataGrid_DragTo(3);
  w->DataGrid_DragTo(3);  // again: painted, not listed twice
  EXPECT_EQ(w->State().SelectionList, "2,3,");
  // The drag to row 3 has listed a second song, but the count is renewed by the click, not by the
  // drag.
  EXPECT_EQ(w->InfoAndWait().LabelSelezionati->text(), "Song Select : 1");  // shown at the click
  Current(2, kColTitle);
  w->DataGrid_Click();  // a selected row's click takes it out
  EXPECT_EQ(w->State().SelectionList, "3,");
  w->SidePanel().cmd_selONOFF->PerformClick();
  w->DataGrid_DragTo(4);  // outside selection mode a drag ends the selection
  EXPECT_TRUE(w->State().SelectionList.empty());
  // The row's mark must go along with its ID.
  EXPECT_FALSE(w->Grid().Model().RowSelected(3));
}

TEST_F(DatabaseWindowView, PreviewShowsTheLinkedPicture) {
  // The pictures differ in size, 8 by 6 here and 3 by 3 for the PDF icon, so the pixmap's size
  // tells which one is shown.
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::green);
  const std::string png = program.Path("cover.png");
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  // The file exists but cannot be decoded, which brings up the error label rather than an empty
  // picture.
  const std::string broken = program.Write("broken.jpg", "not a picture");
  InterfacePictures().pdfico = QImage(3, 3, QImage::Format_RGB32);
  // Gives each song its own kind of link, and every song after the fourth the broken file. The
  // capitals in doc.PDF check that the extension's case does not matter.
  Open()->Execute("UPDATE Songs SET Media = CASE ID WHEN 1 THEN ?1 WHEN 2 THEN 'x.mp3' WHEN 3 THEN '' "
                  "WHEN 4 THEN 'doc.PDF' ELSE ?2 END",
                  {dao::Value(png), dao::Value(broken)});
  Ui().DebugMode = true;  // debug mode shows the fill's time
  // The update went straight to the database, so the grid has to be filled again before the new
  // links can be seen.
  w->RefreshList("");
  EXPECT_TRUE(w->InfoAndWait().LabelOthersInfo->text().startsWith("FILL_DB_GRID  time (ms)")) << w->InfoAndWait().LabelOthersInfo->text().toStdString();
  Ui().DebugMode = false;
  auto shown = [&] { return w->Preview().ImageInfo->pixmap().size(); };
  Current(1, kColTitle);
  EXPECT_EQ(shown(), QSize(8, 6));
  Current(2, kColTitle);  // an MP3 link keeps the picture shown
  EXPECT_EQ(shown(), QSize(8, 6));
  Current(4, kColTitle);
  EXPECT_EQ(shown(), QSize(3, 3));
  // Visited right after the PDF, so a null pixmap proves that the icon was cleared.
  Current(3, kColTitle);  // no link: no picture
  EXPECT_TRUE(w->Preview().ImageInfo->pixmap().isNull());
  EXPECT_FALSE(w->Preview().LabelImageErr->isVisible());
  Current(5, kColTitle);
  EXPECT_TRUE(w->Preview().LabelImageErr->isVisible());
  EXPECT_EQ(w->Preview().LabelImageErr->text(), "The image is not valid, we recommend removing it from the database.");
  EXPECT_EQ(w->Preview().LabelTitle->text(), "Clip");  // the fields before it are filled
}

}  // namespace
}  // namespace tb
