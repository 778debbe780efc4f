// The menu bar, the two menu holders, their captions by language, the state the menus show as
// they open and the commands the program's windows serve.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QScreen>
#include <QTest>

#include <filesystem>
#include <fstream>

#include "app/mainw_test_support.h"
#include "app/menu_api_popup.h"
#include "app/shell_state.h"
#include "app/window_helpers.h"
#include "app/menu_browse_w.h"
#include "app/menu_help_demo.h"
#include "app/menu_menu_w.h"
#include "audio/audio_song_state.h"
#include "cmake/reference_image.h"
#include "core/interface_texts.h"
#include "core/test_support.h"
#include "core/ui_state.h"
#include "midi/song_model.h"
#include "options/options_window.h"
#include "platform/net/local_test_server.h"
#include "platform/os/special_folders.h"
#include "platform/os/test_support.h"
#include "settings/companion_files.h"
#include "songdb/database_path.h"
#include "songdb/song_state.h"
#include "songdb/song_tables.h"
#include "songs/booking_list.h"
#include "songs/set_list_names.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"
#include "core/named_paths.h"
#include "texts/language_file.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

// Drives the main window's menus and checks what they show and what their items change. The
// fixture swaps the menu runner for one that fires aboutToShow, logs the menu's name and position
// and returns at once, so a test triggers the item itself afterwards. The tests write shared
// program state (settings, song lists, booking list, current song), then run an opening handler or
// trigger an item, and read back captions, check marks or that same state. The later plain tests
// need no main window: they cover custom-order keys, demo song names and downloads, and the
// numbered popup menu.
class MenusTest : public testing::MainWindowTest {
 protected:
  // These stores are shared by the whole process, so what one test leaves behind would show up in
  // the next one's menus. The fixed list names are set after SongLists().reset(), so the reset
  // cannot undo them.
  MenusTest() {
    SongLists().reset();
    FilesGrid().reset();
    Booking().reset();
    Companion().reset();
    CurrentSongSlot() = SongEntry{};
    AudioState().MultitrackLoaded = false;
    SetFixedSongListNames();
    LanguageCode() = "EN";
    // Menus run here without a modal loop: the opening handler runs, the choice is made by
    // the test afterwards.
    MenuHolder::SetMenuRunner([this](QMenu& menu, const QPoint& at) {
      // Qt sends aboutToShow only when a menu is really shown. It is sent by hand here because the
      // menu is not shown, and captions and check marks are refreshed by handlers on that signal.
      emit menu.aboutToShow();
      shown.push_back(menu.objectName().toStdString());
      shownAt.push_back(at);
    });
  }
  // The runner captures this fixture, so it has to be taken out before the fixture is gone; a menu
  // opened later would otherwise write to dead vectors.
  ~MenusTest() override {
    MenuHolder::SetMenuRunner(nullptr);
    SongLists().reset();
    FilesGrid().reset();
    Booking().reset();
    Companion().reset();
    CurrentSongSlot() = SongEntry{};
    LanguageCode().clear();
  }

  // English is written first and the requested language after it; for "en" one write is enough. A
  // failed ASSERT_TRUE leaves only this helper, so the calling test still runs on.
  void LoadTexts(const char* code) {
    ASSERT_TRUE(WriteLanguageFileToTable(std::string(TB_SOURCE_DIR) + "/res/lang/en.lang"));
    if (std::string(code) != "en") {
      ASSERT_TRUE(WriteLanguageFileToTable(std::string(TB_SOURCE_DIR) + "/res/lang/" + code + ".lang"));
    }
  }

  // The default index -1 is for an item that stands alone; members of a numbered family such as
  // PopFileFuncEx are asked for with 0 and up.
  static QString Text(MenuHolder& h, const char* name, int index = -1) { return h.Item(name, index)->text(); }
  static bool Checked(MenuHolder& h, const char* name, int index = -1) { return h.Item(name, index)->isChecked(); }
  static bool Enabled(MenuHolder& h, const char* name, int index = -1) { return h.Item(name, index)->isEnabled(); }

  // Object names of the opened menus, in the order of opening. shownAt holds the global position
  // of the same opening at the same index, so the two are cleared together when positions are
  // compared.
  std::vector<std::string> shown;
  std::vector<QPoint> shownAt;
};

TEST_F(MenusTest, EveryBarItemOpensItsMenuJustUnderTheBar) {
  Mainw& m = Open(1024, 600);
  struct Case {
    QAction* item;
    const char* menu;
  };
  for (const Case& c : {Case{m.mnuFile, "popFile"}, Case{m.mnuView, "PopVisualizzazione"},
                        Case{m.mnuTools, "PopStrumenti"}, Case{m.mnuDatabase, "OpenDB"},
                        Case{m.mnuExtra, "popExtra"}, Case{m.mnuDemoSong, "popDemoSongs"}}) {
    shown.clear();
    shownAt.clear();
    c.item->trigger();
    // Comparing the whole vector proves that one click opens exactly one menu, not just that the
    // right one is among them.
    ASSERT_EQ(shown, std::vector<std::string>{c.menu});
    // QRect::bottom() is the last row inside the bar, hence the + 1: a bar 22 pixels high at y 0
    // has bottom 21, and its menu must start at 22. Only y is compared, since x differs from item
    // to item.
    EXPECT_EQ(shownAt[0].y(), m.mapToGlobal(QPoint(0, m.MenuBar->geometry().bottom() + 1)).y()) << c.menu;
  }
  EXPECT_FALSE(m.mnuRemoteAssTop->isEnabled());
  // This bar item is tested apart from the table because it shows a panel in the window instead of
  // a menu.
  m.mnuMessage->trigger();
  EXPECT_TRUE(m.FrameNotifications->isVisible());
  // A right click on the window's background pops up its menu where the mouse is.
  shown.clear();
  shownAt.clear();
  emit m.MainMenuRequested(m.mapToGlobal(QPoint(300, 200)));
  ASSERT_EQ(shown, std::vector<std::string>{"popMen"});
  EXPECT_EQ(shownAt[0], m.mapToGlobal(QPoint(300, 200)));
  // A right click on the song grid pops up the song-list menu with the cell's title.
  FileEntry e;
  e.Title = "Volare";
  // The entry must be in the grid's data before the click: point (5, 5) falls in the first cell,
  // and the title of that cell ends up in the booking caption.
  SongLists().GridEntries.Set(0, 0, e);
  shown.clear();
  m.FrameList->show();
  QTest::mouseClick(m.MSfilesgrid->viewport(), Qt::RightButton, {}, QPoint(5, 5));
  ASSERT_EQ(shown, std::vector<std::string>{"popOnList"});
  EXPECT_EQ(m.Menus().Item("Prenota")->text(), "Book a Song:Volare");
}

TEST_F(MenusTest, EveryMenuOpensOffscreenInEveryPlayState) {
  Mainw& m = Open(1024, 600);
  // Without the fixture's runner nothing is intercepted. The menus are shown with popup(), which
  // returns at once where exec() would wait for a choice, and which sends aboutToShow itself, so
  // the opening handlers run in each state.
  MenuHolder::SetMenuRunner(nullptr);
  struct State {
    SongKind kind;
    const char* file;
    bool multitrack;
  };
  // Three states go through the same menus: nothing loaded, a MIDI file, and an audio file with a
  // multitrack. The handlers must cope with an empty file name as well as a real one.
  for (const State& s : {State{kNoSong, "", false}, State{kMidiSong, "/songs/Night.mid", false},
                         State{kAudioSong, "/songs/Day.mp3", true}}) {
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
  // The fixture does not reset the song kind, so the test puts it back itself; otherwise the audio
  // kind of the last round would reach later tests.
  Song().SongKind = kNoSong;
}

TEST_F(MenusTest, CaptionsFollowTheLanguageOfTheLoad) {
  struct Case {
    bool browse;
    const char* name;
    int index;
    const char* english;
    const char* italian;
  };
  // An Italian text of nullptr means the caption is not compared in that language. "&&" is Qt's
  // way of writing one visible ampersand, since a single one would mark a shortcut letter.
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
      {false, "popShortCuts", -1, "Keyboard shortcuts", "Scorciatoie da tastiera"},
      {false, "popHelp", -1, "Guide && Video tutorial", "Guida && Video tutorial"},
      {false, "popScreenSharing", -1, "Screen Sharing", "Condivisione Schermo"},
  };
  for (const char* code : {"en", "it"}) {
    LoadTexts(code);
    // Texts and language code are both in place before the window opens, because the captions are
    // taken then and do not follow a later change.
    LanguageCode() = code == std::string("en") ? "EN" : "IT";
    Mainw& m = Open(1024, 600);
    const bool it = code == std::string("it");
    for (const Case& c : cases) {
      MenuHolder& h = c.browse ? static_cast<MenuHolder&>(m.Browse()) : static_cast<MenuHolder&>(m.Menus());
      const char* want = it ? c.italian : c.english;
      if (want) {
        EXPECT_EQ(Text(h, c.name, c.index), QString::fromUtf8(want)) << code << " " << c.name;
      }
    }
    EXPECT_EQ(m.mnuTools->text(), it ? "Strumenti" : "Tools");
    EXPECT_EQ(m.mnuView->text(), it ? QString::fromUtf8("Modalità di visualizzazione") : "View mode");
    // The catalogue items are not offered in English.
    EXPECT_EQ(m.Browse().Item("popCatalogue")->isVisible(), it);
    EXPECT_EQ(m.Menus().Item("popMoreBasiOnline")->isVisible(), it);
    w.reset();
  }
}

TEST_F(MenusTest, ALanguageChosenLaterWaitsForTheNextStart) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  // Asks for the second holder while the English texts are still the loaded ones, so both holders
  // have their captions before the Italian file arrives.
  m.Menus();
  LoadTexts("it");
  EXPECT_EQ(Text(m.Browse(), "PopOpzioni"), "Options");
  EXPECT_EQ(Text(m.Menus(), "popShortCuts"), "Keyboard shortcuts");
}

TEST_F(MenusTest, TheRightClickMenuShowsTheLoadedSong) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  b.popMen_Click();
  EXPECT_EQ(Text(b, "popImportPerf"), "Import into Database");
  // The song's name joins the caption only when a file is loaded and its database ID is 0.
  // "/songs/My Song.mid" gives "My Song", without folder and extension; with ID 12 the song is
  // already in the database and the plain caption returns.
  CurrentSongSlot().File = "/songs/My Song.mid";
  CurrentSongSlot().Id = 0;
  b.popMen_Click();
  EXPECT_EQ(Text(b, "popImportPerf"), "Import into Database :My Song");
  CurrentSongSlot().Id = 12;
  b.popMen_Click();
  EXPECT_EQ(Text(b, "popImportPerf"), "Import into Database");

  // Mode 9 must check Txt10 and none of the other nine, so item numbers run one ahead of the mode.
  // Monitor mode 0 checks none of the monitor items, and ulcaseKar 2 checks the family member with
  // index 2.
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
  // A command whose window the program lacks stays greyed whatever the song.
  Song().SongKind = kMidiSong;
  // The menu is opened again with a MIDI song to show that a loaded song does not enable this
  // item.
  b.popMen_Click();
  EXPECT_FALSE(Enabled(b, "PopExpSongBook"));
  Song().SongKind = kNoSong;
}

TEST_F(MenusTest, PlayModeOptionsToggleAndShowTheirState) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  ProgramSettings& o = Settings();
  // Items 0 and 3 show the opposite of their settings: item 0 is checked when AutoNext is false,
  // item 3 when Autostart is 0. Both start out unchecked here, and one trigger each turns the
  // setting off and the check on.
  o.AutoNext = true;
  o.Autostart = 1;
  // Cleared first, so that the flag found set further down can only come from the item triggered
  // in between.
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
  // Two triggers must bring each option back to where it was. The single trigger after the loop
  // then shows that item 1 really changes StopAllaFine, which two triggers alone would not prove.
  for (int i : {1, 2}) {
    b.Item("PopFileFuncEx", i)->trigger();
    b.Item("PopFileFuncEx", i)->trigger();
  }
  EXPECT_FALSE(o.StopAllaFine);
  EXPECT_FALSE(o.NextRNDM);
  b.Item("PopFileFuncEx", 1)->trigger();
  EXPECT_TRUE(o.StopAllaFine);
  EXPECT_TRUE(Checked(b, "PopFileFuncEx", 1));

  // The value is the index of the item to check: 2 checks the third one. The value 3 has no item,
  // so all three must be unchecked, including the one checked a moment before.
  o.MLIVEPRY = 2;
  // The check marks are set as the submenu opens, so the signal is sent after the setting changes;
  // reading them without it would give the state of the previous opening.
  emit b.Menu("popZazozPry(0)")->aboutToShow();
  EXPECT_FALSE(Checked(b, "popZazozPryMode", 0));
  EXPECT_FALSE(Checked(b, "popZazozPryMode", 1));
  EXPECT_TRUE(Checked(b, "popZazozPryMode", 2));
  o.MLIVEPRY = 3;
  emit b.Menu("popZazozPry(0)")->aboutToShow();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Checked(b, "popZazozPryMode", i));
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

TEST_F(MenusTest, ImportItemsCountTheBookingList) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  b.PopFile_Click();
  EXPECT_EQ(Text(b, "popImportAllF10"), "Import into Database All F10");
  EXPECT_FALSE(Enabled(b, "popImportAllF10"));
  // Only the count is raised and the twelve entries stay blank, which is enough because the
  // caption uses the count. At 0 the caption carries no number and the item is greyed.
  Booking().F10Count = 12;
  b.PopFile_Click();
  EXPECT_EQ(Text(b, "popImportAllF10"), "Import into Database All F10 : 12 Files");
  // Both holders have an item of this name. Each is refreshed by the opening of its own menu, so
  // the second one needs its own signal.
  emit m.Menus().Menu("popOnList")->aboutToShow();
  EXPECT_EQ(Text(m.Menus(), "popImportAllF10"), "Import into Database All F10 : 12 Files");

  b.PopStrumenti_Click();
  EXPECT_EQ(Text(b, "SalvataggioFisicoSong"), "Saving Songs");
  AudioState().MultitrackLoaded = true;
  // The same item changes its caption with the multitrack flag, and it takes a new opening of the
  // menu for the change to show.
  b.PopStrumenti_Click();
  EXPECT_EQ(Text(b, "SalvataggioFisicoSong"), "Create or edit TMT file (Audio-Multitrack)");
  AudioState().MultitrackLoaded = false;
}

TEST_F(MenusTest, ViewMenuChecksFollowThePanels) {
  Mainw& m = Open(1024, 600);
  BrowseW& b = m.Browse();
  Ui().DjPanelShown = true;
  Ui().NotepadWidth = 120;
  Settings().scroen = true;
  m.mnuView->trigger();
  EXPECT_TRUE(Checked(b, "popWdjCtrl"));
  EXPECT_TRUE(Checked(b, "popNotePad"));
  EXPECT_TRUE(Checked(b, "popSubtitle"));
  EXPECT_FALSE(Checked(b, "popVudurUziduzu"));
  Ui().DjPanelShown = false;
  // The panel state is read at each opening. Changing DjPanelShown alone would leave the old check
  // mark, so the menu is opened a second time before the check is read.
  m.mnuView->trigger();
  EXPECT_FALSE(Checked(b, "popWdjCtrl"));
  EXPECT_TRUE(Checked(b, "PopPerformanceView"));
}

TEST_F(MenusTest, SongListItemsOpenTheirLists) {
  Mainw& m = Open(1024, 600);
  std::filesystem::create_directories(program.Path("demosongs"));
  // A demo song is put in the program folder before the item is triggered, so the demo list has a
  // local file to show.
  std::ofstream(program.Path("demosongs/Alpha.mid")) << "x";
  BrowseW& b = m.Browse();
  b.Item("PopOpSonglistTemp", 10)->trigger();
  EXPECT_EQ(SongLists().CurrentSlot, 10);
  m.Menus().Item("popSongDemo")->trigger();
  EXPECT_EQ(SongLists().CurrentSlot, 44);
  EXPECT_TRUE(m.FrameList->isVisible());
  b.Item("popListClose")->trigger();
  EXPECT_FALSE(m.FrameList->isVisible());
  // The numbered items carry the lists' names and keys; list 20 is Shift + F10.
  EXPECT_EQ(Text(b, "PopOpSonglistS", 10), QString::fromStdString(SongLists().SongListNames[20]) + " - F10");
  // The unshifted family uses the list number as its index, while the shifted one adds 10:
  // PopOpSonglistS 10 names list 20, PopOpSonglist 9 names list 9. Both captions end in the bare
  // function key. The unshifted family has no member 10; list 10 was opened above through
  // PopOpSonglistTemp.
  EXPECT_EQ(Text(b, "PopOpSonglist", 9), QString::fromStdString(SongLists().SongListNames[9]) + " - F9");
  EXPECT_FALSE(b.Has("PopOpSonglist", 10));
}

TEST_F(MenusTest, ChoiceMenusRecordTheItemChosen) {
  Mainw& m = Open(1024, 600);
  MenuW& w = m.Menus();
  MenuChoices().reset();
  EXPECT_EQ(MenuChoices().MarkerMenuChoice, 100);  // a menu closed without a choice
  // Marker items write their index to MarkerMenuChoice, the contest and flex items to
  // PopupMenuChoice. Index 0 is a real choice, so 0 cannot serve as the sign for a menu closed
  // without one.
  w.Item("popJumpTo", 7)->trigger();
  EXPECT_EQ(MenuChoices().MarkerMenuChoice, 7);
  w.Item("popContestItem", 3)->trigger();
  EXPECT_EQ(MenuChoices().PopupMenuChoice, 3);
  w.Item("popFlexItem", 0)->trigger();
  EXPECT_EQ(MenuChoices().PopupMenuChoice, 0);

  // The path is what follows the first "|", so a bar inside the folder name survives: "F1
  // |/home/me/Songs | live" gives "/home/me/Songs | live".
  w.AddFamilyMember("popFavorite", 1, "F1 |/home/me/Songs | live")->trigger();
  EXPECT_EQ(MenuChoices().FavoriteFolder, "/home/me/Songs | live");
  EXPECT_EQ(MenuChoices().FavoriteFolderIndex, 1);
  w.Item("popFavorite", 0)->trigger();  // a caption without "|" is the path itself
  EXPECT_EQ(MenuChoices().FavoriteFolder, "/");
  // The index is 0 from the favourite chosen just before, so still finding 0 after fixed item 2
  // shows that fixed items change the folder and leave the index alone.
  w.Item("popFavoriteFixed", 2)->trigger();
  EXPECT_EQ(MenuChoices().FavoriteFolder, Paths().ExportedSongsPath);
  EXPECT_EQ(MenuChoices().FavoriteFolderIndex, 0);  // a fixed item keeps the index
  // Favourite F10 lists have their own pair of fields, so choosing one does not go through
  // FavoriteFolder.
  w.AddFamilyMember("popFavoritesF10", 1, "F1 |/lists/party.txt")->trigger();
  EXPECT_EQ(MenuChoices().FavoriteF10List, "/lists/party.txt");
  EXPECT_EQ(MenuChoices().FavoriteF10ListIndex, 1);
}

TEST_F(MenusTest, ScrollingSpeedIsStoredAndStartsOrStopsTheStandScrolling) {
  Mainw& m = Open(1024, 600);
  int enabled = 0, disabled = 0;
  // Receiver for both connections. It is declared after the counters and therefore destroyed
  // before them, which cuts the connections while the captured counters still exist.
  QObject context;
  QObject::connect(&songs::Events(), &songs::SongsEvents::AutoScrollTimerEnabled, &context, [&] { ++enabled; });
  QObject::connect(&songs::Events(), &songs::SongsEvents::AutoScrollTimerDisabled, &context, [&] { ++disabled; });
  Settings().SettingsChanged = false;
  m.Menus().Item("popAutoScrollSpeed", 3)->trigger();
  EXPECT_EQ(Settings().scrllTxt, 3);
  EXPECT_EQ(enabled, 1);
  // Speed 0 means stop: it is stored like the others but must raise the disabling signal only, so
  // the count of enabling signals stays at 1.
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
  // The trigger changes the flag; the check mark is read after the menu's opening handler has run
  // again. The second trigger must turn the flag back off.
  b.popMen_Click();
  EXPECT_TRUE(Checked(b, "popNotSiae"));
  b.Item("popNotSiae")->trigger();
  EXPECT_FALSE(Ui().RoyaltyLogOff);
}

TEST_F(MenusTest, OptionsOpenInPlaceOfTheMainWindow) {
  Mainw& m = Open(1024, 600);
  m.Browse().Item("PopOpzioni")->trigger();
  OpzioniW* options = nullptr;
  // The item hands back no pointer to the window it opens, so the test looks for a visible one of
  // that type among the top-level widgets. It deletes the window at the end, so that it does not
  // stay open for later tests.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* o = qobject_cast<OpzioniW*>(top); o && o->isVisible()) options = o;
  }
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(m.isVisible());
  delete options;
}

TEST_F(MenusTest, ScreenSharingAsksAndReportsAMissingScript) {
  Mainw& m = Open(1024, 600);
  // Answer 2 declines, so the question is the only box. Answer 1 goes on to the script, which is
  // not there, and adds a question and an error: 1 + 2 makes 3 boxes, with the error at index 2.
  box.answer = 2;
  m.Menus().Item("popScreenSharing")->trigger();
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "Share your screen with the Kawenamusic team?\r\n(subject to authorization)");
  box.answer = 1;
  m.Menus().Item("popScreenSharing")->trigger();
  ASSERT_EQ(box.calls.size(), 3u);
  EXPECT_EQ(box.calls[2].text, "Error in module " + ScreenShareScriptPath());
  EXPECT_EQ(ShortcutSheetPath("IT"), os::ProgramFolder() + "/shortcuts_it_mac.pdf");
  // A language without its own sheet gets the English one: "IT" has a sheet, "PT" falls back to
  // "en".
  EXPECT_EQ(ShortcutSheetPath("PT"), os::ProgramFolder() + "/shortcuts_en_mac.pdf");
}

TEST_F(MenusTest, BookingListTakeAndRelease) {
  Mainw& m = Open(1024, 600);
  Settings().PosSlist = 0;
  for (const char* t : {"A", "B", "C", "D"}) {
    FileEntry e;
    e.Title = t;
    e.FilePath = std::string("/songs/") + t + ".mid";
    e.FileType = "MID";
    Booking().F10List[size_t(Booking().F10Count++)] = e;
  }
  m.OpenSongList(10);
  MenuW& mw = m.Menus();
  // Joins the titles in list order, so that a whole arrangement can be compared as one short
  // string.
  auto order = [] {
    std::string s;
    for (int i = 0; i < Booking().F10Count; ++i) s += Booking().F10List[size_t(i)].Title;
    return s;
  };
  // Pick and release both work on the current cell, so it is set before each of them. Rows count
  // from 0, which makes row 1 song B.
  FilesGrid().SetCurrentCell(1, 0);
  mw.popOnList_Click();
  EXPECT_TRUE(Enabled(mw, "PopPick"));
  EXPECT_FALSE(Enabled(mw, "PopRelease"));
  mw.Item("PopPick")->trigger();
  EXPECT_EQ(PickedSong().List, 10);
  FilesGrid().SetCurrentCell(3, 0);
  mw.popOnList_Click();
  EXPECT_TRUE(Enabled(mw, "PopRelease"));
  EXPECT_EQ(Text(mw, "PopRelease"), "Release:B (list 10)");
  mw.Item("PopRelease")->trigger();
  // The released song ends up at the row it was released on. Moving down, B goes from row 1 to row
  // 3 and the songs between close up: ABCD becomes ACDB. Moving up, B goes from row 3 to row 0 and
  // pushes the others down: BACD.
  EXPECT_EQ(order(), "ACDB");
  // A successful release uses up the pick, so a second release cannot move the same song again.
  EXPECT_FALSE(PickedSong().Taken());

  FilesGrid().SetCurrentCell(3, 0);
  mw.Item("PopPick")->trigger();
  FilesGrid().SetCurrentCell(0, 0);
  mw.Item("PopRelease")->trigger();
  EXPECT_EQ(order(), "BACD");
  // Past the last entry the pick stays and nothing moves.
  FilesGrid().SetCurrentCell(0, 0);
  mw.Item("PopPick")->trigger();
  // Four songs fill rows 0 to 3, so row 4 is the first one past the end.
  FilesGrid().SetCurrentCell(4, 0);
  mw.Item("PopRelease")->trigger();
  EXPECT_EQ(order(), "BACD");
  EXPECT_EQ(box.Texts().back(), "Cannot release here!");
  EXPECT_TRUE(PickedSong().Taken());
  // The last release was refused and the pick is still held. It is shared state that the fixture
  // does not reset, so it is emptied here.
  PickedSong() = PickedSongState{};
}

TEST_F(MenusTest, OrderItemsSortASetListByTitle) {
  // A real song database in place of the empty stub.
  std::filesystem::create_directories(program.Path("res"));
  std::filesystem::copy(std::string(TB_SOURCE_DIR) + "/res/db", program.Path("res/db"),
                        std::filesystem::copy_options::recursive);
  // The stub is removed before the new database is created at the same path, and all of this
  // happens before the window opens.
  std::filesystem::remove(GetDatabasePath(true));
  CreateSongDatabase(GetDatabasePath(true));
  Mainw& m = Open(1024, 600);
  MenuW& mw = m.Menus();
  m.OpenSongList(3);
  ASSERT_EQ(SongLists().CurrentSlot, 3);
  mw.popOnList_Click();
  EXPECT_TRUE(Enabled(mw, "PopOrderList", 1));
  mw.Item("PopOrderList", 1)->trigger();
  // The chosen order is kept per list as a code: 14 for Z to A and 2 for A to Z, stored under the
  // list's own number. The list stays the current one after sorting. For the booking list, number
  // 10, the order items are greyed.
  EXPECT_EQ(SongLists().SongListOrderCode[3], 14);
  EXPECT_EQ(SongLists().CurrentSlot, 3);
  mw.Item("PopOrderList", 0)->trigger();
  EXPECT_EQ(SongLists().SongListOrderCode[3], 2);
  m.OpenSongList(10);
  mw.popOnList_Click();
  EXPECT_FALSE(Enabled(mw, "PopOrderList", 0));
}

TEST(CustomOrder, AReleasedSongLandsBeforeItsTarget) {
  struct Case {
    std::optional<double> previous, target;
    std::optional<double> want;
    bool renumber;
  };
  const double a = 100.0;
  // The next double above 100. No value lies between the two, so their mean has to round to one of
  // them, and the placement must ask for renumbering.
  const double b = std::nextafter(a, 200.0);
  // Between 10 and 20 the key is 15; before 20 at the top it is 19; after a last 30 it is 31.
  // Without neighbours there is no placement. Two equal keys of 40 give 40 again and ask for
  // renumbering. Where want is empty but renumber is set, a result must come back but its value is
  // not compared.
  for (const Case& c : {Case{10.0, 20.0, 15.0, false}, Case{std::nullopt, 20.0, 19.0, false},
                        Case{30.0, std::nullopt, 31.0, false}, Case{std::nullopt, std::nullopt, std::nullopt, false},
                        Case{40.0, 40.0, 40.0, true}, Case{a, b, std::nullopt, true}}) {
    const std::optional<OrderPlacement> got = OrderBetween(c.previous, c.target);
    ASSERT_EQ(got.has_value(), c.want.has_value() || c.renumber);
    if (!got) continue;
    if (c.want) {
      EXPECT_EQ(got->value, *c.want);
    }
    EXPECT_EQ(got->renumber, c.renumber);
  }
}

TEST(DemoSongList, OnlyPlainSongFileNamesAreKept) {
  // An answer that does not start with OK, or has no bar after it, gives no list at all, which is
  // different from an empty list.
  EXPECT_FALSE(DemoSongNames("ERR |a.mid"));
  EXPECT_FALSE(DemoSongNames("OK a.mid"));
  // The text before the first bar is dropped and names are trimmed. Empty names, names with a
  // slash or backslash, names starting with a dot and other file types such as .sh are left out,
  // while the upper-case .MP3 is kept. Three of the ten entries remain.
  const auto names = DemoSongNames("OK 3| One.mid || Two.kar|../evil.mid|/etc/passwd.mid|sub/x.mp3|run.sh|.hidden.mid|a\\b.mid|Three.MP3");
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::vector<std::string>{"One.mid", "Two.kar", "Three.MP3"}));
}

TEST(DemoSongList, MissingSongsAreDownloadedOnce) {
  os::testing::TempFolder folder{"tb_demo_songs"};
  // This file is already in the folder, so of the two names on the list only New Song.mid is
  // fetched and the result is 1.
  std::ofstream(folder.Path("Old.mid")) << "old";
  net::testing::LocalTestServer server;
  server.server.Get("/list", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("OK |Old.mid| New Song.mid |", "text/plain");
  });
  server.server.Get("/files/New%20Song.mid", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("MThd", "audio/midi");
  });
  // The same file is served under the encoded and the plain spelling, so the test does not depend
  // on which form of the path the server compares.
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
  // No list is served at this address. The result must be empty, so that a failed request can be
  // told from 0, which means nothing new to fetch.
  EXPECT_FALSE(DownloadDemoSongs(server.Url("/nothing"), server.Url("/files/"), folder.path()));
}

TEST_F(MenusTest, WindowSizesAndBars) {
  Mainw& m = Open(800, 500);
  BrowseW& b = m.Browse();
  EXPECT_TRUE(m.LabelMaximize->isEnabled());
  // Set beforehand so that the later check proves something: choosing size item 2 must switch
  // full-screen mode off again.
  Shell().FullScreenMode = true;
  b.Item("PopDimW", 0)->trigger();
  EXPECT_EQ(m.size(), QSize(1024, 600));
  // Item index and stored mode are not the same number: item 0 stores mode 1, while item 2 stores
  // mode 2.
  EXPECT_EQ(Settings().WindowMode, 1);
  EXPECT_TRUE(Checked(b, "PopDimW", 0));
  EXPECT_FALSE(Checked(b, "PopDimW", 2));
  EXPECT_TRUE(Settings().SettingsChanged);
  b.Item("PopDimW", 2)->trigger();
  EXPECT_EQ(Settings().WindowMode, 2);
  EXPECT_FALSE(Shell().FullScreenMode);
  EXPECT_EQ(m.size(), m.screen()->availableGeometry().size());
  EXPECT_TRUE(Checked(b, "PopDimW", 2));
  // From the 1024 x 600 window the size switch goes back to the last large size.
  b.Item("PopDimW", 0)->trigger();
  b.LabelMaximize_Click();
  EXPECT_EQ(Settings().WindowMode, 2);
  // Item 3 must leave both the stored mode and the check mark on item 2 as they were.
  b.Item("PopDimW", 3)->trigger();
  EXPECT_EQ(Settings().WindowMode, 2);
  EXPECT_TRUE(Checked(b, "PopDimW", 2));

  m.showNormal();
  b.Item("PopNormalFull")->trigger();
  EXPECT_TRUE(b.BarsHidden);
  EXPECT_FALSE(m.FrameStatus->isVisible());
  // Hidden, the bottom frame is parked just below the window's edge: in a window 600 high its y is
  // 600. Shown again, it sits its own height above that edge.
  EXPECT_EQ(m.FrameBottom->y(), m.height());
  ToggleMainBars();
  EXPECT_FALSE(b.BarsHidden);
  EXPECT_TRUE(m.FrameStatus->isVisible());
  EXPECT_EQ(m.FrameBottom->y(), m.height() - m.FrameBottom->height());
}

TEST(ApiPopupMenu, ItemsAreNumberedWithTheirSeparators) {
  std::vector<std::vector<std::pair<QString, bool>>> seen;
  QString choose;
  // Stands in for the user: it records every item with its enabled state and returns the one whose
  // text equals choose. A greyed item is never returned, so asking for one acts like closing the
  // menu.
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
  EXPECT_EQ(PopupMenuShow(nullptr), 0);
  EXPECT_TRUE(seen.empty());
  PopupMenuAddItem("Remove Song", "", false, true, false);
  PopupMenuAddSeparator();
  PopupMenuAddItem("Locate the file on the disk", "tag", true, true, true);
  PopupMenuAddItem("Greyed", "", false, false, false);
  choose = "Locate the file on the disk";
  // Numbers start at 1 and the separator uses one up: Remove Song is 1, the separator 2, Locate 3
  // and Greyed 4. The result 0 means nothing was chosen.
  EXPECT_EQ(PopupMenuShow(nullptr), 3);
  choose = "Greyed";
  EXPECT_EQ(PopupMenuShow(nullptr), 0);
  choose = "Remove Song";
  EXPECT_EQ(PopupMenuShow(nullptr), 1);
  // Four calls but three recorded showings: the first call found an empty table and returned 0
  // without reaching the runner.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], seen[2]);  // the table stays for the next showing
  EXPECT_EQ(seen[0][1].first, "-");
  EXPECT_FALSE(seen[0][3].second);
  // The runner refers to local variables of this test, so it is removed before they go. The item
  // table is shared too and is emptied for whoever comes next.
  SetPopupMenuRunner(nullptr);
  PopupMenuReset();
}

TEST_F(MenusTest, MenuBarAndTwoMenusMatchTheirPictures) {
  LoadTexts("en");
  Mainw& m = Open(1024, 600);
  MenuHolder::SetMenuRunner(nullptr);
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(m.MenuBar->grab().toImage(), "app/testdata/menu_bar.png", &why)) << why;
  struct Case {
    QMenu* menu;
    const char* picture;
  };
  m.Browse().PopFile_Click();
  for (const Case& c : {Case{m.Browse().Menu("popFile"), "app/testdata/menu_file.png"},
                        Case{m.Menus().Menu("popOnList"), "app/testdata/menu_song_list.png"}}) {
    c.menu->popup(m.mapToGlobal(QPoint(10, 22)));
    // popup() returns before the menu has been drawn; these 20 ms let the event loop handle its
    // show and paint events before the picture is taken.
    QTest::qWait(20);
    EXPECT_TRUE(testing::MatchesReference(c.menu->grab().toImage(), c.picture, &why)) << why;
    c.menu->hide();
  }
}

}  // namespace
}  // namespace tb
