// The window's panels made from the back to the front, and the engines' events that reach
// more than one of them.
#include "app/mainw/mainw_wiring.h"

#include <QFrame>
#include <QLabel>
#include <QTableView>
#include <QTextEdit>

#include <functional>

#include "controls/form_line.h"
#include "controls/kaw_button.h"
#include "controls/window_helpers.h"
#include "app/mainw/mainw.h"
#include "app/mainw/mainw_remote.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "app/mainw/window_look.h"
#include "core/ui_state.h"
#include "core/commands.h"
#include "editor/song_events_fire.h"
#include "karaoke/view/karaoke_monitor.h"
#include "midi/midi_events.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songs/songs_events.h"
#include "songdb/view/list_imports.h"
#include "songs/view/media_explorer_ctl.h"
#include "songdb/view/ctr_catalogue.h"
#include "sound/view/vudur_uziduzu_panel.h"

namespace tb {

using namespace look;

// Builds the main window's panels and joins them to each other and to the engines' signals. The
// creating methods run from back to front, as Qt puts a later sibling over an earlier one, and
// later steps use frames that earlier ones made, such as FrameBottom and FrameStatus.
// ConnectEvents then ties the global event hubs to the panels and calls the connecting methods of
// each subject. Many callbacks capture this object or members of the window, so both must outlive
// the panels' use of them.
WindowWiring::WindowWiring(Mainw& main) : main_(main), keysBack_([&lyrics = main.LyricArea] { lyrics.KeysBack(); }) {}

// The toggle set in CreateSubtitlesAndSizeSwitch captures this object and is kept outside it.
// Without the reset it could still be called after the object is gone.
WindowWiring::~WindowWiring() { SetMainBarsToggle(nullptr); }

// Needs the status bar to be made already, since the subtitles panel is placed by its RowBelow().
void WindowWiring::CreateSubtitlesAndSizeSwitch() {
  // Its home under the status bar, clear of the menus; the lower-area layout sets its left.
  main_.Audience.CreateSubtitles(main_.StatusBar.RowBelow(), keysBack_);
  main_.StatusBar.EnableSizeSwitch();
  QObject::connect(&main_.StatusBar, &StatusBarPanel::SizeSwitchClicked, &main_, [this] { main_.Browse().LabelMaximize_Click(); });
  SetMainBarsToggle([this] { main_.Browse().PopNormalFull_Click(); });
}

void WindowWiring::CreateWindowPanels() {
  // The logo lies on the window's ground: the music stand and the other panels cover it.
  main_.LyricArea.CreateLogo(&main_);
  main_.Stand.Create(&main_);
  main_.LyricArea.CreateLogStrip(&main_);
  main_.WebVideo.Create(&main_);
  main_.FrameMixer = MakeFrame(&main_, {0, 53, 300, 547}, kBarBack);
  main_.Line1[1] = new FormLine(main_.FrameMixer);
  // FormLine takes twips, so the pixel values are converted. In a frame 300 pixels wide the last
  // column is 299, which puts the line on the right edge, over the full height of 547.
  main_.Line1[1]->setEnds(forms::ToTwips(299), 0, forms::ToTwips(299), forms::ToTwips(547));
  main_.Line1[1]->setBorderColor(kLineColour);
  main_.FrameMixer->hide();
  main_.Mixer.CreateKeysHint(main_.FrameMixer);
}

void WindowWiring::CreateSongList() {
  // The callbacks look up what they need when they are called, not here. FrameBottom is made only
  // later, in CreateBottomPanel, so its position and height can't be read yet, and the karaoke
  // monitor's pointer is fetched anew at each call instead of being stored, as the monitor may
  // come and go.
  main_.SongList.Create(
      &main_,
      {[&pad = main_.Pad] { pad.SyncPadWindow(); }, [&pad = main_.Pad] { pad.Evaluate_movePadWindow(); },
       [&audience = main_.Audience] { return audience.KarMonitorWindow.get(); }, [this] { return main_.FrameBottom->y(); }},
      {[] { RunCommand(CommandName::Next); }, [this] { main_.Browse().PopPerformanceView_Click(); },
       [this](const std::string& list) {
         // The window is enabled and shown again once the import returns, whatever came of it, so
         // the user isn't left with a disabled window.
         ImportFilesIntoDatabase(&main_, list, false, true);
         main_.setEnabled(true);
         main_.show();
       },
       [&notify = main_.Notify](const std::string& text) { notify.ShowNotification(QString::fromStdString(text)); },
       [this](tb::FavouriteKind kind) { main_.Menus().ShowFavouritesMenu(kind); },
       [this](const std::vector<tb::FlexMenuItem>& items) { return main_.Menus().ShowFlexMenu(items); },
       [this] { return main_.Menus().ShowF10FileMenu(); },
       [&titles = main_.SongTitles] { return titles.NextTitle().toStdString(); },
       [&audience = main_.Audience](const std::string& note) { audience.ShowNoteOnKarMonitor(note); },
       [&mixer = main_.Mixer] { mixer.KeepMicrophone(); }, [&lower = main_.LowerArea] { return lower.DjPanelShown(); },
       [this] { main_.Browse().KaraMon_Click(); },
       [&keys = main_.Keys](const QKeyEvent& e) { keys.HandleKeyEvent(e); },
       [&melody = main_.MelodyArea](bool shown) { melody.ShowMelodyBar(shown); }, {}},
      {[this] { main_.Browse().Catalog_RESIZE(); }, [this] { return main_.FrameBottom->height(); },
       [this] { main_.Browse().PopPerformanceView_Click(); }, [] { RunCommand(CommandName::PauseResume); }});

  // Stacked on the bottom panel when their panels are opened.
  main_.PreAscolto1 = MakePanel(&main_, {0, 465, 420, 60});
  main_.ctrVudurUziduzu1 = new CtrVudurUziduzu(&main_);
  main_.ctrVudurUziduzu1->hide();
  // The written return type keeps this a reference: without it the lambda would deduce a value
  // type and try to return a copy. Browse() is called only when the panel asks for the menus.
  main_.LowerArea.Create(&main_, {[this]() -> SoundMenuView& { return main_.Browse(); }, keysBack_,
                                  [&mixer = main_.Mixer] { mixer.ShowSynthSends(); }});
  QObject::connect(&main_.LowerArea, &LowerAreaPanels::InstrumentChooserOpened, &main_.Mixer, &MixerPanel::SelectChannel);
  CreateDjPanel();
  main_.LyricArea.CreateSecondTrackFrame(&main_);
  main_.Drops.CreateBookingFrame();
}

void WindowWiring::CreateBottomPanel() {
  // The starting place suits a window of 1024 by 600, as 525 + 75 = 600. FrameMixer ends at the
  // same bottom edge: 53 + 547 = 600.
  main_.FrameBottom = MakeFrame(&main_, {0, 525, 1024, 75}, kBarBack);
  main_.Line1[0] = new FormLine(main_.FrameBottom);
  main_.Line1[0]->setEnds(0, 0, forms::ToTwips(1024), 0);
  main_.Line1[0]->setBorderColor(kLineColour);

  main_.SongTitles.Create(main_.FrameBottom, [this](const QStringList& items, const std::vector<bool>& enabled) {
    return main_.PopUpChoice(items, enabled);
  });
  // The box belongs to the song list but sits on the bottom frame, so it can't be made in
  // CreateSongList, which runs before that frame exists.
  main_.SongList.CreateTypeAheadBox(main_.FrameBottom);

  main_.QuickIcons.Create(main_.FrameBottom);
  QObject::connect(&main_.QuickIcons, &QuickIconBar::CommandRequested, &main_,
                   [&quick = main_.QuickCommands](uint8_t command, const std::string& argument) {
                     quick.ExecuteQuickIconCommand(command, argument);
                   });
  main_.LocatorRows.Create(main_.FrameBottom);

  // The tablet's frame is a child of the window, not of the bottom frame, so it isn't clipped to
  // the bottom bar's 75 pixels.
  main_.Tablet.CreateFrame(&main_);
  main_.TabletButton.Create();
}

void WindowWiring::CreateTimeLine() {
  // FrameBottom, the tablet's frame and FrameMixer are handed over here, so CreateWindowPanels and
  // CreateBottomPanel must have run.
  main_.TimeLine.Create(main_.FrameBottom, main_.Tablet, main_.FrameMixer, main_.LyricArea);
  // The connection keeps its own copy of keysBack_, which gives the keyboard back to the lyric
  // area's sink when a drag ends.
  QObject::connect(&main_.TimeLine, &TimeLinePanel::DragEnded, &main_, keysBack_);
}

void WindowWiring::CreateStatusBar() {
  // Comes first in this method: the sample pads, the web monitor button and the background song
  // buttons are all placed by the status bar or made on its frame.
  main_.StatusBar.Create(&main_);
  QObject::connect(&main_.StatusBar, &StatusBarPanel::MinimizeClicked, &main_, [this] { main_.showMinimized(); });
  QObject::connect(&main_.StatusBar, &StatusBarPanel::CloseClicked, &main_, [&exit = main_.Exit] { exit.ExitPrg_Click(false); });
  main_.LowerArea.CreateSamplePads(main_.StatusBar.RowBelow());
  main_.ButtonWebMonitor = new KawButton(QStringLiteral("WM"), main_.StatusBar.FrameStatus);
  main_.ButtonWebMonitor->setGeometry(858, 24, 26, 17);
  // Remote is dereferenced at the click, so it may still be unset here but must exist before the
  // button can be pressed.
  QObject::connect(main_.ButtonWebMonitor, &KawButton::Click, &main_, [this] { main_.Remote->Show(); });
  main_.BackgroundSongs.Create(main_.StatusBar.FrameStatus, &main_, [&lyrics = main_.LyricArea] { return lyrics.LogoShown(); });
  QObject::connect(&main_.BackgroundSongs, &BackgroundSongsButtons::NoticeShown, &main_,
                   [&notify = main_.Notify](const QString& text) { notify.ShowNotification(text); });
  QObject::connect(&main_.BackgroundSongs, &BackgroundSongsButtons::PictureShown, &main_,
                   [&lyrics = main_.LyricArea](const QString& path) { lyrics.SetSongPicture(path, 0, 0); });
}

void WindowWiring::CreateNotices() {
  main_.Notices.Create(&main_);
  // The two panels are joined both ways: the notice panel tells the status bar to show its mark,
  // and a click on the mark goes back to the notice panel.
  QObject::connect(&main_.Notices, &NoticePanel::NoticeMarkShown, &main_.StatusBar, &StatusBarPanel::ShowNoticeMark);
  QObject::connect(&main_.StatusBar, &StatusBarPanel::NoticeMarkClicked, &main_.Notices, &NoticePanel::ImageNotify_Click);

  // The small marks, the centre of the window and the focus holder, in front of the panels.
  main_.Performance.Create(&main_, keysBack_, [&lyrics = main_.LyricArea] { return lyrics.LogoShown(); });
  QObject::connect(&main_.Performance, &PerformanceViewPanel::MainMenuRequested, &main_, &Mainw::MainMenuRequested);
  main_.ShapeCsin = MakeFrame(&main_, {1008, 60, 8, 8}, 0x00C0FF);
  main_.ShapeCsin->hide();
  // The two count-down bars before singing; "altkbr" chooses the one that runs.
  main_.TimeLine.CreateCountDownBars(&main_);
  // This panel is made in steps. Its logo, log strip and second track frame were made earlier, to
  // lie further back, while the parts made here come in front of the panels before them.
  // FrameBottom and the status bar must exist by now.
  main_.LyricArea.Create(&main_, main_.FrameBottom, main_.StatusBar);
  QObject::connect(&main_.LyricArea, &LyricAreaPanel::LogoDoubleClicked, &main_,
                   [&input = main_.Input] { input.ImageLogo_DblClick(); });
  QObject::connect(&main_.LyricArea, &LyricAreaPanel::SinkFocused, &main_, [&keys = main_.Keys] { keys.Picture1_GotFocus(); });
  // The sink reports a Qt key code, while the key handler expects a virtual key, hence the
  // conversion on the way.
  QObject::connect(&main_.LyricArea, &LyricAreaPanel::SinkKeyDown, &main_,
                   [&keys = main_.Keys](int key) { keys.Picture1_KeyDown(SongListPanel::VirtualKey(key)); });
  QObject::connect(&main_.LyricArea, &LyricAreaPanel::TalkOverKey, &main_,
                   [&talkOver = main_.TalkOver](bool down) { talkOver.Picture1_TalkOver(down); });
  main_.TalkOver.Create(main_.LyricArea, main_.SongList);
}

// Runs after the panels are made. Qt doesn't keep signals for later connections, so whatever the
// hubs emit before this point doesn't reach these handlers.
void WindowWiring::ConnectEvents() {
  // LeggioRTF and FrameBottom are passed as they stand now, so the music stand and the bottom
  // panel must have been made.
  main_.Songbook.Create(&main_, main_.Stand.LeggioRTF, main_.StatusBar, main_.FrameBottom, &main_.SongTitles,
                        main_.TabletButton);
  QObject::connect(&midi::Events(), &midi::MidiEvents::NotifyTimerEnableRequested, &main_,
                   [&notify = main_.Notify] { notify.EnableTimerNotify(); });
  QObject::connect(&midi::Events(), &midi::MidiEvents::SoftwareSynthesisNeeded, &main_, [&activation = main_.Activation] {
    // A request that comes before the main window is loaded is dropped here, not kept for later.
    if (Ui().MainWindowLoaded) activation.StartSoftwareSynthesisOnce();
  });
  // A notice gets the timer's whole period: one that came while the timer ran would go at its
  // next tick, before the performer could read it.
  QObject::connect(&midi::Events(), &midi::MidiEvents::NotificationShown, &main_, [&notify = main_.Notify](const std::string& text) {
    notify.ShowNotificationFullPeriod(QString::fromStdString(text));
  });
  QObject::connect(&main_, &Mainw::KeyCommand, &main_, [&keys = main_.Keys](int key, int shift) {
    // Key and shift are narrowed to 16 bits for the handler. The code sits in a local, so nothing
    // the handler might write to it gets back to the sender of the signal.
    int16_t code = int16_t(key);
    keys.HandleKeyCommand(code, int16_t(shift));
  });
  // Panels and engines hand the keyboard back to one of the main window's three sinks.
  QObject::connect(&midi::Events(), &midi::MidiEvents::FocusRequested, &main_,
                   [this, &list = main_.SongList, &lyrics = main_.LyricArea](midi::FocusTarget target) {
                     // The order of the tests matters: a hidden window takes no focus at all, then
                     // the song list gets the first chance, and the lyric area's sink takes only
                     // what the list turned down.
                     if (main_.isVisible() && !list.TakeRequestedFocus(target)) lyrics.FocusSink();
                   });
  QObject::connect(&songs::Events(), &songs::SongsEvents::SongEventsRunRequested, &main_, [] { ExecuteAllSongEvents(); });
  ConnectSongDisplay();
  ConnectTransport();
  ConnectSongGrid();
  ConnectTitleLabels();
  ConnectAudioSong();
  ConnectMixer();
  ConnectOptionSteps();
  ConnectSongSettingsSave();
  ConnectPerformanceView();
  ConnectWebVideo();
  // The monitor window is looked up at each call, as in CreateSongList, so the overlay holds no
  // pointer that could go stale.
  main_.Overlay.Create([&audience = main_.Audience] { return audience.KarMonitorWindow.get(); });
}

}  // namespace tb
