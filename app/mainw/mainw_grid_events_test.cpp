// The main window's song grid events, the open-file command, the song labels' clicks, files
// dropped on the window and the search in the grid.
#include <gtest/gtest.h>

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <filesystem>

#include "app/command_files.h"
#include "app/key_table.h"
#include "app/mainw/mainw_test_support.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/song_road_test_support.h"
#include "core/file_dialogs.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "songdb/midi_fixtures.h"
#include "songs/booking_list.h"
#include "songs/booking_list_files.h"
#include "songs/played_songs_history.h"
#include "songs/key_level_commands.h"
#include "songs/media_grid_model.h"
#include "songs/view/explorer_grid_view.h"
#include "songs/view/explorer_search_bar.h"
#include "songs/view/media_explorer_ctl.h"
#include "testing/file_bytes.h"
#include "testing/wait_until.h"

namespace tb::testing {
namespace {

using testing::ListedTitles;
using GridEvents = SongRoadTest;

// Enter loads the selected song, unless a crossfade runs; either way the typed text ends.
TEST_F(GridEvents, EnterLoadsTheSelectedSong) {
  OpenSongFolder();
  Select(1);
  Ui().CrossfadeRunning = true;
  w->SongList.TextRS->setText("ab");
  w->SongList.TextRS->show();
  QTest::keyClick(w->SongList.MSfilesgrid, Qt::Key_Return);
  EXPECT_NE(Title(), "B Sing");
  EXPECT_TRUE(w->SongList.TextRS->isHidden());
  EXPECT_EQ(w->SongList.TextRS->text(), "");
  Ui().CrossfadeRunning = false;
  QTest::keyClick(w->SongList.MSfilesgrid, Qt::Key_Return);
  EXPECT_EQ(Title(), "B Sing");
  EXPECT_EQ(NextTitle(), "C Tone");
}

// Type-ahead by the options: mode 0 jumps by letter without the box; modes 1 to 6 search the
// typed text, which ends one pause after its last key; "+" and space end it at once.
TEST_F(GridEvents, TypedCharactersSearchTheList) {
  OpenSongFolder();
  Settings().RicDigitazione = 0;
  Select(0);
  QTest::keyClick(w->SongList.MSfilesgrid, Qt::Key_D);
  EXPECT_EQ(CurrentGridEntry().Title, "D Words");
  EXPECT_TRUE(w->SongList.TextRS->isHidden());
  // The found cell is the top-left visible one.
  EXPECT_EQ(FilesGrid().TopRow(), FilesGrid().Row());
  EXPECT_EQ(FilesGrid().LeftCol(), FilesGrid().Col());
  EXPECT_EQ(w->StatusBar.LbList->text(), "D Words - ");

  Settings().RicDigitazione = 5;
  Select(0);
  QTest::keyClicks(w->SongList.MSfilesgrid, "eCh");
  EXPECT_EQ(CurrentGridEntry().Title, "E Charts");
  EXPECT_EQ(w->SongList.TextRS->text(), "eCh");
  EXPECT_FALSE(w->SongList.TextRS->isHidden());
  EXPECT_EQ(w->SongList.TypeAheadPause.interval(), 2000);
  QTest::keyClick(w->SongList.MSfilesgrid, Qt::Key_Plus);
  EXPECT_TRUE(w->SongList.TextRS->isHidden());
  EXPECT_EQ(CurrentGridEntry().Title, "E Charts");

  Settings().RicDigitazione = 2;
  // The title without its spaces begins with the typed text.
  QTest::keyClicks(w->SongList.MSfilesgrid, "cto");
  EXPECT_EQ(CurrentGridEntry().Title, "C Tone");
  EXPECT_EQ(w->SongList.TypeAheadPause.interval(), 2000);
  w->SongList.TypeAheadPause.setInterval(1);
  EXPECT_TRUE(QTest::qWaitFor([this] { return w->SongList.TextRS->isHidden(); }, 10000));
  EXPECT_EQ(w->SongList.TextRS->text(), "");
}

// With the list in columns, Up on a column's first row and Down on its last wrap, but only on
// the second press that finds the selection there.
TEST_F(GridEvents, ArrowKeysWrapFromColumnToColumn) {
  Settings().PosSlist = 1;
  Settings().RowsSlist = 2;
  Settings().MainCols = 3;
  SongGrid().SongGridRowsPerColumn = 2;
  SongGrid().SongGridColumnCount = 4;
  OpenSongFolder();
  ASSERT_EQ(FilesGrid().Rows(), 2);
  w->SongList.MSfilesgrid->setFocus();
  Select(4);  // column 2, row 0
  QTest::keyClick(w->SongList.MSfilesgrid, Qt::Key_Up);
  EXPECT_EQ(FilesGrid().Col(), 2);
  QTest::keyClick(w->SongList.MSfilesgrid, Qt::Key_Up);
  EXPECT_EQ(FilesGrid().Col(), 1);
  EXPECT_EQ(FilesGrid().Row(), 1);
  EXPECT_EQ(CurrentGridEntry().Title, "D Words");
  // The press that reaches the last row stays there; the next one moves on to the next column.
  QTest::keyClick(w->SongList.MSfilesgrid, Qt::Key_Up);
  QTest::keyClick(w->SongList.MSfilesgrid, Qt::Key_Down);
  EXPECT_EQ(FilesGrid().Col(), 1);
  EXPECT_EQ(FilesGrid().Row(), 1);
  QTest::keyClick(w->SongList.MSfilesgrid, Qt::Key_Down);
  EXPECT_EQ(FilesGrid().Col(), 2);
  EXPECT_EQ(FilesGrid().Row(), 0);
  // Column 0's first row never wraps.
  Select(0);
  QTest::keyClick(w->SongList.MSfilesgrid, Qt::Key_Up);
  QTest::keyClick(w->SongList.MSfilesgrid, Qt::Key_Up);
  EXPECT_EQ(FilesGrid().Col(), 0);
  EXPECT_EQ(FilesGrid().Row(), 0);
}

// Files dropped on the grid join the booking list: only the playable ones are counted, and
// only those really added.
TEST_F(GridEvents, FilesDroppedOnTheGridJoinTheBookingList) {
  OpenSongFolder();
  w->SongList.MSfilesgrid_OLEDragDrop({"/s/a.mp3", "/s/b.pdf", "/s/c.KAR", "/s/d.wmv", "/s/e.cdg", "/s/f.Midi"});
  EXPECT_EQ(w->LyricArea.LabelSave->text(), "3 Files inserted in F10");
  EXPECT_FALSE(w->LyricArea.LabelSave->isHidden());
  EXPECT_EQ(SongLists().CurrentSlot, 10);
  // A title is the file's name less its last four characters.
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"a", "c", "f."}));
  // A full list adds nothing, and says so.
  Booking().F10Count = kF10AddLimit;
  w->SongList.MSfilesgrid_OLEDragDrop({"/s/g.mp3"});
  EXPECT_EQ(w->LyricArea.LabelSave->text(), "0 Files inserted in F10");
}

// One file dropped outside the booking frame loads by its ending; one on the frame is booked;
// several are appended to the booking list.
TEST_F(GridEvents, FilesDroppedOnTheWindow) {
  OpenSongFolder();
  Select(0);
  w->Road.loadFromList();
  ASSERT_EQ(NextTitle(), "B Sing");
  const std::string midi = Midi("Dropped.mid");
  w->Drops.Form_OLEDragOver(5, 5, 2);
  EXPECT_FALSE(w->Drops.FrameOleBook->isHidden());
  EXPECT_FALSE(w->Drops.DropOnBookingFrame);
  w->Drops.Form_OLEDragDrop(QStringList{QString::fromStdString(midi)});
  EXPECT_TRUE(w->Drops.FrameOleBook->isHidden());
  EXPECT_EQ(Kind(), kMidiSong);
  EXPECT_EQ(Title(), "Dropped");
  EXPECT_EQ(NextTitle(), "STOP");
  EXPECT_EQ(CurrentSongSlot().Id, 0);

  // A file no row knows is refused with a notice: the song and its booking stay.
  Select(0);
  w->Road.loadFromList();
  const std::string doc = dir.Write("letter.odt", "x");
  w->Drops.Form_OLEDragDrop(QStringList{QString::fromStdString(doc)});
  EXPECT_EQ(Title(), "A Night");
  EXPECT_EQ(NextTitle(), "B Sing");
  EXPECT_NE(w->LyricArea.LabelSave->text().toStdString().find(doc), std::string::npos);

  // On the booking frame, whatever its type: a ".MIDI" file is booked with the type "mid".
  const std::string booked = Midi("Booked.MIDI");
  const QRect f = w->Drops.FrameOleBook->geometry();
  w->Drops.Form_OLEDragOver(f.left() + 5, f.top() + 5, 2);
  EXPECT_TRUE(w->Drops.DropOnBookingFrame);
  EXPECT_EQ(w->Drops.FrameOleBook->palette().color(QPalette::Window), QColor(155, 132, 142));
  w->Drops.Form_OLEDragDrop(QStringList{QString::fromStdString(booked)});
  EXPECT_EQ(SongRoad().MediaFileToBook.Type, "mid");
  EXPECT_EQ(NextSongSlot().File, booked);
  EXPECT_EQ(NextTitle().rfind("Booked", 0), 0u);
  EXPECT_EQ(Title(), "A Night");

  // Several files: the playable ones join the booking list, PDF and list files are skipped.
  w->Drops.Form_OLEDragDrop(QStringList{"/s/x.mp3", "/s/y.pdf", "/s/z.tmt", "/s/l.f10list"});
  EXPECT_EQ(w->LyricArea.LabelSave->text(), "2 Files inserted in F10");
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"x", "z"}));

  // Leaving the window hides the frame at the key timer's next tick; text is refused.
  w->Drops.Form_OLEDragOver(5, 5, 2);
  w->Drops.Form_OLEDragOver(0, 0, 1);
  EXPECT_FALSE(w->Drops.FrameOleBook->isHidden());
  w->KeyTick.TimerKey_Timer();
  EXPECT_TRUE(w->Drops.FrameOleBook->isHidden());
  w->Drops.Form_OLEDragDrop(std::nullopt);
  EXPECT_EQ(dialogs.shown.back(), "Info|ClipBoard copy or zipped files are not supported.");
}

// The explorer row the cursor rests on gets its song check after half a second of quiet
// key-timer ticks; a held arrow key starts the wait again.
TEST_F(GridEvents, TheExplorerRowAtRestIsCheckedByTheKeyTimer) {
  WriteBytes(dir.Path("plain.mid"), Smf({Note()}));
  WriteBytes(dir.Path("sung.mid"), Smf({Lyrics() + Note()}));
  Ui().MediaExplorerIsView = true;
  Settings().ckmedia = true;
  MediaExplorerCtl& e = w->SongList.Explorer();
  e.Grid().FillFromPaths({dir.Path("plain.mid"), dir.Path("sung.mid")}, 5);
  Ui().SongCheckRequested = false;
  e.SetCurrentRow(2);
  ASSERT_TRUE(Ui().SongCheckRequested);
  for (int tick = 0; tick < 20; ++tick) w->KeyTick.TimerKey_Timer();
  w->SongList.ArrowKeyHeld = true;
  w->KeyTick.TimerKey_Timer();
  w->SongList.ArrowKeyHeld = false;
  for (int tick = 0; tick < 25; ++tick) w->KeyTick.TimerKey_Timer();
  EXPECT_EQ(e.Grid().Text(2, 0), "M");
  w->KeyTick.TimerKey_Timer();
  EXPECT_EQ(e.Grid().Text(2, 0), "M[k]");
  EXPECT_FALSE(Ui().SongCheckRequested);

  // Without the setting nothing is checked.
  Settings().ckmedia = false;
  e.SetCurrentRow(1);
  e.Grid().SetText(2, 0, "M");
  e.SetCurrentRow(2);
  for (int tick = 0; tick < 30; ++tick) w->KeyTick.TimerKey_Timer();
  EXPECT_EQ(e.Grid().Text(2, 0), "M");
}

// In the explorer layout the wheel scrolls the explorer's grid five lines a turn of any size.
TEST_F(GridEvents, TheWheelScrollsTheExplorerGridInItsLayout) {
  std::filesystem::create_directories(dir.Path("many"));
  for (int i = 0; i < 40; ++i) WriteBytes(dir.Path("many/Song " + std::to_string(i) + ".mid"), "x");
  Settings().MedExpDir = dir.Path("many");
  Settings().mediapatt = "*.mid;";
  w->Browse().PopExplorer_Click();
  QScrollBar* bar = w->SongList.Explorer().Flex_Media->verticalScrollBar();
  ASSERT_TRUE(testing::WaitUntil([&] {
    QCoreApplication::processEvents();
    return bar->maximum() >= 10;
  }));
  w->MouseWheel(0, -360, 0, 0);
  EXPECT_EQ(bar->value(), 5);
  w->MouseWheel(0, 120, 0, 0);
  EXPECT_EQ(bar->value(), 0);
}

// In the explorer layout Insert and the plus keys put the explorer's row into the F10 list and Esc
// stops, unless one of its text boxes has the keys; Tab held finds the next row once a press;
// Ctrl+Alt keys in its grid are the window's commands.
TEST_F(GridEvents, TheExplorersKeysWaitForItsTextBoxes) {
  std::filesystem::create_directories(dir.Path("few"));
  for (const char* name : {"One.mid", "Two.mid", "Three.mid"}) WriteBytes(dir.Path(std::string("few/") + name), "x");
  Settings().MedExpDir = dir.Path("few");
  Settings().mediapatt = "*.mid;";
  w->Browse().PopExplorer_Click();
  MediaExplorerCtl& e = w->SongList.Explorer();
  ASSERT_TRUE(testing::WaitUntil([&] {
    QCoreApplication::processEvents();
    return e.Grid().Rows() == 4;
  }));
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  const auto key = [&](int code) {
    int16_t k = int16_t(code);
    w->Keys.HandleKeyCommand(k, 0);
  };
  Settings().DBEsc = false;
  e.SearchBar().titoloRic->setFocus();
  ASSERT_TRUE(testing::WaitUntil([] { return bool(Ui().ExplorerTextFocus); }));
  for (int code : {45, 107, 187, 27}) key(code);
  EXPECT_EQ(Booking().F10Count, 0);
  EXPECT_EQ(KeyCommands().EscPressCount, 0);
  e.Flex_Media->setFocus();
  ASSERT_TRUE(testing::WaitUntil([] { return !Ui().ExplorerTextFocus; }));
  for (int code : {45, 107, 187}) key(code);
  EXPECT_EQ(Booking().F10Count, 3);
  QTest::keyClick(e.Flex_Media, Qt::Key_Plus);  // past the grid's own keys
  EXPECT_EQ(Booking().F10Count, 4);
  key(27);
  EXPECT_EQ(KeyCommands().EscPressCount, 1);

  // Find-next with an empty search box: the next row, once for each press of Tab.
  forms::InstallKeyStateTracker();
  e.SetCurrentRow(1);
  QTest::keyPress(e.Flex_Media, Qt::Key_Tab);
  w->KeyTick.TimerKey_Timer();
  w->KeyTick.TimerKey_Timer();
  QTest::keyRelease(e.Flex_Media, Qt::Key_Tab);
  EXPECT_EQ(e.CurrentRow(), 2);
  w->KeyTick.TimerKey_Timer();
  QTest::keyPress(e.Flex_Media, Qt::Key_Tab);
  w->KeyTick.TimerKey_Timer();
  QTest::keyRelease(e.Flex_Media, Qt::Key_Tab);
  EXPECT_EQ(e.CurrentRow(), 3);

  QTest::keyClick(e.Flex_Media, Qt::Key_P, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(e.isVisible()) << "the performance layout";
}

// A booking-list file dropped alone fills list 10 from the file and shows it, even when shown.
TEST_F(GridEvents, ADroppedBookingListFileIsShown) {
  w->SongList.MSfilesgrid_OLEDragDrop({"/s/old.mid"});
  ASSERT_EQ(SongLists().CurrentSlot, 10);
  Booking().reset();
  AddSongToF10("/s/one.mp3", 0, "");
  AddSongToF10("/s/two.kar", 0, "");
  const std::string file = dir.Path("set.F10List");
  WriteF10ListFile(file);
  Booking().reset();
  w->Drops.Form_OLEDragDrop(QStringList{QString::fromStdString(file)});
  EXPECT_EQ(SongLists().CurrentSlot, 10);
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"one", "two"}));
}

// A booking-list file from a second start, the start's own command line or a drop fills list 10
// and shows it, even while it is shown.
TEST_F(GridEvents, ABookingListFileFillsAndShowsTheBookingList) {
  BookingList& b = Booking();
  b.F10List[0] = {"First", "/s/first.kar", "KAR", 0, true, "", 10, 0};
  b.F10List[1] = {"Second", "/s/second.mp3", "mp3", 0, false, "", 10, 0};
  b.F10Count = 2;
  const std::string file = dir.Path("Gig.F10list");
  WriteF10ListFile(file);
  for (int way = 0; way < 3; ++way) {
    b.reset();
    SongLists().CurrentSlot = 10;
    w->SongList.FrameList->hide();
    if (way == 0) HandleCopyData("\"" + file + "\"");
    else if (way == 1) OpenCommandLineFile(file);
    else w->Drops.Form_OLEDragDrop(QStringList{QString::fromStdString(file)});
    EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"First", "Second"})) << way;
    EXPECT_EQ(SongLists().CurrentSlot, 10) << way;
    EXPECT_TRUE(w->SongList.FrameList->isVisible()) << way;
  }
}

// Delete over the shown booking list takes out the chosen booking, and that one only; the key
// is no typed character for the list's search.
TEST_F(GridEvents, DeleteOverTheBookingListRemovesTheChosenBooking) {
  Settings().PosSlist = 0;
  for (const char* title : {"/s/one.mp3", "/s/two.mp3", "/s/three.mp3"}) AddSongToF10(title, 0, "");
  w->SongList.OpenSongList(10);
  ASSERT_TRUE(w->SongList.ListShown());
  ASSERT_EQ(ListedTitles(), (std::vector<std::string>{"one", "two", "three"}));
  w->SongList.MSfilesgrid->setFocus();
  FilesGrid().SetCurrentCell(1, 0);
  // As X11 delivers it: with the DEL character as its text.
  QTest::sendKeyEvent(QTest::Click, w->SongList.MSfilesgrid, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
  EXPECT_EQ(Booking().F10Count, 2);
  EXPECT_EQ(ListedTitles(), (std::vector<std::string>{"one", "three"}));
}

// The open-file command: the filter of every song type, then the file by its ending, outside the
// database; a CD+G file plays its MP3; Cancel changes nothing.
TEST_F(GridEvents, TheOpenFileCommand) {
  ChosenFileDialog dialog;
  const auto dialogRegistration = FileDialogSlot.Register(&dialog);
  OpenSongFolder();
  Select(0);
  w->Road.loadFromList();
  w->OpenFile.CmdLOADFILE_Click();
  EXPECT_EQ(Title(), "A Night");
  EXPECT_EQ(NextTitle(), "B Sing");
  EXPECT_EQ(dialog.filter.rfind("Supported files (*.mid;*.kar;", 0), 0u);
  EXPECT_NE(dialog.filter.find("|File BITMAP(*.bmp)|*.bmp|"), std::string::npos);
  EXPECT_TRUE(dialog.filter.ends_with("|File YouTube (*.ytb)|*.ytb|"));

  Mp3("clip.mp3");
  dialog.chosen = dir.Path("clip.cdg");
  w->OpenFile.CmdLOADFILE_Click();
  EXPECT_EQ(Kind(), kAudioSong);
  EXPECT_EQ(AudioState().AudioFilePath, dir.Path("clip.mp3"));
  EXPECT_EQ(NextTitle(), "STOP");
  EXPECT_EQ(CurrentSongSlot().Id, 0);

  // The types only the grid loads are not opened here.
  Select(0);
  w->Road.loadFromList();
  dialog.chosen = Midi("groove.mgv");
  w->OpenFile.CmdLOADFILE_Click();
  EXPECT_EQ(Title(), "A Night");
}

// In the explorer's layout, after an MP3 played there two semitones up, a MIDI song handed over
// by a second start is the song: its type on the label and the entry, its own key, its line in
// the history.
TEST_F(GridEvents, AMidiSongHandedOverInTheExplorerLayoutIsTheSong) {
  std::filesystem::create_directories(dir.Path("few"));
  Mp3("few/One.mp3");
  Settings().MedExpDir = dir.Path("few");
  Settings().mediapatt = "*.mp3;";
  Settings().Autostart = 1;
  w->Browse().PopExplorer_Click();
  MediaExplorerCtl& e = w->SongList.Explorer();
  ASSERT_TRUE(testing::WaitUntil([&] {
    QCoreApplication::processEvents();
    return e.Grid().Rows() == 2;
  }));
  e.PlayExplorerFile(dir.Path("few/One.mp3"), 2);
  {
    std::lock_guard lock(EngineMutex());
    Song().Transpose = 2;
  }
  ASSERT_EQ(w->SongTitles.LabelType[0]->text(), "MP3");
  const std::string handed = Midi("Handed Song.mid");
  HandleCopyData("\"" + handed + "\"");
  EXPECT_EQ(Kind(), kMidiSong);
  EXPECT_EQ(CurrentSongSlot().File, handed);
  EXPECT_EQ(CurrentSongSlot().Type, "MID");
  EXPECT_EQ(w->SongTitles.LabelType[0]->text(), "MID");
  EXPECT_EQ(Title(), "Handed Song");
  std::lock_guard lock(EngineMutex());
  EXPECT_EQ(Song().Transpose, 0);
  const std::string& records = History().HistoryRecords;
  EXPECT_NE(records.substr(records.rfind('\n') + 1).find("Handed Song"), std::string::npos) << records;
}

// A MIDI song handed over by a second start is a file outside the database, as one opened from
// the menu: the right-click menu offers to import it.
TEST_F(GridEvents, AMidiSongFromASecondStartCanBeImported) {
  OpenSongFolder();
  Select(0);
  w->Road.loadFromList();
  const std::string handed = Midi("Handed Song.mid");
  HandleCopyData("\"" + handed + "\"");
  EXPECT_EQ(CurrentSongSlot().File, handed);
  w->Browse().popMen_Click();
  QAction* import = w->Browse().Item("popImportPerf");
  EXPECT_TRUE(import->isEnabled());
  EXPECT_EQ(import->text(), "Import into Database :Handed Song");
}

// The song labels' menus: the booked song removed; the loaded song's file located only when
// it is there; a right or middle click on the booked line cancels the booking.
TEST_F(GridEvents, TheSongLabelsMenus) {
  OpenSongFolder();
  Select(0);
  w->Road.loadFromList();
  std::vector<QStringList> menus;
  std::vector<std::vector<bool>> states;
  int answer = 0;
  w->PopUpChoice = [&](const QStringList& items, const std::vector<bool>& enabled) {
    menus.push_back(items);
    states.push_back(enabled);
    return answer;
  };
  QTest::mouseClick(w->SongTitles.LabelTitle, Qt::RightButton);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], QStringList{"Locate the file on the disk"});
  EXPECT_EQ(states[0], std::vector<bool>{true});
  CurrentSongSlot().File = dir.Path("gone.mid");
  w->SongTitles.LabelTitle_MouseDown(2);
  EXPECT_EQ(states[1], std::vector<bool>{false});
  w->SongTitles.LabelTitle_MouseDown(1);
  EXPECT_EQ(menus.size(), 2u);

  answer = 1;
  QTest::mouseClick(w->SongTitles.labelTitleNext, Qt::RightButton);
  EXPECT_EQ(menus[2], (QStringList{"Remove Song", "", "Locate the file on the disk"}));
  EXPECT_EQ(NextTitle(), "STOP");
  EXPECT_EQ(w->SongTitles.LabelType[1]->text(), "-");

  Select(0);
  w->Road.loadFromList();
  QTest::mouseClick(w->SongTitles.LabelAuthor2, Qt::LeftButton);
  EXPECT_EQ(NextTitle(), "B Sing");
  QTest::mouseClick(w->SongTitles.LabelAuthor2, Qt::MiddleButton);
  EXPECT_EQ(NextTitle(), "STOP");
}

// The search in the grid: the next title holding the text, accents, spaces and case aside,
// from the cell after the current one and round again; nothing found leaves the cell.
TEST_F(GridEvents, TheSearchFindsTheNextTitleHoldingTheText) {
  OpenSongFolder();
  Select(0);
  EXPECT_TRUE(w->SongList.ricercaInlista("wÒr ds", false));
  EXPECT_EQ(CurrentGridEntry().Title, "D Words");
  EXPECT_EQ(FilesGrid().TopRow(), FilesGrid().Row());
  EXPECT_EQ(w->StatusBar.LbList->text(), "D Words - ");
  EXPECT_TRUE(w->SongList.ricercaInlista("words", false));
  EXPECT_EQ(CurrentGridEntry().Title, "D Words");  // round again onto itself
  EXPECT_FALSE(w->SongList.ricercaInlista("nothing like it", false));
  EXPECT_EQ(CurrentGridEntry().Title, "D Words");
}

}  // namespace
}  // namespace tb::testing
