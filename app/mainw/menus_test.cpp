// The menu bar, the two menu holders, their captions by language, the state the menus show as
// they open and the commands the program's windows serve.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <optional>

#include "app/apply_options.h"
#include "app/mainw/mainw_test_support.h"
#include "editor/song_editor_state.h"
#include "editor/view/edit.h"
#include "editor/view/form_tmt_save.h"
#include "karaoke/view/auto_chords.h"
#include "karaoke/view/ctr_notepad.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "songs/favourite_paths.h"
#include "songs/songs_events.h"
#include "songs/view/media_explorer_ctl.h"
#include "settings/derived_settings.h"
#include "songdb/booked_song.h"
#include "songdb/view/database_export_dialog.h"
#include "songdb/view/database_online_sync.h"
#include "songdb/view/database_window.h"
#include "songdb/view/q_edit.h"
#include "controls/kaw_button.h"
#include "controls/popup_menu.h"
#include "controls/video_picture.h"
#include "core/shell_state.h"
#include "controls/window_helpers.h"
#include "app/mainw/menu_browse_w.h"
#include "remote/view/stems_form.h"
#include "app/mainw/menu_help_demo.h"
#include "audio/audio_file_length.h"
#include "app/mainw/menu_list_time.h"
#include "app/mainw/menu_menu_w.h"
#include "karaoke/view/mp3_chords_ai.h"
#include "audio/audio_output_names.h"
#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "audio/multitrack.h"
#include "cmake/reference_image.h"
#include "core/interface_texts.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "testing/env_var.h"
#include "testing/temp_folder.h"
#include "core/waiting_view.h"
#include "midi/song_model.h"
#include "midi/channel_resets.h"
#include "options/options_window.h"
#include "platform/net/local_test_server.h"
#include "platform/os/special_folders.h"
#include "settings/companion_files.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/song_state.h"
#include "songdb/grid_report.h"
#include "songdb/song_tables.h"
#include "songs/booking_list.h"
#include "songs/key_level_commands.h"
#include "songs/view/media_explorer_ctl.h"
#include "songs/set_list_names.h"
#include "songs/playback_state.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"
#include "core/named_paths.h"
#include "core/file_dialogs.h"
#include "midi/midi_recorder.h"
#include "midi/output_router.h"
#include "midi/view/midi_recording_ctl.h"
#include "platform/dao/database.h"
#include "karaoke/lyric_model.h"
#include "midi/lyric_chord_state.h"
#include "midi/play_stop.h"
#include "midi/playback_clock.h"
#include "settings/interface_pictures.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/chord_bar.h"
#include "karaoke/view/chords_transpositor.h"
#include "karaoke/view/subtitles_panel.h"
#include "testing/file_bytes.h"
#include "sound/sound_choice.h"
#include "sound/sound_tables.h"
#include "sound/user_sounds.h"
#include "sound/view/easy_instrument.h"
#include "sound/view/form_user_drums.h"
#include "songdb/view/ctr_catalogue.h"
#include "testing/recording_dialog_box.h"
#include "testing/registrations.h"
#include "testing/temp_folder.h"
#include "texts/language_file.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

using testing::ChosenFileDialog;

// Drives the main window's menus without a user and checks captions, enabled and checked states,
// and what the commands leave behind. A test usually sets process-wide state such as the settings,
// the song slots or the texts, opens a window, refreshes a menu by its opening handler or
// aboutToShow, triggers an item, and then reads the window and that state. The fixture replaces
// the modal menu loop by a runner that runs the opening handler and records the menu, so a choice
// can follow in plain sequence. State is shared across tests, so texts and settings that shape the
// start must be set before Open.
class MenusTest : public testing::MainWindowTest {
 protected:
  // These values are reached through functions that return shared objects, so they outlive a
  // single test. They are put back here, before a window exists, because several tests read
  // captions that depend on the current song, on a loaded multitrack or on the language.
  MenusTest() {
    CurrentSongSlot() = SongEntry{};
    AudioState().MultitrackLoaded = false;
    SetFixedSongListNames();
    LanguageCode() = "EN";
    // Menus run here without a modal loop: the opening handler runs, the choice is made by
    // the test afterwards.
    MenuHolder::SetMenuRunner([this](QMenu& menu, const QPoint& at) {
      // The signal goes first, so the menu's own handler has already set its captions and marks by
      // the time a test looks. The name and the position are then added together, which keeps
      // entry i of one list beside entry i of the other.
      emit menu.aboutToShow();
      shown.push_back(menu.objectName().toStdString());
      shownAt.push_back(at);
    });
  }
  // The runner installed by the constructor captures this fixture. It has to be taken out before
  // the fixture's fields are gone, or a later menu would write into destroyed vectors.
  ~MenusTest() override {
    MenuHolder::SetMenuRunner(nullptr);
  }

  // Fills the text table with English first and then lays the asked language over it, so "it"
  // reads en.lang and then it.lang. The codes are lower case, as the file names are. LanguageCode
  // is a separate setting, which this method leaves alone, so a test that needs both has to set
  // both. A failed ASSERT ends only this method, not the test that called it.
  void LoadTexts(const char* code) {
    ASSERT_TRUE(WriteLanguageFileToTable(std::string(TB_SOURCE_DIR) + "/res/lang/en.lang"));
    if (std::string(code) != "en") {
      ASSERT_TRUE(WriteLanguageFileToTable(std::string(TB_SOURCE_DIR) + "/res/lang/" + code + ".lang"));
    }
  }

  // An index of -1 asks for an item that stands alone; 0 and up ask for a member of a numbered
  // family. The three readers use the returned item at once, so they are meant for names the
  // holder knows. Where that is in question, a test calls Has first.
  static QString Text(MenuHolder& h, const char* name, int index = -1) { return h.Item(name, index)->text(); }
  static bool Checked(MenuHolder& h, const char* name, int index = -1) { return h.Item(name, index)->isChecked(); }
  static bool Enabled(MenuHolder& h, const char* name, int index = -1) { return h.Item(name, index)->isEnabled(); }

  // The booking list holding songs of these titles, shown as list 10.
  static void BookAndShow(Mainw& m, std::initializer_list<const char*> titles) {
    Settings().PosSlist = 0;
    for (const char* t : titles) {
      FileEntry e;
      e.Title = t;
      e.FilePath = std::string("/songs/") + t + ".mid";
      e.FileType = "MID";
      Booking().F10List[size_t(Booking().F10Count++)] = e;
    }
    m.SongList.OpenSongList(10);
  }
  // The booking list's titles in their order.
  static std::string BookedOrder() {
    std::string s;
    for (int i = 0; i < Booking().F10Count; ++i) s += Booking().F10List[size_t(i)].Title;
    return s;
  }

  // The object names of the menus opened, oldest first; shownAt holds the matching screen
  // positions. A test clears them before the step it wants to look at alone.
  std::vector<std::string> shown;
  std::vector<QPoint> shownAt;
};

// Each bar item is triggered with the record cleared, so the comparison with a one-entry list
// proves both that the right menu opened and that no second one did.
TEST_F(MenusTest, EveryBarItemOpensItsMenuJustUnderTheBar) {
  Mainw& m = Open(1024, 600);
  struct Case {
    QAction* item;
    const char* menu;
  };
  for (const Case& c : {Case{m.MainMenu.mnuFile, "popFile"}, Case{m.MainMenu.mnuView, "PopVisualizzazione"},
                        Case{m.MainMenu.mnuTools, "PopStrumenti"}, Case{m.MainMenu.mnuDatabase, "OpenDB"},
                        Case{m.MainMenu.mnuExtra, "popExtra"}, Case{m.MainMenu.mnuDemoSong, "popDemoSongs"}}) {
    shown.clear();
    shownAt.clear();
    c.item->trigger();
    // This has to be an ASSERT: the next line reads shownAt[0], which exists only when a menu was
    // recorded.
    ASSERT_EQ(shown, std::vector<std::string>{c.menu});
    // QRect::bottom is the last row inside the rectangle, so one more is the first row below the
    // bar. A bar at y 0 with a height of 22 has its bottom at 21, and its menu is expected at 22,
    // converted to screen coordinates.
    EXPECT_EQ(shownAt[0].y(), m.mapToGlobal(QPoint(0, m.MainMenu.MenuBar->geometry().bottom() + 1)).y()) << c.menu;
  }
  EXPECT_FALSE(m.MainMenu.mnuRemoteAssTop->isEnabled());
  // The message item differs from the six above: it shows the notifications frame in the window
  // instead of opening a menu.
  m.MainMenu.mnuMessage->trigger();
  EXPECT_TRUE(m.Notices.FrameNotifications->isVisible());
  // A right click on the window's background pops up its menu where the mouse is.
  shown.clear();
  shownAt.clear();
  emit m.MainMenuRequested(m.mapToGlobal(QPoint(300, 200)));
  ASSERT_EQ(shown, std::vector<std::string>{"popMen"});
  EXPECT_EQ(shownAt[0], m.mapToGlobal(QPoint(300, 200)));
  // A right click on the song grid pops up the song-list menu with the cell's title.
  FileEntry e;
  e.Title = "Volare";
  // The entry is put into cell 0, 0 because the click below lands 5 pixels in from the grid's top
  // left corner. The list frame must be shown before the click. The title in the item's caption
  // proves that the opening handler read the clicked cell.
  SongLists().GridEntries.Set(0, 0, e);
  shown.clear();
  m.SongList.FrameList->show();
  QTest::mouseClick(m.SongList.MSfilesgrid->viewport(), Qt::RightButton, {}, QPoint(5, 5));
  ASSERT_EQ(shown, std::vector<std::string>{"popOnList"});
  EXPECT_EQ(m.Menus().Item("Prenota")->text(), "Book a Song:Volare");
}

// Opens every listed menu through Qt's own popup, once for each of three play states. With no
// runner set and popup used in place of a modal call, control comes back at once and the menu can
// be checked and hidden. The captions are read after the inner loop, which has by then opened the
// menus that set them.
TEST_F(MenusTest, EveryMenuOpensOffscreenInEveryPlayState) {
  Mainw& m = Open(1024, 600);
  MenuHolder::SetMenuRunner(nullptr);
  struct State {
    SongKind kind;
    const char* file;
    bool multitrack;
    const char* import;  // the right-click menu's import item
    const char* saving;  // the Tools menu's saving item
  };
  // The long title shows how the import caption is cut: its first 24 characters, "Day in the
  // multitrack st", are followed by three dots. The MIDI state shows the file's name without
  // folder and extension instead, "Night" for "/songs/Night.mid".
  m.SongTitles.LabelTitle->setText("Day in the multitrack studio, take two");
  for (const State& s :
       {State{kNoSong, "", false, "Import into Database", "Saving Songs"},
        State{kMidiSong, "/songs/Night.mid", false, "Import into Database :Night", "Saving Songs"},
        State{kAudioSong, "/songs/Day.mp3", true, "Import into Database :Day in the multitrack st...",
              "Create or edit TMT file (Audio-Multitrack)"}}) {
    Song().SongKind = s.kind;
    CurrentSongSlot().File = s.file;
    AudioState().MultitrackLoaded = s.multitrack;
    for (const char* name : {"popMen", "popFile", "PopStrumenti", "PopSngList", "popDB", "OpenDB", "PopDataImport",
                             "popDeviceAllow", "popDevice", "PopSuoni", "PopVisualizzazione", "DBMenu"}) {
      QMenu* menu = m.Browse().Menu(name);
      menu->popup(m.mapToGlobal(QPoint(10, 30)));
      EXPECT_TRUE(menu->isVisible()) << name;
      menu->hide();
    }
    EXPECT_EQ(Text(m.Browse(), "popImportPerf"), s.import);
    EXPECT_EQ(Text(m.Browse(), "SalvataggioFisicoSong"), s.saving);
    for (const char* name : {"popTxtAutoScrolling", "popYoutubeMenu", "popFavoritesMenuF10", "popFlexMenu",
                             "popContestMenu", "popOnList", "PopMultiTrackOut", "PopVoiceList", "PopVoiceListShort",
                             "PopMidiChOut", "popExtra", "popLocStruttura", "PopReport", "popDemoSongs",
                             "popFavoriteMenu"}) {
      QMenu* menu = m.Menus().Menu(name);
      menu->popup(m.mapToGlobal(QPoint(10, 30)));
      EXPECT_TRUE(menu->isVisible()) << name;
      menu->hide();
    }
  }
  // The song kind is shared state, which the fixture's constructor does not set, so it is put back
  // here.
  Song().SongKind = kNoSong;
}

// Checks one table of captions against both holders, in English and then in Italian. The browse
// field tells which holder owns the item, and a null Italian text leaves that caption unchecked in
// the Italian pass.
TEST_F(MenusTest, CaptionsFollowTheLanguageOfTheLoad) {
  struct Case {
    bool browse;
    const char* name;
    int index;
    const char* english;
    const char* italian;
  };
  // The captions are compared as QAction holds them. The doubled "&&" is Qt's way to write one
  // visible ampersand, and spaces at the end of a text or doubled inside it are part of the
  // comparison.
  const Case cases[] = {
      {true, "PopOpzioni", -1, "Options", "Opzioni"},
      {true, "Close", -1, "Close", "Chiudi"},
      {true, "popListClose", -1, "Close", "Chiudi"},
      {true, "PopFileFuncEx", 0, "Stop at the end of each song (performance)",
       "Stop alla fine di ogni brano (performance)"},
      {true, "popZazozPryMode", 0, "Priority karaoke meta events ", "Priorità karaoke meta eventi"},
      {true, "popMenF11", 2, "Clear FolderList F11", "Svuota FolderList  F11"},
      {true, "FileLoadF10", -1, "Load List F10", "Carica Lista F10"},
      {true, "Txt1", -1, "Tamboro Classic", "Tamboro Classic"},
      {true, "PopPerformanceView", -1, "Performance    [Ctrl + Alt + P]", "Performance    [Ctrl + Alt + P]"},
      {true, "popDBGold", -1, "Create Tamboro Gold iOS Database ", nullptr},
      {true, "PopfontSize", 0, "Enlarge Font", "Ingrandisci Carattere"},
      {true, "popUsaSfondo", -1, "Use background image (Main screen)", "Usa immagine di sfondo (Schermo principale)"},
      {true, "popSetUcaseMode", 1, "Show in UPPERCASE", "Mostra in MAIUSCOLO"},
      {true, "PopChdBarMon", -1, "Chord Bar in the karaoke monitor [Shift + C]",
       "Barra Accordi nel monitor karaoke [Shift + C]"},
      {true, "PopMidiRecorder", -1, "MIDI Recorder", "Registratore MIDI"},
      {true, "popRepairDb", -1, "Repair Database", "Ripara Database"},
      {true, "popDBm", 5, "Back Up of the database", "Back Up del database"},
      {true, "popKaraokeMode", 1, "Mode songbook", "Mode songbook"},
      {false, "popLockChann", 0, "Channel blocked", "Canale bloccato"},
      {false, "popShortCuts", -1, "Keyboard shortcuts", "Scorciatoie da tastiera"},
      {false, "popHelp", -1, "Guide && Video tutorial", "Guida && Video tutorial"},
      {false, "popScreenSharing", -1, "Screen Sharing", "Condivisione Schermo"},
  };
  for (const char* code : {"en", "it"}) {
    LoadTexts(code);
    // Texts and language code are both in place before Open, so the window starts in the language
    // of this pass.
    LanguageCode() = code == std::string("en") ? "EN" : "IT";
    Mainw& m = Open(1024, 600);
    const bool it = code == std::string("it");
    for (const Case& c : cases) {
      // The two holders are different classes, and the conditional operator needs one common type.
      // Both sides are therefore cast to their shared base.
      MenuHolder& h = c.browse ? static_cast<MenuHolder&>(m.Browse()) : static_cast<MenuHolder&>(m.Menus());
      const char* want = it ? c.italian : c.english;
      if (want) {
        // The expected texts are UTF-8 in the source, so accented letters such as the one in
        // "Priorità" must be decoded as such.
        EXPECT_EQ(Text(h, c.name, c.index), QString::fromUtf8(want)) << code << " " << c.name;
      }
    }
    EXPECT_EQ(m.MainMenu.mnuTools->text(), it ? "Strumenti" : "Tools");
    EXPECT_EQ(m.MainMenu.mnuView->text(), it ? QString::fromUtf8("Modalità di visualizzazione") : "View mode");
    // The catalogue items are not offered in English.
    EXPECT_EQ(m.Browse().Item("popCatalogue")->isVisible(), it);
    EXPECT_EQ(m.Menus().Item("popMoreBasiOnline")->isVisible(), it);
    // In the English pass the table is changed to Italian under the open window. Calling
    // SetMenuCaptions then gives the existing items their new texts, so a change of table needs
    // this call to show.
    if (!it) {
      LoadTexts("it");
      m.Browse().SetMenuCaptions();
      EXPECT_EQ(Text(m.Browse(), "PopOpzioni"), "Opzioni") << "the captions of the texts now loaded";
    }
    w.reset();
  }
}

// A language that lacks a text shows the English one beneath it.
TEST_F(MenusTest, PortugueseCaptionsStandOverTheEnglishOnes) {
  LoadTexts("pt");
  LanguageCode() = "PT";
  Mainw& m = Open(1024, 600);
  EXPECT_EQ(Text(m.Browse(), "Close"), "Perto");
  EXPECT_EQ(Text(m.Browse(), "popListClose"), "Perto");
  EXPECT_EQ(Text(m.Browse(), "PopOpzioni"), QString::fromUtf8("Opções"));
  EXPECT_EQ(Text(m.Browse(), "popSetUcaseMode", 1), "Show in UPPERCASE");
}

// A new table alone must not change the menus of a running window. Menus is called once before
// Italian is loaded; Browse is first asked for in this test after it. Both are still expected to
// speak English.
TEST_F(MenusTest, ALanguageChosenLaterWaitsForTheNextStart) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  m.Menus();
  LoadTexts("it");
  EXPECT_EQ(Text(m.Browse(), "PopOpzioni"), "Options");
  EXPECT_EQ(Text(m.Menus(), "popShortCuts"), "Keyboard shortcuts");
}

TEST_F(MenusTest, TheRightClickMenuShowsTheLoadedSong) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  // One reference is kept throughout; the opening handler is called again after each change,
  // because the captions and marks are brought up to date there and not when a setting is written.
  BrowseW& b = m.Browse();
  // The item names the song only when there is a file and it has no database number. No file gives
  // the plain caption, "/songs/My Song.mid" with Id 0 adds "My Song", and Id 12 goes back to the
  // plain caption.
  b.popMen_Click();
  EXPECT_EQ(Text(b, "popImportPerf"), "Import into Database");
  CurrentSongSlot().File = "/songs/My Song.mid";
  CurrentSongSlot().Id = 0;
  b.popMen_Click();
  EXPECT_EQ(Text(b, "popImportPerf"), "Import into Database :My Song");
  CurrentSongSlot().Id = 12;
  b.popMen_Click();
  EXPECT_EQ(Text(b, "popImportPerf"), "Import into Database");

  // The two mode settings count differently. ModalitaKaraoke starts at 0, so 9 marks Txt10 alone.
  // KaraokeMonitorMode 0 marks none of the seven monitor items. The letter case setting is the
  // index of its item, so 2 marks the third.
  Settings().ModalitaKaraoke = 9;
  Settings().KaraokeMonitorMode = 0;
  Settings().ulcaseKar = 2;
  b.popMen_Click();
  for (const char* item : {"Txt1", "Txt2", "Txt3", "Txt4", "txt6", "Txt5", "Txt7", "Txt8", "Txt9"}) {
    EXPECT_FALSE(Checked(b, item)) << item;
  }
  EXPECT_TRUE(Checked(b, "Txt10"));
  for (const char* item : {"Txt1k", "Txt2k", "Txt3k", "Txt4k", "Txt5k", "Txt6k", "Txt7k"}) {
    EXPECT_FALSE(Checked(b, item)) << item;
  }
  EXPECT_TRUE(Checked(b, "popSetUcaseMode", 2));
  EXPECT_FALSE(Checked(b, "popSetUcaseMode", 0));
  // The songbook is offered for MIDI and audio songs only.
  Song().SongKind = kMidiSong;
  b.popMen_Click();
  EXPECT_TRUE(Enabled(b, "PopExpSongBook"));
  Song().SongKind = kVideoSong;
  b.popMen_Click();
  EXPECT_FALSE(Enabled(b, "PopExpSongBook"));
  Song().SongKind = kNoSong;
}

// The marks of items 0 and 3 are the reverse of their settings: with AutoNext true and Autostart 1
// both are unmarked, and choosing them clears the setting and sets the mark. Items 1 and 2 follow
// StopAllaFine and NextRNDM directly.
TEST_F(MenusTest, PlayModeOptionsToggleAndShowTheirState) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  ProgramSettings& o = Settings();
  o.AutoNext = true;
  o.Autostart = 1;
  // Cleared by hand so that the later check can tell that choosing an item marked the options as
  // changed.
  o.SettingsChanged = false;
  b.PopFile_Click();
  EXPECT_FALSE(Checked(b, "PopFileFuncEx", 0));
  EXPECT_FALSE(Checked(b, "PopFileFuncEx", 3));
  b.Item("PopFileFuncEx", 0)->trigger();
  EXPECT_FALSE(o.AutoNext);
  EXPECT_TRUE(Checked(b, "PopFileFuncEx", 0));
  EXPECT_TRUE(o.SettingsChanged);
  b.Item("PopFileFuncEx", 3)->trigger();
  EXPECT_EQ(o.Autostart, 0);
  EXPECT_TRUE(Checked(b, "PopFileFuncEx", 3));
  // Two triggers of the same item must cancel out, so both settings are expected to be false after
  // the loop. A single trigger of item 1 then shows that the toggle does switch on.
  for (int i : {1, 2}) {
    b.Item("PopFileFuncEx", i)->trigger();
    b.Item("PopFileFuncEx", i)->trigger();
  }
  EXPECT_FALSE(o.StopAllaFine);
  EXPECT_FALSE(o.NextRNDM);
  b.Item("PopFileFuncEx", 1)->trigger();
  EXPECT_TRUE(o.StopAllaFine);
  EXPECT_TRUE(Checked(b, "PopFileFuncEx", 1));

  // The value is the index of the marked item, and the group has three items: 2 marks the last
  // one, while 3 matches none and leaves all unmarked. The signal is sent by hand because that is
  // where the marks are refreshed.
  o.MLIVEPRY = 2;
  emit b.Menu("popZazozPry(0)")->aboutToShow();
  EXPECT_FALSE(Checked(b, "popZazozPryMode", 0));
  EXPECT_FALSE(Checked(b, "popZazozPryMode", 1));
  EXPECT_TRUE(Checked(b, "popZazozPryMode", 2));
  o.MLIVEPRY = 3;
  emit b.Menu("popZazozPry(0)")->aboutToShow();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Checked(b, "popZazozPryMode", i));
  // The two priority groups keep separate settings, so index 1 is chosen in each and both values
  // are checked. The second group's marks are then read after its own submenu has been told to
  // open.
  b.Item("popZazozPryMode", 1)->trigger();
  b.Item("popSyltPryMode", 1)->trigger();
  EXPECT_EQ(o.MLIVEPRY, 1);
  EXPECT_EQ(o.syltPry, 1);
  emit b.Menu("popZazozPry(1)")->aboutToShow();
  EXPECT_TRUE(Checked(b, "popSyltPryMode", 1));
  EXPECT_FALSE(Checked(b, "popSyltPryMode", 0));

  // The automatic lock reaches its file at once.
  b.Item("popAutoLockK")->trigger();
  EXPECT_TRUE(Companion().AutomaticLock);
  EXPECT_TRUE(Checked(b, "popAutoLockK"));
  EXPECT_TRUE(std::filesystem::exists(OtherLocksPath()));
}

// An empty booking list gives a plain, greyed import item; 12 entries give ": 12 Files" after it.
// Both holders own an item of this name, so the caption is checked in each after its own menu was
// refreshed.
TEST_F(MenusTest, ImportItemsCountTheBookingList) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  b.PopFile_Click();
  EXPECT_EQ(Text(b, "popImportAllF10"), "Import into Database All F10");
  EXPECT_FALSE(Enabled(b, "popImportAllF10"));
  // Only the count is set, since the caption needs nothing of the entries themselves.
  Booking().F10Count = 12;
  b.PopFile_Click();
  EXPECT_EQ(Text(b, "popImportAllF10"), "Import into Database All F10 : 12 Files");
  emit m.Menus().Menu("popOnList")->aboutToShow();
  EXPECT_EQ(Text(m.Menus(), "popImportAllF10"), "Import into Database All F10 : 12 Files");

  b.PopStrumenti_Click();
  EXPECT_EQ(Text(b, "SalvataggioFisicoSong"), "Saving Songs");
  // The saving item changes its caption with the kind of song loaded. The flag is cleared again at
  // the end because it is shared by the tests.
  AudioState().MultitrackLoaded = true;
  b.PopStrumenti_Click();
  EXPECT_EQ(Text(b, "SalvataggioFisicoSong"), "Create or edit TMT file (Audio-Multitrack)");
  AudioState().MultitrackLoaded = false;
}

// The multitrack save window opens modeless from the File menu only while a multitrack is
// loaded, with the song's captions.
TEST_F(MenusTest, TheTmtEntryOpensTheMultitrackSaveWindowOnlyForAMultitrack) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  m.SongTitles.LabelTitle->setText("Studio take");
  AudioState().MultitrackLoaded = false;
  b.PopFile_Click();
  EXPECT_FALSE(Enabled(b, "SavingFileMenu", 1));
  // The handler is called directly, past the greyed item, to show that it also refuses by itself
  // when no multitrack is loaded: no window is made.
  b.SaveMultitrack_Click();
  EXPECT_EQ(m.findChild<FormTmtSave*>(), nullptr);

  AudioState().MultitrackLoaded = true;
  b.PopFile_Click();
  ASSERT_TRUE(Enabled(b, "SavingFileMenu", 1));
  b.Item("SavingFileMenu", 1)->trigger();
  // QPointer turns null when the window is deleted. The wait after close lets the event loop run,
  // so a deletion put off until then can take place and be seen.
  QPointer<FormTmtSave> form = m.findChild<FormTmtSave*>();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->isModal());
  EXPECT_EQ(form->TextTitle->text(), "Studio take");
  form->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !form; }));
  AudioState().MultitrackLoaded = false;
}

// The notepad toggles from the View menu, takes a song's text and keeps its notes across runs.
TEST_F(MenusTest, TheNotepadTogglesAndKeepsItsNotes) {
  // The file is written with CR LF line ends, while the notes are expected with LF alone, so "Set
  // list\r\nEncore" comes back as "Set list\nEncore".
  SaveTextFile(Paths().NotepadSettingsPath, "Set list\r\nEncore", true);
  Settings().notpadshow = false;
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  // Hidden at start, it is not made; its notes wait for it and are what the exit saves.
  ASSERT_EQ(m.LowerArea.ctrNotepadMainW, nullptr);
  EXPECT_EQ(m.LowerArea.Notes(), "Set list\nEncore");
  // The signal is sent directly instead of through trigger, which Qt ignores on a disabled action.
  // The command therefore runs whatever the item's enabled state is at this moment.
  emit b.Item("popNotePad")->triggered();
  ASSERT_NE(m.LowerArea.ctrNotepadMainW, nullptr);
  EXPECT_TRUE(m.LowerArea.ctrNotepadMainW->isVisible());
  EXPECT_EQ(m.LowerArea.ctrNotepadMainW->Text(), "Set list\nEncore");
  // The notepad starts on the first row below the status frame, the row after its bottom edge. Its
  // width is also stored in the interface state, where the layout and the view menu's mark can
  // read it.
  EXPECT_EQ(m.LowerArea.ctrNotepadMainW->y(), m.StatusBar.FrameStatus->geometry().bottom() + 1);
  EXPECT_TRUE(Settings().notpadshow);
  EXPECT_EQ(Ui().NotepadWidth, m.LowerArea.ctrNotepadMainW->width());
  emit b.Item("popNotePad")->triggered();
  EXPECT_FALSE(m.LowerArea.ctrNotepadMainW->isVisible());
  EXPECT_FALSE(Settings().notpadshow);
  // The event carries a text and a font size. It brings the hidden notepad back and replaces the
  // notes by the song's text.
  emit songs::Events().NotepadShown("Verse one", 14);
  EXPECT_TRUE(m.LowerArea.ctrNotepadMainW->isVisible());
  EXPECT_EQ(m.LowerArea.ctrNotepadMainW->Text(), "Verse one");
  EXPECT_EQ(m.LowerArea.ctrNotepadMainW->FontSize(), 14.0f);
  // The file is changed behind the notepad's back and the control is hidden. LoadNotepad must then
  // read the file again, replace the song text still shown, and show the control because
  // notpadshow is on.
  SaveTextFile(Paths().NotepadSettingsPath, "Call the band\r\nKey of G", true);
  m.LowerArea.ctrNotepadMainW->hide();
  Settings().notpadshow = true;
  m.Activation.LoadNotepad();
  EXPECT_EQ(m.LowerArea.ctrNotepadMainW->Text(), "Call the band\nKey of G");
  EXPECT_TRUE(m.LowerArea.ctrNotepadMainW->isVisible());
}

// Every item that opens a window or runs a tool has its command: none stays greyed for a
// window still to come.
TEST_F(MenusTest, TheWindowsAndToolsOfTheMenusHaveTheirCommands) {
  Mainw& m = Open(1024, 600);
  for (const char* item : {"MixingEditor", "SalvataggioFisicoSong", "popEvents", "PopVisDB", "MultiDatabase",
                           "popImportPerfFile", "popImportAllF10", "popTamboroAiAudio", "PopCanaliMutiSel"}) {
    // HasCommand answers whether something is bound to the item, which is a different question
    // from whether it is enabled at this moment.
    EXPECT_TRUE(m.Browse().HasCommand(item)) << item;
  }
  emit m.Browse().Item("popTamboroAiAudio")->triggered();
  ASSERT_TRUE(m.ShellCmds.StemsWindow);
  EXPECT_TRUE(m.ShellCmds.StemsWindow->isVisible());
  m.ShellCmds.StemsWindow->close();
}


// Items the holder keeps but never shows, whatever the load and the menus' opening do.
TEST_F(MenusTest, TheHoldersHiddenItemsAreNeverShown) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  // The load is run a second time on a holder already built, and then the Tools menu is refreshed.
  // Neither step may bring the listed items into view. In the pairs, -1 stands for an item without
  // an index.
  b.Form_Load();
  emit b.Menu("PopStrumenti")->aboutToShow();
  for (const auto& [item, index] : std::initializer_list<std::pair<const char*, int>>{
           {"popVisDJ", -1}, {"popKeyboard", -1}, {"popVsti", -1}, {"popAnimatedKar", 0}, {"PopYouTube", 0}, {"PopYouTube", 1}}) {
    EXPECT_FALSE(b.Item(item, index)->isVisible()) << item << index;
  }
}
// The definition the holder is built from answers for every item as the built holder does.
TEST_F(MenusTest, TheMenusDefinitionKnowsTheCommandsOfTheBuiltHolder) {
  Mainw& m = Open(1024, 600);
  const MenuDefinition& menus = BrowseWMenus();
  BrowseW& b = m.Browse();
  int commands = 0, without = 0;
  for (const MenuItemSpec& spec : menus.Items()) {
    // An entry whose name is the empty string cannot be looked up by name, so it is passed over.
    if (!*spec.name) continue;
    const bool has = menus.HasCommand(spec.name, spec.index);
    EXPECT_EQ(has, b.HasCommand(spec.name, spec.index)) << spec.name << "(" << spec.index << ")";
    (has ? commands : without) += 1;
  }
  // Both answers occur: the table is not one-sided.
  EXPECT_GT(commands, 0);
  EXPECT_GT(without, 0);
  // The name exists, but as a single item whose index is -1; asking for member 0 must not match
  // it. An unknown name gives false as well, not an error.
  EXPECT_FALSE(menus.HasCommand("PopMidiRecorder", 0));
  EXPECT_FALSE(menus.HasCommand("noSuchItem"));
}

// A start makes no menus' holder: the quick icons and the display tick ask the definition. What
// the holder used to set up for the window is there from the start, and the holder is made once,
// at its first use.
TEST_F(MenusTest, TheHolderIsMadeAtItsFirstUseOnly) {
  Mainw& m = Open(1024, 600);
  EXPECT_EQ(m.BrowseMade(), nullptr);
  m.QuickCommands.RefreshQuickIcons();
  // The record button is disabled by hand so that the tick has something to put right. It is
  // enabled again afterwards while the holder is still null, so the tick found its answer without
  // it.
  m.Transport.VbkMidiRec->setEnabled(false);
  m.DisplayTick.TimerLed_Timer();
  EXPECT_TRUE(m.Transport.VbkMidiRec->isEnabled());
  ASSERT_NE(m.Audience.ctrSottotitoli1, nullptr);
  EXPECT_FALSE(m.Audience.ctrSottotitoli1->isVisible());
  EXPECT_TRUE(m.StatusBar.LabelMaximize->isEnabled());
  EXPECT_EQ(m.BrowseMade(), nullptr);

  // The right click is the first step that needs the holder. The pointer is kept, and the File
  // menu and Browse must both lead back to the same object.
  emit m.MainMenuRequested(m.mapToGlobal(QPoint(40, 60)));
  EXPECT_EQ(shown, std::vector<std::string>{"popMen"});
  BrowseW* made = m.BrowseMade();
  ASSERT_NE(made, nullptr);
  // Made whole: its load captioned the song lists.
  EXPECT_EQ(Text(*made, "PopOpSonglist", 2), QString::fromStdString(SongLists().SongListNames[2] + " - F2"));
  m.MainMenu.mnuFile->trigger();
  EXPECT_EQ(m.BrowseMade(), made);
  EXPECT_EQ(&m.Browse(), made);
}

// The size switch and the bars' toggle run their commands from the start, making the holder.
TEST_F(MenusTest, TheSizeSwitchAndTheBarsToggleMakeTheHolder) {
  Mainw& m = Open(800, 500);
  ToggleMainBars();
  ASSERT_NE(m.BrowseMade(), nullptr);
  EXPECT_TRUE(m.BrowseMade()->BarsHidden);
  EXPECT_FALSE(m.StatusBar.FrameStatus->isVisible());

  // A second window is opened because the first one already has its holder. The click on the size
  // label must start from a window without one, which the ASSERT confirms.
  Mainw& again = Open(800, 500);
  ASSERT_EQ(again.BrowseMade(), nullptr);
  // Mode 2 is set by hand, so the click has to switch to mode 1, the 1024 x 600 window.
  Settings().WindowMode = 2;
  QTest::mouseClick(again.StatusBar.LabelMaximize, Qt::LeftButton);
  EXPECT_NE(again.BrowseMade(), nullptr);
  EXPECT_EQ(Settings().WindowMode, 1);
}

TEST_F(MenusTest, ViewMenuChecksFollowThePanels) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  // The marks are read from shared state and not from the panels, so it is enough to set the
  // values: a shown DJ panel, a notepad width above 0 and the subtitle setting. Opening the View
  // menu then copies them to the items.
  Ui().DjPanelShown = true;
  Ui().NotepadWidth = 120;
  Settings().scroen = true;
  m.MainMenu.mnuView->trigger();
  EXPECT_TRUE(Checked(b, "popWdjCtrl"));
  EXPECT_TRUE(Checked(b, "popNotePad"));
  EXPECT_TRUE(Checked(b, "popSubtitle"));
  EXPECT_FALSE(Checked(b, "popVudurUziduzu"));
  // Only this value changes between the two openings, so the lost mark shows that an opening
  // clears marks as well as setting them.
  Ui().DjPanelShown = false;
  m.MainMenu.mnuView->trigger();
  EXPECT_FALSE(Checked(b, "popWdjCtrl"));
  EXPECT_TRUE(Checked(b, "PopPerformanceView"));
}

TEST_F(MenusTest, SongListItemsOpenTheirLists) {
  Mainw& m = Open(1024, 600);
  std::filesystem::create_directories(program.Path("demosongs"));
  // The demo list is given a folder with one song file in it before it is opened.
  std::ofstream(program.Path("demosongs/Alpha.mid")) << "x";
  BrowseW& b = m.Browse();
  b.Item("PopOpSonglistTemp", 10)->trigger();
  EXPECT_EQ(SongLists().CurrentSlot, 10);
  m.Menus().Item("popSongDemo")->trigger();
  EXPECT_EQ(SongLists().CurrentSlot, 44);
  EXPECT_TRUE(m.SongList.FrameList->isVisible());
  b.Item("popListClose")->trigger();
  EXPECT_FALSE(m.SongList.FrameList->isVisible());
  // The numbered items carry the lists' names and keys; list 20 is Shift + F10.
  EXPECT_EQ(Text(b, "PopOpSonglistS", 10), QString::fromStdString(SongLists().SongListNames[20]) + " - F10");
  EXPECT_EQ(Text(b, "PopOpSonglist", 9), QString::fromStdString(SongLists().SongListNames[9]) + " - F9");
  EXPECT_FALSE(b.Has("PopOpSonglist", 10));
}

TEST_F(MenusTest, QuickEditOpensOnTheCellsSongOnceAndClosesWithTheOptions) {
  Mainw& m = Open(1024, 600);
  FileEntry e;
  e.Title = "Volare";
  e.SongID = 5;
  // The quick edit takes its song from the current cell, so the entry is stored in cell 0, 0 and
  // that cell is made current before the trigger. SongID 5 is what the shared state must then
  // show.
  SongLists().GridEntries.Set(0, 0, e);
  FilesGrid().SetCurrentCell(0, 0);
  m.Menus().Item("QuickEdit")->trigger();
  EXPECT_EQ(Ui().QuickEditSongId, 5);
  // The window and its record come in two steps, so the test waits until both are there. Typing
  // earlier could be overwritten when the record arrives.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.findChild<QEdit*>() && m.findChild<QEdit*>()->RecordLoaded(); }));
  QPointer<QEdit> first = m.findChild<QEdit*>();
  // The typed word marks this window's contents. If the second trigger loaded the record again or
  // made a new window, the word would be gone or a second child would be found.
  first->TextTitle->setText("typed");
  m.Menus().Item("QuickEdit")->trigger();  // brings the open one forward with what it shows
  EXPECT_EQ(m.findChildren<QEdit*>().size(), 1);
  EXPECT_EQ(first->TextTitle->text(), "typed");
  UnloadSideWindows();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !first; }));
}

// The loaded and the booked song's labels open the quick edit on their database song.
TEST_F(MenusTest, TheSongLabelsOpenTheQuickEditOnTheirSong) {
  Mainw& m = Open(1024, 600);
  auto edits = [&m] { return m.findChildren<QEdit*>().size(); };
  // Closing waits until no quick edit is left. Without that wait the next case could find the old
  // window still there, and its click would bring that one forward instead of opening one.
  auto closeEdit = [&] {
    UnloadSideWindows();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edits() == 0; }));
  };
  // The loaded and the booked song get different numbers, 7 and 9, so the number left by a click
  // tells which slot the label used. Title, performer and author of one song must all give the
  // same number.
  CurrentSongSlot().Id = 7;
  NextSongSlot().Id = 9;
  NextSongSlot().Title = "Next song";
  m.SongTitles.labelTitleNext->setText("Next song");
  struct Case {
    QLabel* label;
    int32_t id;  // the QuickEditSongId the click leaves
  };
  for (const Case& c : {Case{m.SongTitles.LabelTitle, 7}, Case{m.SongTitles.LabelInterpreter, 7}, Case{m.SongTitles.LabelAuthor, 7},
                        Case{m.SongTitles.labelTitleNext, 9}, Case{m.SongTitles.LabelInterpreter2, 9}, Case{m.SongTitles.LabelAuthor2, 9}}) {
    // Reset to 0 first, so a click that does nothing cannot pass with the number left by the case
    // before it.
    Ui().QuickEditSongId = 0;
    QTest::mouseClick(c.label, Qt::LeftButton);
    EXPECT_EQ(Ui().QuickEditSongId, c.id) << c.label->objectName().toStdString();
    EXPECT_EQ(edits(), 1) << c.label->objectName().toStdString();
    closeEdit();
  }
  // Songs outside the database, nothing booked ("STOP") and, for the title, the booking list
  // shown: no quick edit.
  Ui().QuickEditSongId = 3;
  ClearBookedSong();
  QTest::mouseClick(m.SongTitles.labelTitleNext, Qt::LeftButton);
  SongLists().CurrentSlot = kBookingListSlot;
  QTest::mouseClick(m.SongTitles.LabelTitle, Qt::LeftButton);
  CurrentSongSlot().Id = 0;
  QTest::mouseClick(m.SongTitles.LabelAuthor, Qt::LeftButton);
  EXPECT_EQ(Ui().QuickEditSongId, 3);
  EXPECT_EQ(edits(), 0);
  // An open quick edit keeps what it shows when the title names another song.
  SongLists().CurrentSlot = 1;
  CurrentSongSlot().Id = 7;
  QTest::mouseClick(m.SongTitles.LabelInterpreter, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.findChild<QEdit*>() && m.findChild<QEdit*>()->RecordLoaded(); }));
  QEdit* open = m.findChild<QEdit*>();
  open->TextTitle->setText("typed");
  // The song number goes to 8 while the window for 7 is open. The shared number follows the click,
  // but the open window is left with the text typed into it.
  CurrentSongSlot().Id = 8;
  QTest::mouseClick(m.SongTitles.LabelTitle, Qt::LeftButton);
  EXPECT_EQ(Ui().QuickEditSongId, 8);
  EXPECT_EQ(edits(), 1);
  EXPECT_EQ(open->TextTitle->text(), "typed");
  closeEdit();
}

TEST_F(MenusTest, ChoiceMenusRecordTheItemChosen) {
  Mainw& m = Open(1024, 600);
  MenuW& w = m.Menus();
  MenuChoices().reset();
  // The value 100 after a reset means that nothing was chosen. It has to lie outside the item
  // numbers in use, since 0 is itself a valid choice, as the popFlexItem step below shows.
  EXPECT_EQ(MenuChoices().MarkerMenuChoice, 100);  // a menu closed without a choice
  w.Item("popJumpTo", 7)->trigger();
  EXPECT_EQ(MenuChoices().MarkerMenuChoice, 7);
  w.Item("popContestItem", 3)->trigger();
  EXPECT_EQ(MenuChoices().PopupMenuChoice, 3);
  w.Item("popFlexItem", 0)->trigger();
  EXPECT_EQ(MenuChoices().PopupMenuChoice, 0);

  // The path is what follows the first bar, so a bar inside the path survives: "F1 |/home/me/Songs
  // | live" gives "/home/me/Songs | live".
  w.Item("popFavorite", 1)->setText("F1 |/home/me/Songs | live");
  w.Item("popFavorite", 1)->trigger();
  // This is a reference to the record, not a copy, so the later checks through it see each new
  // choice.
  const FavouriteChoice& folder = ChosenFavourite(kFavouriteFolders);
  EXPECT_EQ(folder.Path, "/home/me/Songs | live");
  EXPECT_EQ(folder.Index, 1);
  w.Item("popFavorite", 0)->trigger();  // a caption without "|" is the path itself
  EXPECT_EQ(folder.Path, "/");
  w.Item("popFavoriteFixed", 2)->trigger();
  EXPECT_EQ(folder.Path, Paths().ExportedSongsPath);
  // The index is 0 because the item chosen just before left it at 0. The fixed item's own number,
  // 2, does not appear in the record.
  EXPECT_EQ(folder.Index, 0);  // a fixed item keeps the index
  w.Item("popFavoritesF10", 1)->setText("F1 |/lists/party.txt");
  w.Item("popFavoritesF10", 1)->trigger();
  // The F10 lists have a record of their own, so this choice leaves the one for folders as it was.
  EXPECT_EQ(ChosenFavourite(kFavouriteF10Lists).Path, "/lists/party.txt");
  EXPECT_EQ(ChosenFavourite(kFavouriteF10Lists).Index, 1);
}

// Pops each menu up under the menu bar and compares it with the picture named after it.
MenuHolder::MenuRunner MatchesItsPicture(Mainw& m, const std::string& prefix) {
  return [&m, prefix](QMenu& menu, const QPoint&) {
    menu.popup(m.mapToGlobal(QPoint(10, 22)));
    // The menu is grabbed only after it has been exposed, when its size and layout are settled.
    // popup does not wait for a choice, so the comparison runs inside the runner and the menu is
    // hidden before control returns.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    std::string why;
    const std::string picture = prefix + menu.objectName().toStdString() + ".png";
    EXPECT_TRUE(testing::MatchesReference(menu.grab().toImage(), picture, &why)) << why;
    menu.hide();
  };
}

// The slots 1, 3 and 12 are filled and the rest stay empty. The menu must show only the filled
// ones, after the root entry and before the fixed folders. Slots 1 and 3 carry "F1 |" and "F3 |",
// while slot 12 shows its path alone.
TEST_F(MenusTest, FavouritesMenusShowTheFilledSlotsInOrderAndMatchTheirPictures) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  FavouriteList& folders = Favourites(kFavouriteFolders);
  folders.Put(1, "/home/me/Karaoke");
  folders.Put(3, "/media/usb/Songs");
  folders.Put(12, "/srv/music/twelve");
  folders.NumberCaptions();
  Favourites(kFavouriteF10Lists).Put(1, "/home/me/Documents/TamboroPro/USER/Gig.F10list");
  // This local list hides the fixture's field of the same name. It holds captions, not menu names,
  // and leaves out separators and hidden items so that positions in it are what a user would
  // count.
  std::vector<std::string> shown;
  MenuHolder::SetMenuRunner([&](QMenu& menu, const QPoint&) {
    shown.clear();
    for (QAction* a : menu.actions())
      if (a->isVisible() && !a->isSeparator()) shown.push_back(a->text().toStdString());
    // The choice is made from inside the runner, while the menu counts as open. Item 3 is slot 3
    // and not the third visible line, so the empty slot 2 does not shift the numbers.
    m.Menus().Item("popFavorite", 3)->trigger();
  });
  m.Menus().ShowFavouritesMenu(kFavouriteFolders);
  ASSERT_GE(shown.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 5),
            (std::vector<std::string>{"/", "F1 |/home/me/Karaoke", "F3 |/media/usb/Songs", "/srv/music/twelve", "Desktop"}));
  EXPECT_EQ(ChosenFavourite(kFavouriteFolders).Path, "/media/usb/Songs");
  EXPECT_EQ(ChosenFavourite(kFavouriteFolders).Index, 3);

  // A removed favourite leaves the menu with it.
  folders.Remove(3);
  m.Menus().ShowFavouritesMenu(kFavouriteFolders);
  // With slot 3 gone, the third visible line is slot 12: the root entry, slot 1, then
  // "/srv/music/twelve".
  EXPECT_EQ(shown[2], "/srv/music/twelve");

  MenuHolder::SetMenuRunner(MatchesItsPicture(m, "app/mainw/testdata/menu_favourites_"));
  // The captions are numbered again after the removal, before the picture is compared.
  folders.NumberCaptions();
  m.Menus().ShowFavouritesMenu(kFavouriteFolders);
  m.Menus().ShowFavouritesMenu(kFavouriteF10Lists);
  // The runner refers to this test's window, so it is taken out before the window goes.
  MenuHolder::SetMenuRunner(nullptr);
}

TEST_F(MenusTest, ExplorerMenusShowTheExplorersItemsReturnTheChoiceAndMatchTheirPictures) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  MediaExplorerCtl& e = m.SongList.Explorer();
  // Two files are listed and the second is made current. Its name is long enough to be cut in the
  // menu: the first 12 characters, "A very long ", and three dots.
  e.Grid().FillFromPaths({"/music/Alpha.mid", "/music/A very long song title.kar"}, 3);
  e.SetCurrentRow(2);
  m.SongTitles.labelTitleNext->setText("STOP");
  std::vector<std::string> shown;
  // The number of the item the runner will choose, read anew at each opening; 0 closes the menu
  // without a choice.
  int choose = 0;
  QMenu* opened = nullptr;
  MenuHolder::SetMenuRunner([&](QMenu& menu, const QPoint&) {
    opened = &menu;
    shown.clear();
    for (QAction* a : menu.actions())
      if (a->isVisible() && !a->isSeparator()) shown.push_back(a->text().toStdString());
    // The explorer and the F10 file list use different menus with item families of different
    // names, so the runner looks at which menu was opened before it picks the family.
    if (choose) m.Menus().Item(&menu == m.Menus().Menu("popFlexMenu") ? "popFlexItem" : "popContestItem", choose)->trigger();
  });
  choose = 9;  // Order A-> Z on the title column
  e.Flex_Media_MouseDown(Qt::RightButton, {}, false);
  ASSERT_EQ(opened, m.Menus().Menu("popFlexMenu"));
  // The count covers visible entries that are not separators. Item 16 is a separator that still
  // has a number, and items 5 and 19 are hidden, so the numbers of the items run ahead of the
  // lines a user sees.
  ASSERT_EQ(shown.size(), 17u);  // "<--", 16 items, no F10 removal in explorer mode
  EXPECT_EQ(shown[1], "Play :A very long ...");
  EXPECT_EQ(shown[7], "Play next:STOP");
  EXPECT_FALSE(m.Menus().Item("popFlexItem", 5)->isVisible());
  EXPECT_FALSE(m.Menus().Item("popFlexItem", 19)->isVisible());
  EXPECT_TRUE(m.Menus().Item("popFlexItem", 16)->isSeparator());
  // Sorting upwards puts "A very long song title.kar" before "Alpha.mid", so the file that was in
  // row 2 is now in row 1. This is the sign that the chosen number reached the explorer and was
  // carried out.
  EXPECT_EQ(e.Grid().Text(1, 1), "A very long song title.kar");
  choose = 0;  // closed without a choice: nothing runs
  e.SetCurrentRow(1);
  // The same call without a choice must leave the order as it is, which the unchanged first row
  // shows.
  e.Flex_Media_MouseDown(Qt::RightButton, {}, false);
  EXPECT_EQ(e.Grid().Text(1, 1), "A very long song title.kar");

  // The F10 file list's menu offers only Rename and Delete.
  Settings().F10Pathdef = Paths().UserFolderPath;
  std::filesystem::create_directories(Paths().UserFolderPath);
  // The method hands the choice back to its caller: 0 when the menu closes without one, otherwise
  // the item's number, 4 in the second call. The caller has to treat 0 as "do nothing".
  EXPECT_EQ(m.Menus().ShowF10FileMenu(), 0);
  EXPECT_EQ(opened, m.Menus().Menu("popContestMenu"));
  EXPECT_EQ(shown, (std::vector<std::string>{"Rename", "Delete"}));
  choose = 4;
  EXPECT_EQ(m.Menus().ShowF10FileMenu(), 4);

  // Replacing the runner also ends the use of this test's local variables, which the first one
  // captured by reference. It is cleared at the end for the same reason.
  MenuHolder::SetMenuRunner(MatchesItsPicture(m, "app/mainw/testdata/menu_explorer_"));
  e.Flex_Media_MouseDown(Qt::RightButton, {}, false);
  m.Menus().ShowF10FileMenu();
  MenuHolder::SetMenuRunner(nullptr);
}

TEST_F(MenusTest, ScrollingSpeedIsStoredAndStartsOrStopsTheStandScrolling) {
  Mainw& m = Open(1024, 600);
  int enabled = 0, disabled = 0;
  // The connections hang on this object and end with it. The sender outlives the test while the
  // lambdas write to local counters, so without it a later signal would touch variables that are
  // gone. It is declared after the counters and so is destroyed before them.
  QObject context;
  QObject::connect(&songs::Events(), &songs::SongsEvents::AutoScrollTimerEnabled, &context, [&] { ++enabled; });
  QObject::connect(&songs::Events(), &songs::SongsEvents::AutoScrollTimerDisabled, &context, [&] { ++disabled; });
  Settings().SettingsChanged = false;
  // The item's index is the speed. Storing 3 asks once for the timer to start; storing 0 asks once
  // for it to stop, and the start counter must stay at 1.
  m.Menus().Item("popAutoScrollSpeed", 3)->trigger();
  EXPECT_EQ(Settings().scrllTxt, 3);
  EXPECT_EQ(enabled, 1);
  m.Menus().Item("popAutoScrollSpeed", 0)->trigger();
  EXPECT_EQ(Settings().scrllTxt, 0);
  EXPECT_EQ(disabled, 1);
  EXPECT_EQ(enabled, 1);
  EXPECT_TRUE(Settings().SettingsChanged);
  m.Menus().Item("PopYouTube", 1)->trigger();
  EXPECT_EQ(SongLists().CurrentSlot, 45);
}

TEST_F(MenusTest, PlayedListExclusionTogglesAndIsShown) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  Ui().RoyaltyLogOff = false;
  b.Item("popNotSiae")->trigger();
  EXPECT_TRUE(Ui().RoyaltyLogOff);
  // The mark is brought up to date as the menu opens, so the opening handler is called before it
  // is read.
  b.popMen_Click();
  EXPECT_TRUE(Checked(b, "popNotSiae"));
  b.Item("popNotSiae")->trigger();
  EXPECT_FALSE(Ui().RoyaltyLogOff);
}

TEST_F(MenusTest, OptionsOpenInPlaceOfTheMainWindow) {
  Mainw& m = Open(1024, 600);
  m.Browse().Item("PopOpzioni")->trigger();
  // The options window is looked for among the application's top-level windows, with a check that
  // it is visible. The search is by class, since the menu command returns nothing.
  OpzioniW* options = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* o = qobject_cast<OpzioniW*>(top); o && o->isVisible()) options = o;
  }
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(m.isVisible());
  delete options;
}

TEST_F(MenusTest, ScreenSharingAndTheShortcutSheetAreGreyed) {
  Mainw& m = Open(1024, 600);
  emit m.Menus().Menu("popExtra")->aboutToShow();
  for (const char* item : {"popScreenSharing", "popShortCuts"}) {
    EXPECT_FALSE(Enabled(m.Menus(), item)) << item;
    // Triggering a disabled action does nothing in Qt. The two checks after the loop confirm it:
    // no message box was shown and the window was not minimized.
    m.Menus().Item(item)->trigger();
  }
  EXPECT_TRUE(box.calls.empty());
  EXPECT_FALSE(m.isMinimized());
}

TEST_F(MenusTest, BookingListTakeAndRelease) {
  Mainw& m = Open(1024, 600);
  BookAndShow(m, {"A", "B", "C", "D"});
  MenuW& mw = m.Menus();
  // The row of the current cell is the place in the booking list, so row 1 is "B". Take is offered
  // before anything is taken and release is not, because there is nothing to put down yet.
  FilesGrid().SetCurrentCell(1, 0);
  mw.popOnList_Click();
  EXPECT_TRUE(Enabled(mw, "PopPick"));
  EXPECT_FALSE(Enabled(mw, "PopRelease"));
  mw.Item("PopPick")->trigger();
  // The pick remembers which list it came from; the booking list is number 10, and the release
  // caption names it.
  EXPECT_EQ(PickedSong().List, 10);
  FilesGrid().SetCurrentCell(3, 0);
  mw.popOnList_Click();
  EXPECT_TRUE(Enabled(mw, "PopRelease"));
  EXPECT_EQ(Text(mw, "PopRelease"), "Release:B (list 10)");
  mw.Item("PopRelease")->trigger();
  // B moves from place 1 to place 3. Taking it out leaves A, C, D, and putting it in at place 3
  // lands it at the end: ACDB. Moved the other way, from place 3 to place 0, it comes out before
  // the target: BACD.
  EXPECT_EQ(BookedOrder(), "ACDB");
  EXPECT_FALSE(PickedSong().Taken());

  FilesGrid().SetCurrentCell(3, 0);
  mw.Item("PopPick")->trigger();
  FilesGrid().SetCurrentCell(0, 0);
  mw.Item("PopRelease")->trigger();
  EXPECT_EQ(BookedOrder(), "BACD");
  // Past the last entry the pick stays and nothing moves.
  FilesGrid().SetCurrentCell(0, 0);
  mw.Item("PopPick")->trigger();
  // Four entries fill rows 0 to 3, so row 4 is the first one past the end. The release is refused
  // with a message, and the song stays picked so that another place can be tried.
  FilesGrid().SetCurrentCell(4, 0);
  mw.Item("PopRelease")->trigger();
  EXPECT_EQ(BookedOrder(), "BACD");
  EXPECT_EQ(box.Texts().back(), "Cannot release here!");
  EXPECT_TRUE(PickedSong().Taken());
  // A list changed under the pick: the entry now at its place is not the one picked.
  FilesGrid().SetCurrentCell(0, 0);
  mw.Item("PopPick")->trigger();
  // B was picked from place 0 and the swap puts A there. The release compares the entry at the
  // remembered place with the one picked, finds them different and refuses; ABCD is the order the
  // swap itself left.
  std::swap(Booking().F10List[0], Booking().F10List[1]);
  FilesGrid().SetCurrentCell(3, 0);
  box.calls.clear();
  mw.Item("PopRelease")->trigger();
  EXPECT_EQ(BookedOrder(), "ABCD");
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"Cannot release here!"});
}

TEST_F(MenusTest, OrderItemsSortTheBookingListUnlessListsArePushed) {
  Mainw& m = Open(1024, 600);
  BookAndShow(m, {"b", "D", "a", "C"});
  MenuW& mw = m.Menus();
  mw.popOnList_Click();
  ASSERT_TRUE(Enabled(mw, "PopOrderList", 0));
  ASSERT_TRUE(Enabled(mw, "PopOrderList", 1));
  // Member 1 sorts downwards and member 0 upwards, both without regard to case. A plain comparison
  // of characters would put capitals together and give "CDab" upwards, where the test wants
  // "abCD".
  mw.Item("PopOrderList", 1)->trigger();
  EXPECT_EQ(BookedOrder(), "DCba");
  // The grid must show the new order as well, not only the list behind it.
  EXPECT_EQ(SongLists().GridEntries.At(0, 0).Title, "D");
  mw.Item("PopOrderList", 0)->trigger();
  EXPECT_EQ(BookedOrder(), "abCD");
  // While this setting is on both order items are greyed, and they come back when it goes off. The
  // opening handler decides, so it is called after each change.
  Settings().PushSlists = true;
  mw.popOnList_Click();
  EXPECT_FALSE(Enabled(mw, "PopOrderList", 0));
  EXPECT_FALSE(Enabled(mw, "PopOrderList", 1));
  Settings().PushSlists = false;
  mw.popOnList_Click();
  EXPECT_TRUE(Enabled(mw, "PopOrderList", 0));
}

TEST_F(MenusTest, OrderItemsSortASetListByTitle) {
  // A real song database in place of the empty stub.
  std::filesystem::create_directories(program.Path("res"));
  std::filesystem::copy(std::string(TB_SOURCE_DIR) + "/res/db", program.Path("res/db"),
                        std::filesystem::copy_options::recursive);
  // The file at the database path is removed before a new database is created there, and all of
  // this is done before Open, so the window finds the finished database.
  std::filesystem::remove(GetDatabasePath(true));
  CreateSongDatabase(GetDatabasePath(true));
  Mainw& m = Open(1024, 600);
  MenuW& mw = m.Menus();
  m.SongList.OpenSongList(3);
  ASSERT_EQ(SongLists().CurrentSlot, 3);
  mw.popOnList_Click();
  EXPECT_TRUE(Enabled(mw, "PopOrderList", 1));
  mw.Item("PopOrderList", 1)->trigger();
  // A set list is sorted by storing an order code for it instead of moving entries as in the
  // booking list: downwards leaves 14 for list 3 and upwards leaves 2. The list stays the current
  // one.
  EXPECT_EQ(SongLists().SongListOrderCode[3], 14);
  EXPECT_EQ(SongLists().CurrentSlot, 3);
  mw.Item("PopOrderList", 0)->trigger();
  EXPECT_EQ(SongLists().SongListOrderCode[3], 2);
}

// Works out the order value of a song put between two neighbours. Between 10 and 20 it is 15; with
// no previous song it is the target less 1, so 19; with no target it is the previous plus 1, so
// 31. With neither there is no result.
TEST(CustomOrder, AReleasedSongLandsBeforeItsTarget) {
  struct Case {
    std::optional<double> previous, target;
    // An empty value has two meanings, told apart by renumber: with false no result is expected at
    // all, with true a result is expected whose value is not checked.
    std::optional<double> want;
    bool renumber;
  };
  const double a = 100.0;
  // The next double above 100, so no number lies between the two. The midpoint cannot be told from
  // its neighbours, and the result must ask for the list to be renumbered. Equal neighbours, 40
  // and 40, ask for the same.
  const double b = std::nextafter(a, 200.0);
  for (const Case& c : {Case{10.0, 20.0, 15.0, false}, Case{std::nullopt, 20.0, 19.0, false},
                        Case{30.0, std::nullopt, 31.0, false}, Case{std::nullopt, std::nullopt, std::nullopt, false},
                        Case{40.0, 40.0, 40.0, true}, Case{a, b, std::nullopt, true}}) {
    const std::optional<OrderPlacement> got = OrderBetween(c.previous, c.target);
    // Comparing the presence first makes it possible to use the result below; the case without
    // neighbours stops at the next line.
    ASSERT_EQ(got.has_value(), c.want.has_value() || c.renumber);
    if (!got) continue;
    if (c.want) {
      EXPECT_EQ(got->value, *c.want);
    }
    EXPECT_EQ(got->renumber, c.renumber);
  }
}

TEST(DemoSongList, OnlyPlainSongFileNamesAreKept) {
  // A reply counts only when it starts with OK and has a bar after its head. "ERR |a.mid" fails on
  // the first and "OK a.mid" on the second, and both give no list at all.
  EXPECT_FALSE(DemoSongNames("ERR |a.mid"));
  EXPECT_FALSE(DemoSongNames("OK a.mid"));
  // The names come from a server and become file names, so anything that could lead out of the
  // folder is dropped: names with a slash or a backslash, and names that start with a dot. Blanks
  // around a name are cut, empty parts are skipped, "run.sh" fails by its extension, and
  // "Three.MP3" passes since case does not matter there.
  const auto names = DemoSongNames("OK 3| One.mid || Two.kar|../evil.mid|/etc/passwd.mid|sub/x.mp3|run.sh|.hidden.mid|a\\b.mid|Three.MP3");
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::vector<std::string>{"One.mid", "Two.kar", "Three.MP3"}));
}

TEST(DemoSongList, MissingSongsAreDownloadedOnce) {
  tb::testing::TempFolder folder{"tb_demo_songs"};
  // This file is in the folder already, so of the two names in the list only the other has to be
  // fetched and the first call returns 1.
  std::ofstream(folder.Path("Old.mid")) << "old";
  net::testing::LocalTestServer server;
  server.server.Get("/list", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("OK |Old.mid| New Song.mid |", "text/plain");
  });
  // The space in the name can reach the route matching encoded or as a space. Both spellings are
  // served, so the test does not depend on which of them the server compares.
  server.server.Get("/files/New%20Song.mid", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("MThd", "audio/midi");
  });
  server.server.Get("/files/New Song.mid", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("MThd", "audio/midi");
  });
  server.Start();
  EXPECT_EQ(DownloadDemoSongs(server.Url("/list"), server.Url("/files/"), folder.path()), 1);
  std::ifstream in(folder.Path("New Song.mid"));
  std::string body((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(body, "MThd");
  // Everything is there now: nothing more to fetch.
  EXPECT_EQ(DownloadDemoSongs(server.Url("/list"), server.Url("/files/"), folder.path()), 0);
  // No route answers this address, so the list cannot be fetched and the call gives a false
  // result.
  EXPECT_FALSE(DownloadDemoSongs(server.Url("/nothing"), server.Url("/files/"), folder.path()));
}

TEST_F(MenusTest, WindowSizesAndBars) {
  Mainw& m = Open(800, 500);
  BrowseW& b = m.Browse();
  EXPECT_TRUE(m.StatusBar.LabelMaximize->isEnabled());
  // Set by hand as if the program had started in full screen. The choice of item 2 further down
  // must clear it again.
  Shell().FullScreenMode = true;
  b.Item("PopDimW", 0)->trigger();
  // The whole window, its frame and title bar too.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.frameGeometry().size() == QSize(1024, 600); }));
  EXPECT_EQ(Settings().WindowMode, 1);
  EXPECT_TRUE(Checked(b, "PopDimW", 0));
  EXPECT_FALSE(Checked(b, "PopDimW", 2));
  EXPECT_TRUE(Settings().SettingsChanged);
  b.Item("PopDimW", 2)->trigger();
  EXPECT_EQ(Settings().WindowMode, 2);
  EXPECT_FALSE(Shell().FullScreenMode);
  // The work area holds the whole window, its frame and title bar too.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.frameGeometry().size() == m.screen()->availableGeometry().size(); }));
  EXPECT_EQ(m.frameGeometry().topLeft(), QPoint(0, 0));
  // The work area is filled by the window with its frame, so the inside must be lower by what the
  // frame and the title bar take. The bottom bar is placed by the inside height, which keeps it in
  // view.
  EXPECT_LT(m.height(), m.screen()->availableGeometry().height());
  EXPECT_EQ(m.FrameBottom->y() + m.FrameBottom->height(), m.height());
  EXPECT_TRUE(Checked(b, "PopDimW", 2));
  // From the 1024 x 600 window the size switch goes back to the last large size.
  b.Item("PopDimW", 0)->trigger();
  // The switch remembers the last large size, which was mode 2. In the small window it therefore
  // returns to 2, and not to the full screen that the test began with.
  b.LabelMaximize_Click();
  EXPECT_EQ(Settings().WindowMode, 2);
  // Choosing member 3 leaves the mode at 2, and the mark stays with member 2.
  b.Item("PopDimW", 3)->trigger();
  EXPECT_EQ(Settings().WindowMode, 2);
  EXPECT_TRUE(Checked(b, "PopDimW", 2));

  m.showNormal();
  // The chord bar is switched on and laid out first, so that its later absence is due to the
  // hidden bars.
  Settings().Mel_mode2 = true;
  m.Layout.Move_barraAccordi();
  ASSERT_TRUE(m.ChordArea.ChordFlex->isVisible());
  b.Item("PopNormalFull")->trigger();
  EXPECT_TRUE(b.BarsHidden);
  EXPECT_FALSE(m.StatusBar.FrameStatus->isVisible());
  // A top edge equal to the window's height puts the bottom bar just outside the visible part. It
  // is moved out of view, and comes back to the height less its own height when the bars return.
  EXPECT_EQ(m.FrameBottom->y(), m.height());
  // The chord bar goes with the bars, and stays away when the layout places it again.
  EXPECT_FALSE(m.ChordArea.ChordFlex->isVisible());
  m.Layout.Move_barraAccordi();
  EXPECT_FALSE(m.ChordArea.ChordFlex->isVisible());
  ToggleMainBars();
  EXPECT_FALSE(b.BarsHidden);
  EXPECT_TRUE(m.StatusBar.FrameStatus->isVisible());
  EXPECT_EQ(m.FrameBottom->y(), m.height() - m.FrameBottom->height());
  EXPECT_TRUE(m.ChordArea.ChordFlex->isVisible());
}

// The size switch back to the large size a full-screen start had: the whole screen without a
// border, the bottom bar on the screen's bottom edge with its quick icons.
TEST_F(MenusTest, TheSizeSwitchGivesTheWholeScreenWithoutBorder) {
  Mainw& m = Open(800, 500);
  BrowseW& b = m.Browse();
  // This is the difference from a window enlarged by its menu item: with the flag on, the switch
  // out of the small size ends in mode 0, the whole screen, and not in mode 2.
  Shell().FullScreenMode = true;
  b.Item("PopDimW", 0)->trigger();
  ASSERT_EQ(Settings().WindowMode, 1);
  b.LabelMaximize_Click();
  EXPECT_EQ(Settings().WindowMode, 0);
  EXPECT_TRUE(m.windowState().testFlag(Qt::WindowFullScreen));
  EXPECT_TRUE(m.windowFlags().testFlag(Qt::FramelessWindowHint));
  // The full screen geometry, not the part left over by panels of the desktop, is what a window
  // without a border has to cover.
  const QRect screen = m.screen()->geometry();
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.size() == screen.size(); }));
  EXPECT_EQ(m.frameGeometry(), screen);
  EXPECT_EQ(m.FrameBottom->geometry(), QRect(0, screen.height() - m.FrameBottom->height(), screen.width(), m.FrameBottom->height()));
  EXPECT_TRUE(m.QuickIcons.quickIco[0]->isVisible());
}

// Back from the whole screen, the 1024 x 600 window is the whole window with its frame, from
// the screen's corner: its title bar stays on the screen.
TEST_F(MenusTest, BackFromTheWholeScreenTheSmallWindowStartsAtTheScreensCorner) {
  Mainw& m = Open(800, 500);
  BrowseW& b = m.Browse();
  // The window is first moved away from the corner, so that its later position there comes from
  // the size switch.
  m.move(300, 200);
  Shell().FullScreenMode = true;
  // The small size is set directly, so the first click goes to the full screen and the second
  // comes back. The message of the wait below prints the position reached if the corner is missed.
  Settings().WindowMode = 1;
  b.LabelMaximize_Click();
  ASSERT_TRUE(m.windowState().testFlag(Qt::WindowFullScreen));
  b.LabelMaximize_Click();
  EXPECT_EQ(Settings().WindowMode, 1);
  const QRect screen = m.screen()->availableGeometry();
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.frameGeometry().topLeft() == screen.topLeft(); })) << m.frameGeometry().x() << "," << m.frameGeometry().y();
  EXPECT_EQ(m.frameGeometry().size(), QSize(1024, 600));
}

TEST(ApiPopupMenu, ItemsAreNumberedWithTheirSeparators) {
  std::vector<std::vector<std::pair<QString, bool>>> seen;
  QString choose;
  // The runner stands in for the user. It notes each entry with its enabled state, and returns an
  // action only when the caption matches and the entry is enabled, as a greyed line could not be
  // clicked.
  SetPopupMenuRunner([&](QMenu& menu) -> QAction* {
    std::vector<std::pair<QString, bool>> items;
    QAction* chosen = nullptr;
    for (QAction* a : menu.actions()) {
      items.emplace_back(a->isSeparator() ? QStringLiteral("-") : a->text(), a->isEnabled());
      if (a->text() == choose && a->isEnabled()) chosen = a;
    }
    seen.push_back(items);
    return chosen;
  });
  PopupMenuReset();
  // An empty table gives 0 without the runner being called, which the empty record confirms.
  EXPECT_EQ(PopupMenuShow(nullptr), 0);
  EXPECT_TRUE(seen.empty());
  // The fourth argument is the enabled state: this entry and "Greyed" below have the same other
  // flags and differ only there, and only "Greyed" comes out disabled.
  PopupMenuAddItem("Remove Song", "", false, true, false);
  PopupMenuAddSeparator();
  PopupMenuAddItem("Locate the file on the disk", "tag", true, true, true);
  PopupMenuAddItem("Greyed", "", false, false, false);
  choose = "Locate the file on the disk";
  // Separators take a number too: "Remove Song" is 1, the separator 2, "Locate the file on the
  // disk" 3 and "Greyed" 4. Callers have to count them when they compare the result. A result of 0
  // means that nothing was chosen.
  EXPECT_EQ(PopupMenuShow(nullptr), 3);
  choose = "Greyed";
  EXPECT_EQ(PopupMenuShow(nullptr), 0);
  choose = "Remove Song";
  EXPECT_EQ(PopupMenuShow(nullptr), 1);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], seen[2]);  // the table stays for the next showing
  EXPECT_EQ(seen[0][1].first, "-");
  EXPECT_FALSE(seen[0][3].second);
  // The runner is process-wide and refers to local variables of this test, so it must be taken out
  // before they go.
  SetPopupMenuRunner(nullptr);
  PopupMenuReset();
}

TEST_F(MenusTest, MenuBarAndTwoMenusMatchTheirPictures) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  MenuHolder::SetMenuRunner(nullptr);
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(m.MainMenu.MenuBar->grab().toImage(), "app/mainw/testdata/menu_bar.png", &why)) << why;
  struct Case {
    QMenu* menu;
    const char* picture;
  };
  // The File menu's handler is run so that its captions and marks are settled before the picture
  // is taken. The popup menus are then exposed before grabbing, and hidden so that the next one
  // starts alone.
  m.Browse().PopFile_Click();
  for (const Case& c : {Case{m.Browse().Menu("popFile"), "app/mainw/testdata/menu_file.png"},
                        Case{m.Menus().Menu("popOnList"), "app/mainw/testdata/menu_song_list.png"}}) {
    c.menu->popup(m.mapToGlobal(QPoint(10, 22)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c.menu));
    EXPECT_TRUE(testing::MatchesReference(c.menu->grab().toImage(), c.picture, &why)) << why;
    c.menu->hide();
  }
}

TEST_F(MenusTest, ThePerformanceViewTakesTheWholeArea) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  // Two marks, two shared flags and a hidden notice label are set up as if another view were on.
  // The performance view has to clear the first four and show the label.
  MenuHolder::Check(b.Item("PopEditView"), true);
  MenuHolder::Check(b.Item("popVisDJ"), true);
  Ui().EditViewShown = true;
  Ui().MediaExplorerIsView = true;
  m.LyricArea.LabelSave->hide();
  // Chosen again while it is on, the view is laid out and told again.
  for (int pass = 0; pass < 2; ++pass) {
    // The picture is squeezed to a height of 10 in both passes, so the second pass shows that
    // choosing the view again does lay it out again and does not return early.
    m.Performance.ImageCDG->resize(m.Performance.ImageCDG->width(), 10);
    b.Item("PopPerformanceView")->trigger();
    EXPECT_TRUE(Checked(b, "PopPerformanceView"));
    for (const char* item : {"PopEditView", "PopExplorer", "popCatalogue", "popVisDJ", "popVisualMixer"}) {
      EXPECT_FALSE(Checked(b, item)) << item;
    }
    EXPECT_TRUE(m.LyricArea.LabelSave->isVisible());
    EXPECT_EQ(m.LyricArea.LabelSave->text(), "Performance mode - Immediacy in live performances");
    EXPECT_TRUE(m.Notify.TimerNotify.isActive());
    // The picture reaches down to the middle of the bottom bar: with a bar 60 high it is 30 lower
    // than the window. The half is a whole number, so an odd height is rounded down.
    EXPECT_EQ(m.Performance.ImageCDG->height(), m.height() - m.FrameBottom->height() / 2);
    EXPECT_EQ(m.WebVideo.WebBrowser1->height(), m.WebVideo.FrameYoutube->height() + 4);
    // Runs the notice timer's handler by hand, so the next pass does not have to wait for the time
    // to pass.
    m.Notify.TimerNotify_Timer();
  }
  EXPECT_FALSE(Ui().EditViewShown);
  EXPECT_FALSE(Ui().MediaExplorerIsView);
  // The database view is the database window's way in, as the Database menu's.
  EXPECT_TRUE(Enabled(b, "PopVisDB"));
}

TEST_F(MenusTest, TheCatalogueViewDocksItsPanelAtTheBottom) {
  LoadTexts("en");
  testing::RecordingDialogBox box;
  box.answer = 2;  // a short catalogue asks for its download: No
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  // Hidden in English, so greyed with it, yet Ctrl+Alt+S reaches it.
  EXPECT_FALSE(b.Item("popCatalogue")->isVisible());
  ASSERT_TRUE(b.HasCommand("popCatalogue"));
  // The signal goes to the command although the item is hidden, in the way a keyboard shortcut
  // would reach it; trigger could be ignored here.
  emit b.Item("popCatalogue")->triggered();
  EXPECT_TRUE(Checked(b, "popCatalogue"));
  EXPECT_FALSE(Checked(b, "PopPerformanceView"));
  EXPECT_TRUE(m.SongList.ctrCatalogue->isVisible());
  EXPECT_TRUE(Ui().CatalogueShown);
  // The panel takes the full width and the lowest 320 pixels of the window, and the song list and
  // the mixer give way to it.
  EXPECT_EQ(m.SongList.ctrCatalogue->geometry(), QRect(0, m.height() - 320, m.width(), 320));
  EXPECT_FALSE(m.SongList.FrameList->isVisible());
  EXPECT_FALSE(m.FrameMixer->isVisible());
  EXPECT_EQ(m.LyricArea.LabelSave->text(), "Online catalog mode - Reading songs from online archives");
  m.SongList.ctrCatalogue->Control_Hide();  // the bar only, still at the bottom
  EXPECT_EQ(m.SongList.ctrCatalogue->geometry().bottom() + 1, m.height());
  // Folded, the panel keeps the bottom bar's height and 26 pixels more. Its lower edge must still
  // meet the window's, so it has to be moved down as well as made lower.
  EXPECT_EQ(m.SongList.ctrCatalogue->height(), m.FrameBottom->height() + 26);
  b.Item("PopPerformanceView")->trigger();
  EXPECT_FALSE(m.SongList.ctrCatalogue->isVisible());
  EXPECT_FALSE(Ui().CatalogueShown);
  EXPECT_FALSE(Checked(b, "popCatalogue"));
}

TEST_F(MenusTest, TheExplorerViewLaysItsPanelAboveTheBottomBar) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  ASSERT_TRUE(Enabled(b, "PopExplorer"));
  // While a crossfade runs the command must return without showing the panel. The same item works
  // once the flag is off, so the refusal depends on the flag and not on the item.
  Ui().CrossfadeRunning = true;
  b.Item("PopExplorer")->trigger();
  EXPECT_FALSE(m.SongList.Explorer().isVisible());  // nothing at all while songs cross
  Ui().CrossfadeRunning = false;
  b.Item("PopExplorer")->trigger();
  EXPECT_TRUE(Checked(b, "PopExplorer"));
  EXPECT_FALSE(Checked(b, "PopPerformanceView"));
  EXPECT_TRUE(m.SongList.Explorer().isVisible());
  EXPECT_TRUE(Ui().MediaExplorerShown);
  EXPECT_FALSE(m.SongList.FrameList->isVisible());
  // The panel ends where the bottom bar begins: the row after its last one is the bar's first.
  EXPECT_EQ(m.SongList.Explorer().geometry().bottom() + 1, m.FrameBottom->y());
  EXPECT_EQ(m.SongList.Explorer().width(), m.width());
  EXPECT_EQ(m.LyricArea.LabelSave->text(), "Media Explorer mode - Direct reading of files from disks");

  // The splitter bar above the panel: dragged up 100 pixels the panel grows by as much; too
  // near the top or the bottom it stays; released with 100 pixels or less below it, the panel
  // keeps its height.
  QFrame* bar = m.SongList.PictureMediaScroll;
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->geometry().bottom() + 1, m.SongList.Explorer().y());
  const int height = m.SongList.Explorer().height(), top = bar->y();
  // Both places are refused: y 30 is too near the top, and the window's height less 100 too near
  // the bottom. The bar must stay at its old y, so a refused move is dropped and not cut to the
  // nearest allowed place.
  for (int y : {30, m.height() - 100}) {
    m.SongList.PictureMediaScroll_MouseMove(y);
    EXPECT_EQ(bar->y(), top) << y;
  }
  // The move shifts the bar and the release resizes the panel. With its lower edge fixed above the
  // bottom bar, 100 pixels upwards make it 100 higher, and the splitter must again sit directly on
  // top of it.
  m.SongList.PictureMediaScroll_MouseMove(top - 100);
  m.SongList.PictureMediaScroll_MouseUp();
  EXPECT_EQ(m.SongList.Explorer().height(), height + 100);
  EXPECT_EQ(m.SongList.Explorer().geometry().bottom() + 1, m.FrameBottom->y());
  EXPECT_EQ(bar->geometry().bottom() + 1, m.SongList.Explorer().y());
  // The bar's lower edge then lies exactly 100 pixels above the bottom bar, the border case of the
  // limit. The release must leave the panel with the height it had gained before.
  m.SongList.PictureMediaScroll_MouseMove(m.FrameBottom->y() - 100 - bar->height());
  m.SongList.PictureMediaScroll_MouseUp();
  EXPECT_EQ(m.SongList.Explorer().height(), height + 100);

  b.Item("PopPerformanceView")->trigger();
  EXPECT_FALSE(m.SongList.Explorer().isVisible());
  EXPECT_FALSE(Ui().MediaExplorerShown);
  EXPECT_FALSE(bar->isVisible());
}

// A video's picture ends above what the layout puts along the bottom: the bar, the media
// explorer or the song editor.
TEST_F(MenusTest, TheVideoPictureEndsAboveThePanelAlongTheBottom) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  // Lays the picture out and returns the first row below it, which can be compared directly with
  // the top of whatever lies along the bottom.
  const auto pictureBottom = [&] {
    m.Layout.LayoutVideoDllPicture(1);
    return m.Video.antvideo->geometry().bottom() + 1;
  };
  EXPECT_EQ(pictureBottom(), m.FrameBottom->y());
  b.Item("PopExplorer")->trigger();
  ASSERT_TRUE(m.SongList.Explorer().isVisible());
  EXPECT_EQ(pictureBottom(), m.SongList.Explorer().y());
  // The editor is opened while the explorer is still shown, so the step also checks that one gives
  // way to the other before the picture is measured again.
  b.Item("PopEditView")->trigger();
  ASSERT_TRUE(m.LowerArea.EditControl->isVisible());
  EXPECT_FALSE(m.SongList.Explorer().isVisible()) << "one panel along the bottom at a time";
  EXPECT_EQ(pictureBottom(), m.LowerArea.EditControl->y());
  b.Item("PopPerformanceView")->trigger();
  EXPECT_EQ(pictureBottom(), m.FrameBottom->y());
  // The options applied set the video outputs up again: the picture keeps its place.
  emit OptionEvents().VideoOutputsRequested();
  EXPECT_EQ(m.Video.antvideo->geometry().bottom() + 1, m.FrameBottom->y());
}

// The edit layout lays the song editor along the bottom, above the transport bar; the visual
// mixer keeps its mixer alone; the performance layout takes it away.
TEST_F(MenusTest, TheEditAndVisualMixerLayoutsShowTheSongEditor) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  ASSERT_TRUE(Enabled(b, "PopEditView"));
  b.Item("PopEditView")->trigger();
  EXPECT_TRUE(Checked(b, "PopEditView"));
  EXPECT_FALSE(Checked(b, "PopPerformanceView"));
  EXPECT_EQ(m.LyricArea.LabelSave->text(), "Edit mode - File and text editor");
  ASSERT_TRUE(m.LowerArea.EditControl->isVisible());
  EXPECT_TRUE(Ui().SongEditorOpen);
  EXPECT_EQ(m.LowerArea.EditControl->width(), m.width());
  // The editor's line at its lower end meets the top of the transport bar, so the editor itself
  // reaches further down, behind the bar.
  EXPECT_EQ(m.LowerArea.EditControl->y() + m.LowerArea.EditControl->LineBottom->y(), m.FrameBottom->y());
  EXPECT_TRUE(m.LowerArea.EditControl->FrameLoc->isVisible());

  b.Item("popVisualMixer")->trigger();
  EXPECT_TRUE(Checked(b, "popVisualMixer"));
  EXPECT_EQ(m.LyricArea.LabelSave->text(), "Visual Mixer Mode");
  EXPECT_TRUE(SongEditor().VisualMixerLayoutOn);
  EXPECT_EQ(m.LowerArea.EditControl->FrameMixer->y(), 1);
  // The mixer layout is the editor control reduced to its mixer frame, which starts 1 pixel from
  // the top; the rest of the height leaves room for the bottom bar.
  EXPECT_EQ(m.LowerArea.EditControl->height(), m.LowerArea.EditControl->FrameMixer->height() + m.FrameBottom->height());

  b.Item("PopPerformanceView")->trigger();
  EXPECT_FALSE(m.LowerArea.EditControl->isVisible());
  EXPECT_FALSE(SongEditor().VisualMixerLayoutOn);
  EXPECT_FALSE(Ui().SongEditorOpen);
}

TEST_F(MenusTest, SongbookModeAsksOnlyWhileSomethingPlays) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  Settings().MTTASKMidiEngine = 0;
  // The running timer is what counts as playing here; it makes the change of mode ask first.
  StartPlaybackTimer();
  box.answer = 2;
  b.Item("popKaraokeMode", 1)->trigger();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Are you sure you want to continue processing? \r\n This song will be stopped");
  EXPECT_FALSE(Ui().SongbookMode);
  EXPECT_TRUE(PlaybackTimerRunning());
  // After a No nothing may have changed, and that includes the mark: it has to be on member 0
  // although member 1 was the one chosen.
  EXPECT_TRUE(Checked(b, "popKaraokeMode", 0));
  box.answer = 1;
  b.Item("popKaraokeMode", 1)->trigger();
  EXPECT_TRUE(Ui().SongbookMode);
  EXPECT_FALSE(PlaybackTimerRunning());
  EXPECT_TRUE(Checked(b, "popKaraokeMode", 1));
  EXPECT_FALSE(Checked(b, "popKaraokeMode", 0));
  b.Item("popKaraokeMode", 0)->trigger();
  // Still two questions: the Yes before stopped the timer, so going back finds nothing playing and
  // does not ask.
  EXPECT_EQ(box.calls.size(), 2u);
  EXPECT_FALSE(Ui().SongbookMode);
  EXPECT_TRUE(Checked(b, "popKaraokeMode", 0));
  StopPlaybackTimer();
}

TEST_F(MenusTest, PanelTogglesShowAndHideTheirPanels) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  // The start state depends on settings, so it is read first and the test checks for a change
  // instead of a fixed value. The shared flag must agree with what the window shows.
  const bool mixer = m.FrameMixer->isVisible();
  b.Item("popMixer")->trigger();
  EXPECT_NE(m.FrameMixer->isVisible(), mixer);
  EXPECT_EQ(bool(Ui().FrameMixerVisible), m.FrameMixer->isVisible());

  const bool chords = m.ChordArea.ChordFlex->isVisible();
  b.Item("PopChdBar")->trigger();
  EXPECT_NE(m.ChordArea.ChordFlex->isVisible(), chords);
  // A resize lays the window out again. If the toggle had changed only the widget and not what the
  // layout reads, the chord bar would go back to its old state here.
  m.Layout.Form_Resize();  // the next layout keeps the choice
  EXPECT_NE(m.ChordArea.ChordFlex->isVisible(), chords);
  b.Item("PopChdBar")->trigger();
  EXPECT_EQ(m.ChordArea.ChordFlex->isVisible(), chords);

  const bool monitorChords = Settings().Mel_mode3;
  b.Item("PopChdBarMon")->trigger();
  EXPECT_NE(Settings().Mel_mode3, monitorChords);

  m.TempoKey.ExtendedIntf1->hide();
  b.Item("PopVisMasterTone")->trigger();
  EXPECT_TRUE(m.TempoKey.ExtendedIntf1->isVisible());

  for (const char* item : {"PopChordTranspose", "PopVisChordTranspose"}) {
    // Hidden before each of the two items, so both are shown to open the panel by themselves.
    m.ChordArea.ChordsTranspositor1->hide();
    b.Item(item)->trigger();
    EXPECT_TRUE(m.ChordArea.ChordsTranspositor1->isVisible()) << item;
  }

  // The monitor's right-click and database items show its state; the view item does not.
  b.Item("PopKarMon")->trigger();
  ASSERT_TRUE(m.Audience.KarMonitorWindow && m.Audience.KarMonitorWindow->isVisible());
  EXPECT_TRUE(Checked(b, "KaraMon"));
  EXPECT_TRUE(Checked(b, "KarMon2"));
  EXPECT_FALSE(Checked(b, "PopKarMon"));
  // Its chord grid comes and goes with the view item, which shows its state.
  for (int pass = 0; pass < 2; ++pass) {
    // Two passes switch the setting there and back, so the grid and the mark are compared with it
    // in both states. The mark is read only after the View menu was opened, as it is refreshed
    // there.
    b.Item("PopChdBarMon")->trigger();
    EXPECT_EQ(m.Audience.KarMonitorWindow->ChordFlex->isVisible(), Settings().Mel_mode3);
    m.MainMenu.mnuView->trigger();
    EXPECT_EQ(Checked(b, "PopChdBarMon"), Settings().Mel_mode3);
  }
  b.Item("KaraMon")->trigger();
  // The monitor window may be gone or only hidden after the toggle; both count as closed, and the
  // pointer is tested before it is used.
  EXPECT_FALSE(m.Audience.KarMonitorWindow && m.Audience.KarMonitorWindow->isVisible());
  EXPECT_FALSE(Checked(b, "KaraMon"));
  EXPECT_FALSE(Checked(b, "KarMon2"));

  // The global transpose panel's mark follows the panel, which its own exit hides.
  m.MainMenu.mnuView->trigger();
  EXPECT_TRUE(Checked(b, "PopVisMasterTone"));
  m.TempoKey.MasterToneExit_Click();
  m.MainMenu.mnuView->trigger();
  EXPECT_FALSE(Checked(b, "PopVisMasterTone"));
}

TEST_F(MenusTest, DisplayModeItemsSetTheModeAndMarkTheOptions) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  struct Case {
    const char* item;
    int mode;
  };
  // The numbers in the item names do not follow the modes: Txt1 is mode 0 and Txt4 is mode 3, but
  // txt6 is mode 4 and Txt5 is mode 5. A change of the names or of their order must keep this
  // table.
  for (const Case& c : {Case{"Txt1", 0}, Case{"Txt4", 3}, Case{"txt6", 4}, Case{"Txt5", 5}, Case{"Txt7", 6},
                        Case{"Txt10", 9}}) {
    Settings().SettingsChanged = false;
    b.Item(c.item)->trigger();
    EXPECT_EQ(Settings().ModalitaKaraoke, c.mode) << c.item;
    EXPECT_EQ(Checked(b, "txt6"), c.mode == 4) << c.item;
    EXPECT_TRUE(Settings().SettingsChanged) << c.item;
  }
  // "No Karaoke" blanks the picture of a CD+G song.
  QImage frame(8, 8, QImage::Format_RGB32);
  frame.fill(Qt::red);
  // A red picture is put in place and the song marked as one with CD+G, so an empty pixmap
  // afterwards can only come from choosing the item.
  m.Performance.ImageCDG->setPixmap(QPixmap::fromImage(frame));
  Ui().HasCdg = true;
  b.Item("txt6")->trigger();
  EXPECT_TRUE(m.Performance.ImageCDG->pixmap().isNull());

  // The monitor's modes are numbered from 1 like their items, unlike the main screen's, which
  // start at 0.
  for (const Case& c : {Case{"Txt2k", 2}, Case{"Txt7k", 7}}) {
    Settings().SettingsChanged = false;
    b.Item(c.item)->trigger();
    EXPECT_EQ(Settings().KaraokeMonitorMode, c.mode);
    EXPECT_TRUE(Settings().SettingsChanged);
  }
}

TEST_F(MenusTest, MonitorFontSizeIsCheckedAndWrittenAtOnce) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  b.Item("basekmn", 8)->trigger();
  EXPECT_EQ(Settings().KarMonitorFont, 72);
  int checked = 0;
  for (int i = 0; i < 12; ++i) checked += Checked(b, "basekmn", i) ? 1 : 0;
  // The twelve sizes exclude each other: counting the marks shows that the old one was cleared,
  // and the next line that the new one is in the right place.
  EXPECT_EQ(checked, 1);
  EXPECT_TRUE(Checked(b, "basekmn", 8));
  std::ifstream in(Paths().OptionsFilePath, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  // In the options file the value stands before its name, so the text looked for is the size, a
  // comma and the quoted name. It is there without the options having been saved by another step.
  EXPECT_NE(file.find("72,\"KarMonitorFont\""), std::string::npos);
}

TEST_F(MenusTest, FontStepsStopAtTheirEnds) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  struct Case {
    uint8_t from;
    int index;
    uint8_t want;
    int size;
  };
  // Member 0 enlarges and member 1 reduces, within steps 0 to 2. From step 1 they lead to step 2
  // with size 36 and to step 0 with size 18. At an end the step stays, and the size set to 0
  // beforehand is still 0, so nothing at all was written.
  for (const Case& c : {Case{2, 0, 2, 0}, Case{0, 1, 0, 0}, Case{1, 0, 2, 36}, Case{1, 1, 0, 18}}) {
    Settings().KaraokeFontStep = c.from;
    Settings().FontSizeMain = 0;
    b.Item("PopfontSize", c.index)->trigger();
    EXPECT_EQ(Settings().KaraokeFontStep, c.want);
    EXPECT_EQ(Settings().FontSizeMain, c.size) << int(c.from) << " " << c.index;
  }
}

TEST_F(MenusTest, TheFontDialogSetsTheKaraokeFont) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  StdFont started;
  // This hook takes the place of the font dialog. It keeps the font it was given, which must be
  // the one in the settings, and returns a changed copy.
  b.ChooseKaraokeFont = [&](const StdFont& start) {
    started = start;
    StdFont f = start;
    f.Name = "DejaVu Serif";
    f.Size = 300;  // more than the setting holds
    f.Bold = true;
    f.Underline = true;
    return f;
  };
  Settings().KaraokeFont = "DejaVu Sans";
  Settings().FontSizeMain = 26;
  Settings().SettingsChanged = false;
  b.Item("PopFont")->trigger();
  EXPECT_EQ(started.Name, "DejaVu Sans");
  EXPECT_EQ(started.Size, 26);
  EXPECT_EQ(Settings().KaraokeFont, "DejaVu Serif");
  // The size of 300 is cut to 255, the most that one byte holds, instead of wrapping round to 44.
  // Italic was not chosen, so its setting must stay off while bold and underline go on.
  EXPECT_EQ(Settings().FontSizeMain, 255);
  EXPECT_TRUE(Settings().Mbld);
  EXPECT_TRUE(Settings().fontUnlind);
  EXPECT_FALSE(Settings().Mitlc);
  EXPECT_TRUE(Settings().SettingsChanged);
}

TEST_F(MenusTest, CapitalConversionCannotBeUndoneUntilTheNextLoad) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  // The conversion rewrites the stored lines themselves. Once "Volare oh oh" is in capitals its
  // old letter case is not kept anywhere here, so going back to member 0 changes the setting and
  // leaves the text in capitals.
  Lyrics().LyricLine[3] = "Volare oh oh";
  b.Item("popSetUcaseMode", 1)->trigger();
  EXPECT_EQ(Settings().ulcaseKar, 1);
  EXPECT_EQ(Lyrics().LyricLine[3], "VOLARE OH OH");
  b.Item("popSetUcaseMode", 0)->trigger();
  EXPECT_EQ(Settings().ulcaseKar, 0);
  EXPECT_EQ(Lyrics().LyricLine[3], "VOLARE OH OH");
  b.Item("popSetUcaseMode", 2)->trigger();
  EXPECT_EQ(Lyrics().LyricLine[3], "volare oh oh");
}

TEST_F(MenusTest, BackgroundPictureFallsBackToTheThemeAndHasASizeLimit) {
  std::filesystem::create_directories(program.Path("res"));
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  // The theme's picture is a PNG under another extension, so the format is named when it is saved
  // and has to be found from the contents when it is read.
  ASSERT_TRUE(picture.save(QString::fromStdString(program.Path("res/tfs3.rsc")), "PNG"));
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  Settings().Theme = 3;
  // The chosen picture does not exist, so switching the background on must fall back to the
  // picture of theme 3, "tfs3.rsc". Switching it off empties both the path and the picture.
  Settings().ImageKar = program.Path("missing.jpg");
  Settings().UsaSfondo = false;
  b.popMen_Click();
  b.Item("popUsaSfondo")->trigger();
  EXPECT_TRUE(Settings().UsaSfondo);
  EXPECT_TRUE(Checked(b, "popUsaSfondo"));
  EXPECT_EQ(InterfacePictures().KaraokeBackgroundPath, program.Path("res/tfs3.rsc"));
  EXPECT_FALSE(InterfacePictures().KaraokeBackgroundPicture.isNull());
  b.Item("popUsaSfondo")->trigger();
  EXPECT_FALSE(Settings().UsaSfondo);
  EXPECT_EQ(InterfacePictures().KaraokeBackgroundPath, "");
  EXPECT_TRUE(InterfacePictures().KaraokeBackgroundPicture.isNull());

  ChosenFileDialog files;
  // The registration lasts as long as this object. Declared after the dialog, it ends before the
  // dialog is destroyed, so the slot is not left pointing at it.
  const auto filesRegistration = FileDialogSlot.Register(&files);
  const std::string big = program.Path("big.jpg");
  std::ofstream(big).close();
  // One byte above 32 * 1024 * 1024 = 33,554,432. This size is refused with a message and the
  // setting keeps its old picture; the exact limit, set below, is accepted.
  std::filesystem::resize_file(big, 33'554'433);
  files.chosen = big;
  b.Item("popChangeBackground")->trigger();
  EXPECT_EQ(files.filter.rfind("Supported image files (*.bmp;*.jpg;*.gif)|", 0), 0u);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Image file too large! \r\n Maximum size allowed 32MB");
  EXPECT_NE(Settings().ImageKar, big);
  std::filesystem::resize_file(big, 33'554'432);
  // Random pictures are switched on so that the test can see them go off: a picture picked by hand
  // replaces them and also turns the background on.
  Settings().randomimg = true;
  b.Item("popChangeBackground")->trigger();
  EXPECT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(Settings().ImageKar, big);
  EXPECT_TRUE(Settings().UsaSfondo);
  EXPECT_FALSE(Settings().randomimg);
  // A readable picture becomes the background at once.
  const std::string small = program.Path("small.png");
  ASSERT_TRUE(picture.save(QString::fromStdString(small), "PNG"));
  files.chosen = small;
  b.Item("popChangeBackground")->trigger();
  EXPECT_EQ(InterfacePictures().KaraokeBackgroundPath, small);
  // An empty choice is a cancelled dialog, and the picture chosen before must stay.
  files.chosen.reset();
  b.Item("popChangeBackground")->trigger();
  EXPECT_EQ(Settings().ImageKar, small);
}
TEST_F(MenusTest, MidiRecorderAsksThenRecordsAndShowsItsPanel) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  ChosenFileDialog files;
  const auto filesRegistration = FileDialogSlot.Register(&files);
  // While the drummer panel is shown the command returns before asking anything, which the empty
  // list of boxes confirms.
  Ui().DrummerPanelShown = true;
  b.Item("PopMidiRecorder")->trigger();
  EXPECT_TRUE(box.calls.empty());
  Ui().DrummerPanelShown = false;
  box.answer = 2;
  b.Item("PopMidiRecorder")->trigger();
  ASSERT_EQ(box.Texts(), std::vector<std::string>{"Start a new recording in midi format?"});
  box.answer = 1;
  // Yes to the question but no file chosen: the dialog was reached, as its filter shows, and
  // recording did not start.
  b.Item("PopMidiRecorder")->trigger();  // the dialog cancelled
  EXPECT_EQ(files.filter, "Midifile (*.mid)|*.mid|");
  EXPECT_FALSE(RunFlags().MidiRecordingOn);

  const std::string take = program.Path("take.mid");
  std::ofstream(take) << "old";
  files.chosen = take;
  box.calls.clear();
  // The answer is set while a box is open. The box is already in the list at that time, so the
  // first one finds a size of 1 and gets Yes, and the second finds 2 and gets No.
  box.during = [&] { box.answer = box.calls.size() == 2 ? 2 : 1; };  // No to the overwrite
  b.Item("PopMidiRecorder")->trigger();
  EXPECT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[1].text, "File already exists, overwrite the file?");
  EXPECT_FALSE(RunFlags().MidiRecordingOn);
  EXPECT_TRUE(std::filesystem::exists(take));

  box.during = nullptr;
  box.answer = 1;
  box.calls.clear();
  RunFlags().SilentRecording = true;
  b.Item("PopMidiRecorder")->trigger();
  // The whole path shows three boxes: the start question, the overwrite question and the info.
  // Recording is then on, and the silent flag set just before has been cleared.
  ASSERT_EQ(box.calls.size(), 3u);
  EXPECT_EQ(box.calls[2].title, "Info");
  EXPECT_TRUE(RunFlags().MidiRecordingOn);
  EXPECT_FALSE(RunFlags().SilentRecording);
  ASSERT_NE(b.MidiRecordingCtl1, nullptr);
  EXPECT_TRUE(b.MidiRecordingCtl1->isVisible());
  // A second start while recording does nothing.
  b.Item("PopMidiRecorder")->trigger();
  EXPECT_EQ(box.calls.size(), 3u);
  // Recording is shared state, so it is ended here and does not run on into the next test.
  FinishMidiRecording(false);
}

TEST_F(MenusTest, CodecRepairEndsTheProgramOnlyAfterItsScriptRan) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  const std::string script = program.Path("libvlc2.sh");
  // The script is not there yet, so the command names its full path in an error and must not set
  // the closing flag.
  b.popInstallCodecSubMenu_Click(3);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Error in module " + script);
  EXPECT_FALSE(Shell().ProgramClosingFlag);
  // The script runs to its end while the window keeps running: it goes on only once the
  // window has answered (within 20 s), then leaves its mark.
  std::ofstream(script) << "i=0; while [ ! -e \"$0.go\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i + 1)); done\n"
                           "[ -e \"$0.go\" ] && touch \"$0.ran\"\n";
  // The zero timer fires only when the event loop runs. It creates the file that the script waits
  // for, so if the click held up the loop until the script ended, the script would give up after
  // 400 waits of 0.05 seconds and leave no mark.
  QTimer::singleShot(0, [&] { std::ofstream(script + ".go") << "go"; });
  b.popInstallCodecSubMenu_Click(3);
  EXPECT_TRUE(std::filesystem::exists(script + ".ran"));
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[1].text, "CODEC VLC INSTALLED/REPAIRED\r\nRestart Tamboro");
  EXPECT_TRUE(Shell().ProgramClosingFlag);  // without the exit question
  // The closing flag would affect the next window, so the whole shell state is set back.
  Shell() = ShellState{};
}

TEST_F(MenusTest, TheGuideIsOfferedOnlyWithAnAddress) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  emit b.Menu("PopStrumenti")->aboutToShow();
  EXPECT_FALSE(Enabled(b, "popGuida"));
  emit m.Menus().Menu("popExtra")->aboutToShow();
  EXPECT_FALSE(Enabled(m.Menus(), "popHelp"));
  EXPECT_FALSE(Enabled(m.Menus(), "popTamboroAndroid"));
  EXPECT_FALSE(Enabled(m.Menus(), "popFacebook"));
  Settings().OnlineAddresses.SocialPage = "https://example.org/social";
  emit m.Menus().Menu("popExtra")->aboutToShow();
  EXPECT_FALSE(Enabled(m.Menus(), "popTamboroAndroid"));
  EXPECT_TRUE(Enabled(m.Menus(), "popFacebook"));
  Settings().OnlineAddresses.GuidePageEnglish = "https://example.org/guide";
  // Portuguese has no page of its own in this setup and uses the English one, so the guide becomes
  // available. Italian does not fall back to it, and its items stay greyed.
  LanguageCode() = "PT";
  emit b.Menu("PopStrumenti")->aboutToShow();
  EXPECT_TRUE(Enabled(b, "popGuida"));
  emit m.Menus().Menu("popExtra")->aboutToShow();
  EXPECT_TRUE(Enabled(m.Menus(), "popHelp"));
  LanguageCode() = "IT";
  emit m.Menus().Menu("popExtra")->aboutToShow();
  EXPECT_FALSE(Enabled(m.Menus(), "popHelp"));
  emit b.Menu("PopStrumenti")->aboutToShow();
  EXPECT_FALSE(Enabled(b, "popGuida"));
  // The demo-song download waits for both of its addresses.
  emit m.Menus().Menu("popDemoSongs")->aboutToShow();
  // The list address and the file address are both empty at this point. The item is enabled once
  // both are set, since the names in the list are of no use without a place to fetch them from.
  EXPECT_FALSE(Enabled(m.Menus(), "popMoreSongDemo"));
  Settings().OnlineAddresses.DemoSongList = "https://example.org/list";
  Settings().OnlineAddresses.DemoSongFiles = "https://example.org/files/";
  emit m.Menus().Menu("popDemoSongs")->aboutToShow();
  EXPECT_TRUE(Enabled(m.Menus(), "popMoreSongDemo"));
  // The addresses are cleared, as other tests read the same settings.
  Settings().OnlineAddresses = {};
}

// Builds a holder from a small definition, without a main window. The first entry is the submenu
// and the others name it as their parent, with their place in the family as index.
TEST(MenuHolderFamily, OneMemberServedAloneLeavesTheOthersGreyed) {
  MenuHolder h({{"", "pop", -1, "Pop", nullptr, "", kSubmenu},
                {"pop", "item", 0, "First"},
                {"pop", "item", 1, "Second"},
                {"pop", "item", 2, "Third"}});
  int ran = 0;
  h.OnItemClick("item", 1, [&] { ++ran; });
  // The greying comes after the binding, so member 1 stays enabled. It also leaves a lasting rule
  // behind: asking for member 0 to be enabled has no effect while no command is bound to it.
  h.GreyItemsWithoutCommand();
  EXPECT_FALSE(h.Item("item", 0)->isEnabled());
  EXPECT_TRUE(h.Item("item", 1)->isEnabled());
  EXPECT_FALSE(h.HasCommand("item", 2));
  h.Enable(h.Item("item", 0), true);  // no command behind it: stays greyed
  EXPECT_FALSE(h.Item("item", 0)->isEnabled());
  h.Item("item", 1)->trigger();
  // A new command takes the place of the old one.
  h.OnItemClick("item", 1, [&] { ran += 10; });
  h.Item("item", 1)->trigger();
  // The first trigger adds 1 and the second adds 10. If the old command had been kept beside the
  // new one, the second trigger would give 12.
  EXPECT_EQ(ran, 11);
  // Once a member has a command of its own, the family cannot also be given one as a whole, and
  // trying it throws.
  EXPECT_THROW(h.OnClick("item", [](int) {}), std::logic_error);
}

// A command bound after the greying enables its items, a whole family as one member.
TEST(MenuHolderFamily, ACommandBoundLaterEnablesItsItems) {
  MenuHolder h({{"", "pop", -1, "Pop", nullptr, "", kSubmenu},
                {"pop", "whole", 0, "First"},
                {"pop", "whole", 1, "Second"},
                {"pop", "one", 0, "Alone"}});
  h.GreyItemsWithoutCommand();
  // One binding for the family and one for a single member, both made after the greying. Each must
  // enable what it serves without another call.
  h.OnClick("whole", [](int) {});
  h.OnItemClick("one", 0, [] {});
  for (QAction* item : {h.Item("whole", 0), h.Item("whole", 1), h.Item("one", 0)}) EXPECT_TRUE(item->isEnabled());
}

// An item its definition leaves without a command takes none, alone or in its family.
TEST(MenuHolderFamily, AnItemDefinedWithoutACommandTakesNone) {
  MenuHolder h({{"", "pop", -1, "Pop", nullptr, "", kSubmenu},
                {"pop", "later", -1, "Later", nullptr, "", kNoCommand},
                {"pop", "family", 0, "First"},
                {"pop", "family", 1, "Second", nullptr, "", kNoCommand}});
  EXPECT_THROW(h.OnClick("later", [](int) {}), std::logic_error);
  // One member without a command is enough to refuse the whole family, since a family command
  // would reach that member too. The free member can still be bound alone.
  EXPECT_THROW(h.OnClick("family", [](int) {}), std::logic_error);
  h.OnItemClick("family", 0, [] {});
  EXPECT_TRUE(h.HasCommand("family", 0));
  EXPECT_FALSE(h.HasCommand("later"));
}

TEST_F(MenusTest, EachChordDetectorItemOpensItsOwnWindow) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  emit b.Menu("PopStrumenti")->aboutToShow();
  ASSERT_TRUE(Enabled(b, "popAutoChords", 0));
  ASSERT_TRUE(Enabled(b, "popAutoChords", 1));
  // The online detector's window opens and, with no MP3 loaded, says what it takes.
  testing::RecordingDialogBox box;
  b.Item("popAutoChords", 0)->trigger();
  ASSERT_TRUE(m.findChild<Mp3ChordsAi*>());
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text.rfind("Only MP3 or Video audio files are allowed", 0), 0u) << box.calls[0].text;
  EXPECT_FALSE(b.AutoChords1);
  // The Lyrics3 conversion runs the export, which refuses a song inside a ZIP file.
  box.calls.clear();
  EXPECT_FALSE(Enabled(b, "popLyrics3"));
  Song().SongKind = kAudioSong;
  CurrentSongSlot().Type = "MP3";
  Lyrics().SyllableCount = 4;
  AudioState().IsZip = true;
  emit b.Menu("PopStrumenti")->aboutToShow();
  ASSERT_TRUE(Enabled(b, "popLyrics3"));
  b.Item("popLyrics3")->trigger();
  // The shared state is put back before the checks, so it is clean even though the test goes on to
  // open another window.
  AudioState().IsZip = false;
  Lyrics().SyllableCount = 0;
  Song().SongKind = kNoSong;
  EXPECT_EQ(box.Texts(), std::vector<std::string>{"Cannot save or modify in ZIP file, please unzip before"});
  // Emptied first, so that "STOP" in the label can only come from the load of the chord window.
  m.SongTitles.labelTitleNext->clear();
  b.Item("popAutoChords", 1)->trigger();
  ASSERT_TRUE(b.AutoChords1);
  AutoChords* first = b.AutoChords1.get();
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(first->isModal());
  EXPECT_EQ(m.SongTitles.labelTitleNext->text(), "STOP");  // the window's load ran
  b.Item("popAutoChords", 1)->trigger();
  // Choosing the item again while the window is open must lead to the same object and not to a
  // second one.
  EXPECT_EQ(b.AutoChords1.get(), first);
  // Closed, it loads afresh.
  first->close();
  b.Item("popAutoChords", 1)->trigger();
  EXPECT_TRUE(b.AutoChords1->isVisible());
  // The holder owns this window, and releasing it here ends it before the main window goes.
  b.AutoChords1.reset();
}

TEST_F(MenusTest, KeyboardLockAndMultitrackLoadItems) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  b.Item("PopBloccaTasti")->trigger();
  EXPECT_TRUE(KeyCommands().KeyboardLocked);
  EXPECT_EQ(m.LyricArea.LabelSave->text(), "Active key lock - Press a Function or Cursor key to unlock");
  // The lock is lifted by hand so that it does not carry over to later key presses.
  KeyCommands().KeyboardLocked = false;
  ChosenFileDialog files;
  const auto filesRegistration = FileDialogSlot.Register(&files);
  for (const char* item : {"popLoadMultitrack", "popLoadOsAudioMultitrak"}) {
    // The filter is cleared in each pass, so that the second item has to set it itself. No file is
    // chosen, so the command ends at the dialog.
    files.filter.clear();
    b.Item(item)->trigger();
    EXPECT_EQ(files.filter, "Audio MultitrackMain (*.mp3;*.wav)|*.mp3;*.wav") << item;
  }
}

// Stands in for the progress window and records what it is told. Calls with a mode other than 0
// are ignored, and a title and a total are added together, so the two lists match by index.
class CountingWaiting : public WaitingView {
 public:
  void ShowWaiting(const std::string& title, const std::string& description, int mode, bool) override {
    if (mode != 0) return;
    titles.push_back(title);
    totals.push_back(description);
  }
  // Plays the user closing the window. With closeAfter 1 the first title still counts as shown,
  // and after the second one the answer is false, so the loop that asks has to stop there.
  bool IsWaitingShown() const override { return int(titles.size()) <= closeAfter; }
  std::vector<std::string> titles, totals;
  int closeAfter = 1000;  // updates before the user closes the window
};

// 1.5 seconds of silence, 8 kHz mono.
void WriteWav(const std::string& path) {
  const uint32_t frames = 12000, bytes = frames * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f << "RIFF";
  u32(36 + bytes);
  f << "WAVEfmt ";
  u32(16), u16(1), u16(1), u32(8000), u32(16000), u16(2), u16(16);
  f << "data";
  u32(bytes);
  f << std::string(bytes, '\0');
}

TEST_F(MenusTest, TotalTimeAddsUpTheListsFilesUntilTheWindowCloses) {
  Mainw& m = Open(1024, 600);
  tb::testing::TempFolder dir{"tb_list_time"};
  const std::string wav = dir.Path("a.wav");
  WriteWav(wav);
  EXPECT_EQ(GetAudioFileLength(wav), 1500);
  EXPECT_EQ(GetAudioFileLength(dir.Path("none.mid")), 0);
  // The view in use is remembered and put back at the end, because the three recorders are local
  // to this test.
  WaitingView* before = GetWaitingView();
  CountingWaiting waiting;
  SetWaitingView(&waiting);

  // The middle file does not exist and counts as length 0. It is still announced as 2/3, so the
  // progress counts the files and not the ones that could be read.
  Booking().F10List[0].FilePath = wav;
  Booking().F10List[1].FilePath = dir.Path("none.mid");
  Booking().F10List[2].FilePath = wav;
  Booking().F10Count = 3;
  SongLists().CurrentSlot = kBookingListSlot;
  m.Menus().Item("popTotalTime")->trigger();
  EXPECT_EQ(waiting.titles, (std::vector<std::string>{"Analize total list time", "Analize total list time 1/3",
                                                      "Analize total list time 2/3", "Analize total list time 3/3"}));
  EXPECT_EQ(waiting.totals[1], "00h0:02");  // 1.5 seconds: a half goes to the even neighbour
  // The sum is kept in full and rounded only for display: 1.5 + 0 + 1.5 gives 3 seconds. Adding
  // the rounded values would give 4.
  EXPECT_EQ(waiting.totals.back(), "00h0:03");

  CountingWaiting closed;
  closed.closeAfter = 1;
  SetWaitingView(&closed);
  m.Menus().Item("popTotalTime")->trigger();
  // The opening title and one update, then the window counts as closed and the remaining two files
  // are left out.
  EXPECT_EQ(closed.titles.size(), 2u);

  // Any other list: every cell of the grid, column by column.
  CountingWaiting grid;
  SetWaitingView(&grid);
  SongLists().CurrentSlot = 3;
  FilesGrid().Reshape(2, 2);
  FileEntry e;
  e.FilePath = wav;
  SongLists().GridEntries.Set(0, 0, e);
  // Both files lie in row 0, one in each column. Column by column the cells come as file, empty,
  // file, empty, so the files passed before them are 0, 1, 1 and 2. An empty cell gives an update
  // without adding to the count; with the opening title that makes five.
  SongLists().GridEntries.Set(0, 1, e);
  m.Menus().Item("popTotalTime")->trigger();
  ASSERT_EQ(grid.titles.size(), 5u);
  // Each cell shows the files passed before it.
  const char* passed[] = {"0/", "1/", "1/", "2/"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(grid.titles[i + 1].rfind(std::string("Analize total list time ") + passed[i], 0), 0u) << grid.titles[i + 1];
  }
  EXPECT_EQ(grid.totals.back(), "00h0:03");
  SetWaitingView(before);
}

// Adds a real song database to the fixture, filled before a window opens. List 3 gets two songs:
// one whose file exists and whose title holds a bar, and one whose file does not exist. The
// exports treat these differently. File dialogs are answered by the files member.
class DatabaseExportTest : public MenusTest {
 protected:
  DatabaseExportTest() {
    std::filesystem::create_directories(program.Path("res"));
    std::filesystem::copy(std::string(TB_SOURCE_DIR) + "/res/db", program.Path("res/db"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(GetDatabasePath(true));
    CreateSongDatabase(GetDatabasePath(true));
    auto db = dao::Database::Open(GetDatabasePath(true));
    std::ofstream(program.Path("one.mid")) << "MThd";
    // The title holds a bar because the companion export uses it to divide its fields. Title and
    // path are bound as values, so their characters need no care in the SQL text.
    db->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type) VALUES (1, 3, ?1, ?2, 'MID')",
                {dao::Value(std::string("Vo|lare")), dao::Value(program.Path("one.mid"))});
    db->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type) VALUES (2, 3, 'Azzurro', '/nowhere/two.mid', 'MID')");
    db->Close();
    registrations.Add(FileDialogSlot, &files);
  }


  // Holds the path that the next file dialog returns and the filter it was asked for. It is
  // declared before the registrations and so is destroyed after them, when nothing refers to it
  // any more.
  ChosenFileDialog files;
  tb::testing::Registrations registrations;
};

TEST_F(DatabaseExportTest, FavouriteItemsMarkTheSongAndResetClearsThePlayedMarks) {
  Mainw& m = Open(1024, 600);
  MenuW& mw = m.Menus();
  m.SongList.OpenSongList(3);
  ASSERT_EQ(SongLists().CurrentSlot, 3);
  const auto& grid = SongLists().GridEntries;
  bool found = false;
  // Where a song lands in the grid is left to the list, so its cell is searched for by number.
  // Both loops stop as soon as it is found, which leaves it as the current cell for the commands.
  for (int32_t r = 0; r < FilesGrid().Rows() && !found; ++r) {
    for (int32_t c = 0; c < FilesGrid().Cols() && !found; ++c) {
      if (grid.At(r, c).SongID == 2) {
        FilesGrid().SetCurrentCell(r, c);
        found = true;
      }
    }
  }
  ASSERT_TRUE(found);
  // Reads the mark through a connection of its own, so it sees what was really stored and not what
  // the grid shows. A null field counts as an empty one.
  const auto marks = [] {
    auto db = dao::Database::Open(GetDatabasePath(true));
    const dao::Value v = db->Scalar("SELECT Karaoke FROM Songs WHERE ID = 2");
    return v.IsNull() ? std::string() : v.AsText();
  };
  mw.Item("popAddToFav", 0)->trigger();
  EXPECT_EQ(marks(), "F");
  EXPECT_EQ(m.LyricArea.LabelSave->text(), "Azzurro -> Added to favorite");
  EXPECT_EQ(SongLists().CurrentSlot, 3);  // shown again with its new mark
  EXPECT_EQ(SongLists().GridEntries.At(FilesGrid().Row(), FilesGrid().Col()).SongID, 2);
  mw.Item("popAddToFav", 1)->trigger();
  EXPECT_EQ(marks(), "");
  EXPECT_EQ(m.LyricArea.LabelSave->text(), "Azzurro removed from favorite");

  PlayedSongLog().PlayedSongIds.insert(2);
  mw.Item("PopResetSL")->trigger();
  EXPECT_TRUE(PlayedSongLog().PlayedSongIds.empty());
  EXPECT_EQ(SongLists().CurrentSlot, 3);

  // The booking list has no favourites of its own.
  m.SongList.OpenSongList(10);
  mw.Item("popAddToFav", 0)->trigger();
  // The same item on the booking list must leave the database song unmarked, as it was after the
  // removal above.
  EXPECT_EQ(marks(), "");
}

TEST_F(MenusTest, TheMelodyBarItemStepsThroughItsModes) {
  Mainw& m = Open(1024, 600);
  Settings().MelodyBarMON = 0;
  Settings().Mel_mode = 0;
  // Each choice goes one mode further and the third returns to the start: 0, 1, 2, 0.
  m.Browse().Item("PopMDBar")->trigger();
  EXPECT_EQ(int(Settings().Mel_mode), 1);
  m.Browse().Item("PopMDBar")->trigger();
  EXPECT_EQ(int(Settings().Mel_mode), 2);
  m.Browse().Item("PopMDBar")->trigger();
  EXPECT_EQ(int(Settings().Mel_mode), 0);
}

TEST_F(DatabaseExportTest, GridReportsTakeAnyNameAndAskBeforeReplacing) {
  Mainw& m = Open(1024, 600);
  DatabaseGridView grid;
  // Row 0 holds the headings. The first column is empty and has the width 0, and it does not
  // appear in the report; the headings come out in capitals with a star before the first.
  grid.cells = {{"", "ID", "Title"}, {"", "1", "Volare, oh oh"}};
  grid.widths = {0, 100, 100};
  // The name ends in neither .xls nor .csv and is used as it stands. The Excel report is text with
  // tabs between the fields.
  const std::string xls = program.Path("mine.txt");
  files.chosen = xls;
  ExportDatabaseFile(&m, DatabaseExportKind::XlsReport, grid, {});
  EXPECT_EQ(files.filter, "Excel (*.xls)|*.xls");
  EXPECT_EQ(tb::testing::ReadBytes(xls), "*ID\tTITLE\r\n1\tVolare, oh oh\r\n");
  EXPECT_TRUE(box.calls.empty());
  // Answering No keeps the old report.
  box.answer = 2;
  ExportDatabaseFile(&m, DatabaseExportKind::CsvReport, grid, {});
  EXPECT_EQ(files.filter, "Comma separated value (*.csv)|*.csv");
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "File already exists, overwrite the file?");
  EXPECT_EQ(tb::testing::ReadBytes(xls), "*ID\tTITLE\r\n1\tVolare, oh oh\r\n");
  box.answer = 1;
  ExportDatabaseFile(&m, DatabaseExportKind::CsvReport, grid, {});
  // In the comma separated report the commas inside a value are dropped, so "Volare, oh oh"
  // becomes "Volare oh oh" and the line keeps its two fields.
  EXPECT_EQ(tb::testing::ReadBytes(xls), "*ID,TITLE\r\n1,Volare oh oh\r\n");
  // A cancelled dialog writes nothing.
  files.chosen.reset();
  ExportDatabaseFile(&m, DatabaseExportKind::XlsReport, grid, {});
  EXPECT_EQ(tb::testing::ReadBytes(xls), "*ID,TITLE\r\n1,Volare oh oh\r\n");
}

TEST_F(DatabaseExportTest, TheVideoStartPointIsAskedCheckedAndStored) {
  {
    // The block closes this connection before the window opens the database.
    auto db = dao::Database::Open(GetDatabasePath(true));
    db->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type) VALUES (3, 3, 'Clip', ?1, 'YTB')",
                {dao::Value(std::string("https://youtu.be/abc?start=30"))});
  }
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  SongEntry clip;
  clip.Title = "Clip";
  clip.File = "https://youtu.be/abc?start=30";
  clip.Type = "YTB";
  clip.Id = 3;
  CurrentSongSlot() = clip;
  emit b.Menu("popMen")->aboutToShow();
  ASSERT_TRUE(Enabled(b, "PopStartYtb"));
  EXPECT_EQ(Text(b, "PopStartYtb"), "Enter Youtube start point :Clip");
  const auto stored = [] {
    auto db = dao::Database::Open(GetDatabasePath(true));
    return db->Scalar("SELECT File FROM Songs WHERE ID = 3").AsText();
  };
  // The part after the point is dropped, so 90.7 is stored as 90. The box was offered 30, read
  // from the address itself, and the new value goes both to the database and to the loaded song's
  // slot.
  box.typed = "90.7";
  b.Item("PopStartYtb")->trigger();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Enter the number of seconds (0 to cancel)");
  EXPECT_EQ(box.calls[0].title, "CUE/START Point");
  EXPECT_EQ(box.calls[0].input, "30");
  EXPECT_EQ(stored(), "https://youtu.be/abc?start=90");
  EXPECT_EQ(CurrentSongSlot().File, "https://youtu.be/abc?start=90");
  // Out of range: said so, nothing stored.
  box.typed = "3601";
  b.Item("PopStartYtb")->trigger();
  EXPECT_EQ(box.calls.back().text, "Number not valid , insert integer between 0 and 3600)");
  EXPECT_EQ(stored(), "https://youtu.be/abc?start=90");
  // 0 takes the start point off; a cancel changes nothing.
  box.typed = "0";
  b.Item("PopStartYtb")->trigger();
  EXPECT_EQ(stored(), "https://youtu.be/abc");
  box.answer = 2;
  b.Item("PopStartYtb")->trigger();
  EXPECT_EQ(stored(), "https://youtu.be/abc");
}

TEST_F(DatabaseExportTest, TheCompanionExportHasAFixedNameAndKeepsTheOldFileOnCancel) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  std::filesystem::create_directories(program.Path("copies"));
  std::string folder;
  b.PickExportFolder = [&] { return folder; };
  // The name differs from the wanted one only in its letter case, and that is enough for a
  // refusal.
  files.chosen = program.Path("tamborogold_db.dbex");
  b.Item("popDBGold")->trigger();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "File name must be 'TamboroGold_DB.dbex'");
  EXPECT_EQ(files.filter, "File Database Export (*.dbex)|*.dbex");

  const std::string target = program.Path("TamboroGold_DB.dbex");
  std::ofstream(target) << "old";
  files.chosen = target;
  box.calls.clear();
  // The picker returns an empty folder here. The old file must still read "old", so it may not be
  // replaced before all questions are answered.
  b.Item("popDBGold")->trigger();  // the folder picker cancelled
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[0].text, "File already exists, overwrite the file?");
  EXPECT_EQ(tb::testing::ReadBytes(target), "old");

  folder = program.Path("copies");
  b.Item("popDBGold")->trigger();
  const std::string text = tb::testing::ReadBytes(target);
  // One line of 19 fields per song whose file is there.
  EXPECT_EQ(text.rfind("3|Volare|", 0), 0u) << text;
  // Nineteen fields need 18 bars. The title was stored as "Vo|lare" and comes out as "Volare"; had
  // its bar been kept, there would be 19 and the fields after it would be shifted.
  EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 18) << text;
  EXPECT_EQ(text.find("Azzurro"), std::string::npos);
  // The song file is copied into the chosen folder beside the list, while the song without a file
  // is in neither.
  EXPECT_EQ(tb::testing::ReadBytes(program.Path("copies/one.mid")), "MThd");
}

TEST_F(DatabaseExportTest, DatabaseMenuItemsThatNeedTheWindowStayGreyed) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  for (int i = 0; i <= 6; ++i) EXPECT_TRUE(Enabled(b, "popDBm", i)) << i;
  for (const char* item :
       {"popStpDB", "popDB8", "popSelTutti", "PopOrdina", "ApriDB", "popImport", "popSelAll", "PopDel", "PopRemove"})
    EXPECT_TRUE(Enabled(b, item)) << item;
  EXPECT_TRUE(Enabled(b, "popRepairDb"));

  // The database window takes the performance screen's place, and gives it back.
  b.Item("ApriDB")->trigger();
  QPointer<DataBaseW> w;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<DataBaseW*>(top)) w = found;
  }
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(m.isVisible());
  // The current list is set to 5 and the database name emptied, so that closing the window has to
  // set both: the list to 0 and the name to the program's database.
  SongLists().CurrentSlot = 5;
  DbControls().MainwData1.DatabaseName.clear();
  b.Item("popDB8")->trigger();
  EXPECT_TRUE(m.isVisible());
  EXPECT_EQ(SongLists().CurrentSlot, 0);  // the song grid shows no list until one is chosen
  EXPECT_EQ(DbControls().MainwData1.DatabaseName, GetDatabasePath(true));
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }));

  // It takes the main window's place where its title bar stays on the screen; over a main
  // window that passes the screen's edge it fills the work area, its close box in reach.
  const QRect work = m.screen()->availableGeometry();
  // The first place lies wholly inside the work area, 10 pixels from its corner, so the database
  // window takes exactly this place. The second begins 20 pixels above the work area, where its
  // title bar could not be reached, so the window is maximized.
  for (const auto& [place, passes] : {std::pair{QRect(work.topLeft() + QPoint(10, 10), QSize(400, 300)), false},
                                      std::pair{work.adjusted(0, -20, 0, 0), true}}) {
    m.setGeometry(place);
    b.Item("ApriDB")->trigger();
    QPointer<DataBaseW> again = b.DatabaseWindowOpen();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->isMaximized(), passes);
    if (!passes) {
      EXPECT_EQ(again->geometry(), m.geometry());
    }
    b.Item("popDB8")->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return again.isNull(); }));
  }
}

// The grid's pop-up menu offers what the chosen rows can take: the batch fields need chosen
// rows, a start point one video link row alone, saving video links such a row or chosen rows.
TEST_F(DatabaseExportTest, TheGridMenuOffersWhatTheChosenRowsCanTake) {
  dao::Database::Open(GetDatabasePath(true))
      ->Execute("INSERT INTO Songs (ID, SongList, Title, File, Type) "
                "VALUES (3, 3, 'Clip', 'https://www.youtube.com/watch?v=abc', 'YTB')");
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  b.Item("ApriDB")->trigger();
  QPointer<DataBaseW> w = b.DatabaseWindowOpen();
  ASSERT_TRUE(w);
  dbw::DatabaseGridModel& grid = w->Grid().Model();
  // Finds the first row of a type. Row 0 holds the headings, so the search starts at 1 and 0 can
  // mean "not there"; the two checks below make sure of that before a row is used.
  const auto rowOf = [&grid](const std::string& type) {
    for (int r = 1; r < grid.Rows(); ++r) {
      if (grid.TextMatrix(r, dbw::kColType) == type) return r;
    }
    return 0;
  };
  ASSERT_GT(rowOf("YTB"), 0);
  ASSERT_GT(rowOf("MID"), 0);
  struct Case { const char* type; const char* selection; bool whole, multi, start, save; };
  // The batch fields follow the selection alone, whether it is a list of numbers such as "1," or
  // the whole grid. The start point needs a YTB row with nothing selected. Saving is offered for
  // such a row, and for any selection even when the current row is a MIDI song.
  for (const Case& c : {Case{"MID", "", false, false, false, false}, Case{"YTB", "", false, false, true, true},
                        Case{"MID", "1,", false, true, false, true}, Case{"YTB", "3,", false, true, false, true},
                        Case{"MID", "", true, true, false, true}, Case{"YTB", "", true, true, false, true}}) {
    grid.SetRow(rowOf(c.type));
    w->State().SelectionList = c.selection;
    w->State().WholeGridSelected = c.whole;
    // Only prepares the menu from the row and the selection, without showing it. Each pass sets
    // all three inputs first, so no case depends on the one before.
    b.popDB_Prepare();
    const std::string where = std::string(c.type) + " '" + c.selection + "'" + (c.whole ? " whole grid" : "");
    EXPECT_EQ(b.Menu("PopMultiEdit")->menuAction()->isEnabled(), c.multi) << where;
    EXPECT_EQ(b.Item("PopSetStartYtb")->isVisible(), c.start) << where;
    EXPECT_EQ(b.Item("popSaveYTB")->isEnabled(), c.save) << where;
  }
  w->State().SelectionList.clear();
  w->State().WholeGridSelected = false;
  w->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }));
}

// OK on an emptied field empties the field of every chosen song; Cancel changes nothing.
TEST_F(DatabaseExportTest, MultiInsertionTellsAnEmptyTextFromCancel) {
  Mainw& m = Open(1024, 600);
  m.Browse().Item("ApriDB")->trigger();
  QPointer<DataBaseW> w = m.Browse().DatabaseWindowOpen();
  ASSERT_TRUE(w);
  // Joins the authors of both songs with a slash. SQLite's group_concat leaves out nulls, so a
  // bare "/" proves that both fields hold an empty text and not a null.
  const auto authors = [] {
    auto db = dao::Database::Open(GetDatabasePath(true));
    return db->Scalar("SELECT group_concat(Author, '/') FROM (SELECT Author FROM Songs ORDER BY ID)").AsText();
  };
  struct Case { int answer; const char* typed; const char* want; };
  // The answers 2 and 0 both count as a cancel and keep "Mina", whatever was typed. The last case
  // gives the same empty text that a cancelled box might return, but with OK, so the answer must
  // be looked at and not the text alone.
  for (const Case& c : {Case{1, "Mina", "Mina/Mina"}, Case{2, "Other", "Mina/Mina"}, Case{0, "Other", "Mina/Mina"},
                        Case{1, "", "/"}}) {
    w->State().SelectionList = "1,2,";
    box.answer = c.answer;
    box.typed = c.typed;
    m.Browse().Item("PopMulti", 2)->trigger();
    EXPECT_EQ(box.calls.back().title, "Multi insertion field");
    EXPECT_EQ(authors(), c.want) << c.answer << " " << c.typed;
  }
  w->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }));
}

// The report menu saves what the database window's grid shows; the page is opened only once
// written, with the main window left hidden, and a page that could not be written is told.
TEST_F(DatabaseExportTest, ReportMenuSavesTheShownGridAndOpensOnlyAWrittenPage) {
  tb::testing::TempFolder bin{"tb_report_bin"};
  const std::string opener = bin.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + bin.Path("args.part") +
                                                       "'\nmv '" + bin.Path("args.part") + "' '" + bin.Path("args") + "'\n");
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  tb::testing::EnvVar path("PATH", (bin.path() + ":/usr/bin:/bin").c_str());
  Mainw& m = Open(1024, 600);
  m.Browse().Item("ApriDB")->trigger();
  QPointer<DataBaseW> w = m.Browse().DatabaseWindowOpen();
  ASSERT_TRUE(w);
  const std::string csv = program.Path("shown.csv"), page = program.Path("shown.html");
  files.chosen = csv;
  m.Menus().Item("PopExcel", 1)->trigger();
  EXPECT_EQ(files.filter, "Comma separated value (*.csv)|*.csv");
  const std::string text = tb::testing::ReadBytes(csv);
  EXPECT_EQ(text.substr(0, text.find("\r\n")), "*ID,SONGLIST,TITLE,ARTIST,AUTHOR,GENRE_NOTES,FILE,TYPE,INFO,TEMPO,CHOFF,"
                                                "TEMPOP,TRANSPOSE,VOLUME,MEDIA,TEXTFILE,CUSTOM_ORDER,KEY");
  // The line of song 2 begins with its number, followed by the list's number and name in one
  // field. Only its beginning is compared, since the name is text of the program.
  EXPECT_NE(text.find("\r\n2,3 - "), std::string::npos) << text;

  files.chosen = page;
  m.Menus().Item("PopHtml")->trigger();  // this program folder has no page template
  EXPECT_EQ(files.filter, "Html page(*.html)|*.html");
  EXPECT_EQ(box.calls.back().text, "The database could not be exported to " + page);
  EXPECT_FALSE(std::filesystem::exists(page));
  // The opener must not be started after a failed page. It is checked together with the page
  // itself, which may not be left half written.
  EXPECT_FALSE(std::filesystem::exists(bin.Path("args"))) << "nothing is opened";

  // With the template in place the same item succeeds, so its absence was the only reason for the
  // failure above.
  std::filesystem::copy_file(std::string(TB_SOURCE_DIR) + "/res/report.dat", program.Path("res/report.dat"));
  m.Menus().Item("PopHtml")->trigger();
  EXPECT_NE(tb::testing::ReadBytes(page).find("<td>Azzurro</td>"), std::string::npos);
  // The opener runs as a process of its own and may finish later than the click, so the test waits
  // for its file.
  ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(bin.Path("args")); }));
  EXPECT_EQ(tb::testing::ReadBytes(bin.Path("args")), "file://" + page + "\n");
  // The main window carries the minimized state but stays hidden, as the database window has taken
  // its place.
  EXPECT_TRUE(m.windowState() & Qt::WindowMinimized);
  EXPECT_FALSE(m.isVisible()) << "the main window stays behind the database window";
  w->close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }));
}

TEST_F(MenusTest, RestoreAllTracksRestoresEveryChannelOnYes) {
  Mainw& m = Open(1024, 600);
  testing::RecordingDialogBox box;
  auto& ch = Channels().ChannelState;
  // The channels are numbered from 1 to 16 and index their table directly, so place 0 is left
  // alone. Both values are changed on all of them to show afterwards that each was restored.
  for (int c = 1; c <= 16; ++c) ch[size_t(c)].ProgramLock = true, ch[size_t(c)].KeyShift = 2;
  box.answer = 2;  // No
  m.Menus().Item("popResetAll")->trigger();
  // After a No the lock is still there, so the question comes before the first change.
  EXPECT_TRUE(ch[1].ProgramLock);
  box.answer = 1;
  m.Menus().Item("popResetAll")->trigger();
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[1].text, "Restore all tracks");
  for (int c = 1; c <= 16; ++c) {
    EXPECT_FALSE(ch[size_t(c)].ProgramLock) << c;
    EXPECT_EQ(ch[size_t(c)].KeyShift, 0) << c;
  }
}

TEST_F(DatabaseExportTest, SongListReportOpensTheDatabaseWithItsReportMarked) {
  Mainw& m = Open(1024, 600);
  // The call opens the database window by itself, which is why the window is looked for afterwards
  // among the top-level windows.
  ASSERT_TRUE(m.Browse().MarkWebReport());
  QPointer<DataBaseW> w;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* found = qobject_cast<DataBaseW*>(top)) w = found;
  }
  ASSERT_TRUE(w);
  EXPECT_EQ(w->OnlineSync().cmdSendWebReport->BorderColor(), 192u);
  EXPECT_TRUE(Enabled(m.Browse(), "PopSetStartYtb"));
  EXPECT_TRUE(Enabled(m.Browse(), "popSaveYTB"));
  m.Browse().Item("popDB8")->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull(); }));
}

TEST_F(MenusTest, ChannelMenusActOnTheSelectedChannel) {
  Mainw& m = Open(1024, 600);
  MenuW& mw = m.Menus();
  BrowseW& b = m.Browse();
  auto& ch = Channels().ChannelState;
  m.Mixer.SelectedChannel = 5;
  // A note is marked as sounding on channel 2 before channel 5 is made the only one heard. Muting
  // has to end it, or the note would hang with nothing left to stop it.
  Channels().SetSounding(2, 60, true);
  mw.Item("popSolo")->trigger();
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(ch[size_t(i)].ChannelMute, i != 5) << i;
  EXPECT_FALSE(Channels().Sounding(2, 60));
  mw.Item("popAllONshort")->trigger();
  for (int i = 1; i <= 16; ++i) EXPECT_FALSE(ch[size_t(i)].ChannelMute) << i;
  // Acts on the selected channel alone. All channels were switched on just before, so the toggle
  // ends in a muted channel 5.
  mw.Item("PopOnOff")->trigger();
  EXPECT_TRUE(ch[5].ChannelMute);

  m.Mixer.SelectedChannel = 7;
  mw.Item("popChOut", 3)->trigger();
  EXPECT_EQ(int(ch[7].OutputChannel), 3);
  // Member 0 stands for the default, which is the channel's own number: channel 7 goes back to
  // output 7 and not to 0.
  mw.Item("popChOut", 0)->trigger();
  EXPECT_EQ(int(ch[7].OutputChannel), 7);
  // In the channel-choice mode the items choose the channel; "Default" changes nothing.
  mw.ChannelOutMenuMode = MenuW::kChooseChannel;
  mw.Item("popChOut", 0)->trigger();
  EXPECT_EQ(m.Mixer.SelectedChannel, 7);
  mw.Item("popChOut", 12)->trigger();
  EXPECT_EQ(m.Mixer.SelectedChannel, 12);
  EXPECT_EQ(int(ch[7].OutputChannel), 7);
  mw.ChannelOutMenuMode = MenuW::kSetOutputChannel;

  b.Item("DeviceNo", 3)->trigger();
  // The port is the item's number less 1, so item 3 gives port 2. The channel is 12 from here on,
  // chosen by the step before.
  EXPECT_EQ(int(ch[12].OutputPort), 2);
  Settings().MidiDevice0ForFirstDefaultWindow = 1;
  // The routing is worked out from the settings and kept, so it has to be derived again after the
  // setting was changed; the default then leads to port 1.
  DeriveRoutingSettings();
  b.Item("Defaultdevice")->trigger();
  EXPECT_EQ(int(ch[12].OutputPort), 1);

  mw.Item("popLockChann", 0)->trigger();
  EXPECT_TRUE(Ui().ChannelLocked[12]);
  // The voice menu's marks and the channel number in its caption are refreshed as it opens, so the
  // signal is sent before they are read.
  emit mw.Menu("PopVoiceList")->aboutToShow();
  EXPECT_TRUE(Checked(mw, "popLockChann", 0));
  EXPECT_EQ(Text(mw, "PopDettagli"), "Channel details 12");
  mw.Item("popLockChann", 1)->trigger();
  EXPECT_FALSE(Ui().ChannelLocked[12]);
  mw.Item("PopSuoundBankInfo")->trigger();
  EXPECT_TRUE(m.Mixer.VoiceBankNumbersShown);
  EXPECT_TRUE(Checked(mw, "PopSuoundBankInfo"));
  mw.Item("popNotTranspose")->trigger();
  EXPECT_TRUE(ch[12].NoTranspose);
}

TEST_F(MenusTest, WithAMultitrackSongTheChannelMenusActOnTheTracks) {
  Mainw& m = Open(1024, 600);
  MenuW& mw = m.Menus();
  // Takes the place of the audio player control and logs the calls made to it. It is local, so it
  // is taken out again at the end of the test.
  testing::RecordingControl ctl;
  SetViz3od(&ctl);
  AudioState().MultitrackLoaded = true;
  Settings().BaseMtkVol = 80;
  Settings().AudioDeviceSec1ForNoUse = 4;  // output 2
  Settings().Rout[2] = 1;                  // output 2 on the left side only
  Settings().AsioDriver = true;
  Settings().Asout[2] = 4;
  AudioOutputNames()[2] = "Speakers";
  for (auto& t : MultitrackTrack()) t.TrackVolume = 70;

  m.Mixer.SelectedChannel = 3;
  emit mw.Menu("PopMultiTrackOut")->aboutToShow();
  // Output 2 is the second audio device, and its item has index 1. The pair in brackets comes from
  // the ASIO offset: 4 gives the channels 5 and 6 when counted from 1.
  EXPECT_EQ(Text(mw, "PopMultiTrackDevice", 1), "Audio out device : 2 Speakers(5-6)");
  mw.Item("PopMultiTrackDevice", 1)->trigger();
  // Tracks are counted from 0 and channels from 1, so channel 3 is track 2. The choice is stored
  // for the track and also sent to the player at once, which the log shows.
  EXPECT_EQ(int(MultitrackTrack()[2].TrackOutput), 1);
  const int16_t player = MultitrackPlayerMap().Players[2];
  EXPECT_TRUE(ctl.log.Has("RoutePlayer(" + std::to_string(player) + ",4)"));

  mw.Item("popSolo")->trigger();
  for (int t = 0; t < 16; ++t) {
    // Track 2 gets the base volume of 80 and the other fifteen get 0. The volume of 70 that all
    // had before is kept aside in SavedVolume, so it is there to return to.
    EXPECT_EQ(int(MultitrackTrack()[size_t(t)].TrackVolume), t == 2 ? 80 : 0) << t;
    EXPECT_EQ(int(MultitrackTrack()[size_t(t)].SavedVolume), 70) << t;
  }
  EXPECT_TRUE(Channels().ChannelState[4].ChannelMute);

  emit mw.Menu("PopVoiceListShort")->aboutToShow();
  EXPECT_FALSE(Checked(mw, "popNotTranspose"));
  mw.Item("popNotTranspose")->trigger();
  EXPECT_TRUE(MultitrackTrack()[2].TrackNoTranspose);
  EXPECT_FALSE(Channels().ChannelState[3].NoTranspose);  // the track, not the MIDI channel
  emit mw.Menu("PopVoiceListShort")->aboutToShow();
  EXPECT_TRUE(Checked(mw, "popNotTranspose"));

  SetViz3od(nullptr);
  // The tracks are shared state and are emptied for the tests that follow.
  MultitrackTrack() = {};
}

TEST_F(MenusTest, TheMainWindowsChooserOpensTheSoundMenuWithTheFamilysSounds) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  // The extra sound is put at place 2, leaving place 1 empty. The menu must hide the empty place
  // and show the filled one without moving it up, so an item's index stays the place in the table.
  SoundTables().ExtraSounds[4][2] = {"Nylon Var", 24, 8, 0};
  m.LowerArea.Create_EasyInstrument();
  EasyInstrument* chooser = m.LowerArea.EasyInstrument1;
  ASSERT_NE(chooser, nullptr);
  m.LowerArea.Create_EasyInstrument();
  EXPECT_EQ(m.LowerArea.EasyInstrument1, chooser);  // made once
  SoundChoice().SelectedChannel = 3;
  chooser->INIT(0);
  chooser->show();
  chooser->Family_Click(3);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "PopSuoni");
  // A family holds eight sounds, so family 3 starts at 3 * 8 = 24, and item 1 is sound 25. Item 5,
  // chosen at the end, is therefore program 29.
  EXPECT_EQ(Text(b, "BankSound", 1).toStdString(), SoundTables().SoundNameTable[25]);
  ASSERT_TRUE(b.Has("Extra_Voice", 128));
  EXPECT_FALSE(b.Item("Extra_Voice", 1)->isVisible());
  EXPECT_TRUE(b.Item("Extra_Voice", 2)->isVisible());
  // The caption is the name brought to a fixed width, so the expected text goes through the same
  // function.
  EXPECT_EQ(Text(b, "Extra_Voice", 2).toStdString(), Fixed24("Nylon Var"));
  EXPECT_TRUE(Enabled(b, "Extra_Voice", 2));
  EXPECT_TRUE(Channels().ChannelState[3].ProgramLock);
  EXPECT_FALSE(chooser->isVisible());
  // The items choose for the selected channel.
  Settings().SoundFonts = true;
  b.Item("Extra_Voice", 2)->trigger();
  // An extra sound sets two things on the channel: the program, 24, and the bank, 8, both taken
  // from its table entry.
  EXPECT_EQ(Channels().ChannelState[3].ChannelProgram, 24);
  EXPECT_EQ(Channels().ChannelState[3].BankMsb, 8);
  b.Item("BankSound", 5)->trigger();
  EXPECT_EQ(Channels().ChannelState[3].ChannelProgram, 29);
}

TEST_F(MenusTest, TheUserDrumKitEditorOpensAndItsKitNamesReachTheSoundNames) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  emit b.Menu("PopStrumenti")->aboutToShow();
  ASSERT_TRUE(Enabled(b, "popUserDrums"));
  bool opened = false;
  // The editor is modal, so the trigger below does not return until it is closed. The work is
  // queued beforehand and runs inside the editor's own event loop. Should no editor be active, the
  // flag stays false and the test reports it.
  QTimer::singleShot(0, [&] {
    auto* editor = qobject_cast<FormUserDrums*>(QApplication::activeModalWidget());
    opened = editor != nullptr;
    if (!editor) return;
    editor->TextName->setText("Brush Kit");
    editor->PadDown(0);  // the test takes the name into the kit
    editor->close();
  });
  b.Item("popUserDrums")->trigger();
  EXPECT_TRUE(opened);
  // Only the first nine characters are compared, the length of "Brush Kit", so what may follow the
  // name in the table does not matter.
  EXPECT_EQ(SoundTables().DrumKitNameTable[128].substr(0, 9), "Brush Kit");
}

}  // namespace
}  // namespace tb
