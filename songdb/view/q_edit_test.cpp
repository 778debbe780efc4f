/*
 * Runs the quick-edit window against a seeded working database and checks what it stores, which
 * questions it asks and which list it asks to reload. A test opens the window through OpenOn or
 * OpenOnBooking, drives its widgets or click handlers directly, then reads the outcome back by SQL
 * or, for a booking entry, from the list in memory. The window takes its song and list from shared
 * state, so these are set before Form_Load. Dialog answers are set before the click that asks for
 * them. Closing may come later than the click, which is why several tests wait for it.
 */
#include "songdb/view/q_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <fstream>
#include <memory>

#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "core/ui_state.h"
#include "settings/display_tables.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"
#include "songdb/sqlite3_readback.h"
#include "songdb/test_support.h"
#include "songs/booking_list.h"
#include "songs/song_grid.h"
#include "testing/recording_dialog_box.h"

namespace tb {
namespace {

using testing::Sqlite3;

// A flat square of one colour, so that the reference pictures tell the icons apart by colour
// alone.
QImage Swatch(QColor colour) {
  QImage image(24, 24, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

class QEditView : public testing::SongDbTest {
 protected:
  QEditView() {
    QApplication::setCursorFlashTime(0);  // the title's caret drawn steadily
    SongGrid().SongGridRowsPerColumn = 3;
    SongGrid().SongGridColumnCount = 2;
    Settings().RowsSlist = 3;
    // The same three rows by two columns as the song grid settings above. OpenOnBooking uses its
    // index both as a grid row in the first column and as a place in the booking list, which holds
    // for 0 to 2.
    FilesGrid().Reshape(3, 2);
    // Combo index n stands for list n + 1, as the tests below show: index 11 saves as list 12.
    for (int n = 0; n <= 40; ++n) SongLists().SongListNames[size_t(n)] = "List " + std::to_string(n);
    InitKeySignatureNames();
    InterfacePictureSet& p = InterfacePictures();
    p.kar = Swatch(Qt::red);
    p.Nokar = Swatch(Qt::gray);
    p.fav = Swatch(Qt::yellow);
    p.fav_off = Swatch(Qt::darkGray);
    // Song 4 carries flags, links and a locator; song 5 has a web address for its file and NULL
    // links. Further rows get ids above 5, which the copy test relies on to find its copy.
    Open()->ExecuteScript(
        "INSERT INTO Songs (ID, SongList, Title, Interpreter, Author, File, Type, Karaoke, Extra3, Media, TextFile) "
        "VALUES (4, 2, 'My Way', 'Sinatra', 'Anka', '/s/my way.mid', 'MID', 'Y,F,+', 'swing', '/s/a.pdf', '/s/a.txt'),"
        "(5, 3, 'Clip', 'Tuber', 'Y', 'https://v/abc', 'CDG', 'K', 'video', NULL, NULL);"
        "INSERT INTO Locatori (ID_SONG, Loc1) VALUES (4, 480);");
  }
  ~QEditView() override {
    // The QPointer turns null when the window has already destroyed itself, so it is not deleted
    // twice.
    if (w) delete w.data();
  }

  void OpenOn(int32_t id, uint8_t slot = 2) {
    Ui().QuickEditSongId = id;
    SongLists().CurrentSlot = slot;
    // The first hook records the list number it is given, and the tests compare that record with
    // the list they opened on.
    w = new QEdit(QEditHooks{[this](uint8_t n) { reopened.push_back(n); }, [] { return true; }, {}});
    w->Form_Load();
    w->show();
    w->activateWindow();
    // Waits for a loaded record or a closed window, since an entry without a record closes by
    // itself. The assertion leaves only this helper, not the calling test.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !w || w->RecordLoaded() || !w->isVisible(); }));
  }
  // The booking list shown, the grid's cell on its entry at index (rows: the grid's first
  // column), which stems from song 4 and shifts its key by 3.
  FileEntry& OpenOnBooking(int index) {
    FileEntry& e = Booking().F10List[size_t(index)];
    e = FileEntry{"Booked", "/s/booked.mid", "MID", 4, false, "note", 0, 3};
    // The entry becomes the last one of the list, so entries before it count as present too.
    Booking().F10Count = index + 1;
    FilesGrid().SetCurrentCell(index, 0);
    OpenOn(4, kBookingListSlot);
    return e;
  }
  // A destroyed window counts as closed, as does a hidden one.
  bool Closed() const { return !w || !w->isVisible(); }
  void ExpectPicture(const std::string& name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(w->grab().toImage(), "songdb/view/testdata/" + name + ".png", &why)) << why;
  }
  std::string Row4() const {
    // Four FF bytes are not valid text, so that value of Extra1 is read as hex digits and anything
    // else as text.
    return Sqlite3(Working(), "SELECT Title, Interpreter, SongList, Karaoke, iif(Extra1 = X'FFFFFFFF', hex(Extra1), "
                              "CAST(Extra1 AS TEXT)), Extra3, Media, "
                              "TextFile, File FROM Songs WHERE ID = 4");
  }

  testing::RecordingDialogBox box;
  QPointer<QEdit> w;
  std::vector<uint8_t> reopened;
};

TEST_F(QEditView, ShowsTheRecordAndSavesEveryFieldAsOne) {
  OpenOn(4);
  EXPECT_EQ(w->TextTitle->text(), "My Way");
  EXPECT_EQ(w->ComboSongList->Text(), "F2 - 2 : List 2");
  EXPECT_EQ(w->ComboSongList->ListCount(), 40);
  EXPECT_EQ(w->KeyCombo->count(), 31);
  EXPECT_TRUE(w->LabelMp3Plus->isVisible());
  EXPECT_EQ(w->LabelDuration->text(), "N/A");
  EXPECT_TRUE(w->ButtonSelFile[0]->isEnabled());
  EXPECT_TRUE(Ui().SideWindowOpenFlag);
  ExpectPicture("quick_edit");

  w->TextTitle->setText("It's mine");
  w->TextGenre->setText("rock'n'roll");
  w->KeyCombo->setFocus();
  w->KeyCombo->lineEdit()->clear();
  QTest::keyClicks(w->KeyCombo->lineEdit(), "A mxy");
  EXPECT_EQ(w->KeyCombo->currentText(), "A mx");  // the first four characters
  // Index 11 is list 12.
  w->ComboSongList->setListIndex(11);
  // Song 4 starts as a favourite, so the double click takes the F out of its flags.
  w->ImageFav_DblClick();
  QTest::keyClick(w->TextTitle, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([this] { return Closed(); }));
  // The title keeps its apostrophe while the genre loses both of its own. The seeded Y is written
  // back as K, and the links and the file stay untouched.
  EXPECT_EQ(Row4(), "It's mine|Sinatra|12|K,+|A mx|rocknroll|/s/a.pdf|/s/a.txt|/s/my way.mid");
  // The list to reload is the one on show, 2, and not list 12 that the song moved to.
  EXPECT_EQ(reopened, std::vector<uint8_t>{2});
  EXPECT_FALSE(Ui().SideWindowOpenFlag);
}

TEST_F(QEditView, TheReservedListRefusesWithNothingWrittenAndTheWindowOpen) {
  OpenOn(4);
  const std::string before = Row4();
  // Index 9 is list 10, the one kept for F10.
  w->ComboSongList->setListIndex(9);
  w->TextTitle->setText("Changed");
  w->cmdOK_Click();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].title, "Info");
  EXPECT_EQ(box.calls[0].text, "List F10 is reserved. \n Choose another list");
  w->cmdDuplica_Click();  // does nothing at all for that list
  EXPECT_EQ(box.calls.size(), 1u);
  EXPECT_FALSE(Closed());
  EXPECT_EQ(Row4(), before);
}

TEST_F(QEditView, AnEntryOutsideTheDatabaseClosesAtOnce) {
  // Id 0 in an ordinary list is neither a database song nor a booking entry.
  OpenOn(0);
  EXPECT_TRUE(QTest::qWaitFor([this] { return Closed(); }));
}

TEST_F(QEditView, ANewSongFileOfTheSameKindIsStoredOnlyWhenChosen) {
  OpenOn(4);
  window.openAnswer = "/other/new.kar";
  w->ButtonSelFile_Click(2);
  ASSERT_EQ(window.calls.size(), 1u);
  // The chooser is handed the song's present file as its starting point.
  EXPECT_EQ(window.calls[0], "open /s/my way.mid");
  box.answer = 1;
  // Index 0 is the Media link, 1 the text file and 2 the song file. Only Media is emptied in the
  // row below.
  w->CmdDelete_Click(0);  // confirming the clearing of a link keeps the chosen file
  EXPECT_TRUE(w->SongFileChosen());
  w->cmdOK_Click();
  // No key was set, so Extra1 is stored as the four FF bytes.
  EXPECT_EQ(Row4(), "My Way|Sinatra|2|K,F,+|FFFFFFFF|swing||/s/a.txt|/other/new.kar");
}

// Song 5's links are NULL, as the import leaves them: the window shows the song, no error.
TEST_F(QEditView, ASongWithNullColumnsShowsWithoutAnError) {
  OpenOn(5);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_TRUE(w->RecordLoaded());
  EXPECT_EQ(w->TextTitle->text(), "Clip");
  EXPECT_EQ(w->LabelFile->text(), "https://v/abc");
}

TEST_F(QEditView, NoChooserForASongKindWithoutOne) {
  OpenOn(5);
  window.openAnswer = "/x.mp3";
  w->ButtonSelFile_Click(2);
  // The answer was ready, so an empty call list proves that no chooser was opened.
  EXPECT_TRUE(window.calls.empty());
  EXPECT_FALSE(w->ButtonSelFile[0]->isEnabled());
}

TEST_F(QEditView, ATooLongTxtLinkIsRefused) {
  OpenOn(4);
  const std::string big = program.Path("big.txt"), rtf = program.Path("big.rtf");
  // Both streams are temporaries that close at the end of their statement, so the files have their
  // full size before the window looks at them.
  std::ofstream(big) << std::string(65535, 'a');
  std::ofstream(rtf) << std::string(70000, 'a');
  window.openAnswer = big;
  w->ButtonSelFile_Click(1);
  EXPECT_EQ(w->LabelExfile[1]->text(), "/s/a.txt");
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Too long text file! \n Maximum size 65535 characters");
  // The limit concerns plain text only: the longer RTF file is accepted.
  window.openAnswer = rtf;
  w->ButtonSelFile_Click(1);
  EXPECT_EQ(w->LabelExfile[1]->text().toStdString(), rtf);
}

TEST_F(QEditView, DeleteTakesTheRowAndItsLocatorsThenReloadsTheList) {
  OpenOn(4);
  // This only brings up the confirmation frame; the row goes when BtYes is clicked.
  w->CommandDel->PerformClick();
  EXPECT_TRUE(w->FrameDel->isVisible());
  w->BtYes_Click();
  EXPECT_TRUE(QTest::qWaitFor([this] { return Closed(); }));
  // The second count covers the whole table, because song 4 owned the only locator.
  EXPECT_EQ(Sqlite3(Working(), "SELECT count(*) FROM Songs WHERE ID = 4; SELECT count(*) FROM Locatori"), "0\n0");
  EXPECT_EQ(reopened, std::vector<uint8_t>{2});
}

TEST_F(QEditView, CopyAsksThenCopiesIntoTheChosenList) {
  OpenOn(4);
  w->ComboSongList->setListIndex(4);
  // Answer 2 declines, so the two seeded songs remain alone. Answer 1 then makes the copy in list
  // 5, which is index 4.
  box.answer = 2;
  w->cmdDuplica_Click();
  EXPECT_EQ(SongCount(), 2);
  box.answer = 1;
  w->cmdDuplica_Click();
  EXPECT_EQ(box.calls.back().text, "Duplicate Files in the Database? in:\nF5 - 5 : List 5");
  EXPECT_EQ(Sqlite3(Working(), "SELECT SongList, Title FROM Songs WHERE ID > 5"), "5|My Way");
}

TEST_F(QEditView, BookingEntryEditsTheListInMemory) {
  FileEntry& e = OpenOnBooking(1);
  EXPECT_EQ(w->LabelID->text(), "F10 Song");
  EXPECT_EQ(w->TextF10Key->text(), "");  // attached to the database: its own key starts empty
  EXPECT_TRUE(w->LabelDbSettings->isVisible());
  EXPECT_FALSE(w->TextInterpreter->isVisible());
  ExpectPicture("quick_edit_booking");
  const std::string before = Row4();

  w->TextF10Key->setText("20");
  w->TextTitle->setText("Retitled");
  QTest::keyClick(w->TextF10Key, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([this] { return Closed(); }));
  EXPECT_EQ(e.Title, "Retitled");
  // The typed 20 is stored as 12. Giving the entry a key of its own also cuts its tie to song 4,
  // hence the SongID of 0, and the database row is left alone.
  EXPECT_EQ(e.KeyNumber, 12);
  EXPECT_EQ(e.SongID, 0);
  EXPECT_EQ(e.ListNumber, kBookingListSlot);
  EXPECT_EQ(Row4(), before);
}

TEST_F(QEditView, BookingEntryWithAnEmptyKeyStaysAttached) {
  FileEntry& e = OpenOnBooking(0);
  w->cmdOK_Click();
  EXPECT_EQ(e.SongID, 4);
  // The tie to song 4 is kept, and the earlier shift of 3 is replaced by 0.
  EXPECT_EQ(e.KeyNumber, 0);
}

}  // namespace
}  // namespace tb
