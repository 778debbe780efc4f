#include "app/mainw/mainw.h"
#include "karaoke/view/karaoke_monitor.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include "controls/ex_progress_bar.h"
#include "controls/form_line.h"
#include "controls/kaw_button.h"
#include "audio/view/pre_ascolto.h"
#include "audio/view/record_contol.h"
#include "audio/audio_song_state.h"
#include "app/mainw/mainw_monitor_recording.h"
#include "app/mainw/mainw_remote.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "app/mainw/window_look.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/song_events_fire.h"
#include "midi/midi_events.h"
#include "midi/view/channel_detail_interface.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "settings/quick_icons.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"
#include "songdb/view/list_imports.h"
#include "audio/view/dj_control.h"
#include "songs/view/media_explorer_ctl.h"
#include "songdb/view/ctr_catalogue.h"
#include "songs/view/search_ctl.h"

namespace tb {

using namespace look;

Mainw::Mainw(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Tamboro Pro 16.0"));
  setAcceptDrops(true);
  Fill(this, kWindowBack);
  // Created from the back to the front: the song list lies under the bottom panel, the
  // notices over everything.
  CreateWindowPanels();
  CreateVideoPicture();
  CreateSongList();
  CreateBottomPanel();
  CreateTransportRow();
  CreateTimeLine();
  CreateCrossfadeTimers();
  SongList.CreateListControls(FrameBottom);
  CreateStatusBar();
  DisplayTick.Create();
  Mixer.Create(this, FrameMixer, LyricArea.Frame2ndTrack, FrameBottom, LocatorRows.ButtonNormalColour,
               [this](const QStringList& items, const std::vector<bool>& enabled) { return PopUpChoice(items, enabled); });
  CreateTempoKeyButtons();
  Tablet.Create(SongList.FrameList);
  ConnectTabletPanel();
  Pad.Create(this, SongList.FrameList, SongList.MSfilesgrid, SongList.SearchCtl, Tablet.FrameTablet,
             {[this](int letter) {
                int16_t key = int16_t(letter);
                SongList.MSfilesGrid_KeyPress(key);
              },
              [this] { loadFromList(); }, [this](const QKeyEvent& e) { Keys.HandleKeyEvent(e); }, [this] { Keys.FocusPicture1(); }});
  SideWindows.Create(this, SongList.MSfilesgrid, SongList.FrameList, FrameBottom, SongList.LabelSongListName,
                     {[this](uint8_t list) { SongList.OpenSongList(list); }, [this] { Browse().CompletaSongListName(); },
                      [this] {
                        RefreshQuickIcons();
                        Dim_FINESTRE();
                      },
                      [this] { return Video.m_VLCPlayer; }});
  ChordArea.Create(this);
  connect(&midi::Events(), &midi::MidiEvents::MoveChordBarRequested, this, &Mainw::Move_barraAccordi);
  MelodyArea.Create(this, StatusBar.FrameStatus, FrameBottom, SongList.FrameList, [this] { return Audience.KarMonitorWindow.get(); },
                    [this] { Move_barraAccordi(); }, &DisplayTick.AudioPosition);
  StandScroll.Create(*this);
  CreateSongEditor();
  CreateNotices();
  CreateMenuBar();
  resize(1024, 600);

  KeyTick.Create();
  Notify.Create();
  ConnectEvents();
  Remote = std::make_unique<MainwRemote>(*this);
  MonitorRecording = std::make_unique<MainwMonitorRecording>(*this);
}

void Mainw::CreateWindowPanels() {
  // The logo lies on the window's ground: the music stand and the other panels cover it.
  LyricArea.ImageLogo = MakeImage(this, {312, 225, 400, 150});
  LeggioRTF = new QTextEdit(this);
  LeggioRTF->setGeometry(0, 53, 1024, 472);
  LeggioRTF->setReadOnly(true);
  LeggioRTF->hide();
  LyricArea.PictureLogVid = MakeImage(this, {0, 53, 1024, 60});
  LyricArea.PictureLogVid->hide();
  WebVideo.Create(this);
  FrameMixer = MakeFrame(this, {0, 53, 300, 547}, kBarBack);
  Line1[1] = new FormLine(FrameMixer);
  Line1[1]->setEnds(forms::ToTwips(299), 0, forms::ToTwips(299), forms::ToTwips(547));
  Line1[1]->setBorderColor(kLineColour);
  FrameMixer->hide();
  Mixer.LabelUseKey = MakeLabel(FrameMixer, QStringLiteral("KEYS 1..0,Q..Y for On/Off Channels"), {8, 4, 284, 16}, kNoticeText, 8, true);
  Mixer.LabelUseKey->hide();
}

void Mainw::CreateSongList() {
  SongList.Create(
      this,
      {[this] { Pad.SyncPadWindow(); }, [this] { Pad.Evaluate_movePadWindow(); }, [this] { return Audience.KarMonitorWindow.get(); },
       [this] { return FrameBottom->y(); }},
      {[this] { Transport.vbkNext_Click(); }, [this] { Browse().PopPerformanceView_Click(); },
       [this](const std::string& list) {
         ImportFilesIntoDatabase(this, list, false, true);
         setEnabled(true);
         show();
       },
       [this](const std::string& text) { Notify.ShowNotification(QString::fromStdString(text)); },
       [this](tb::FavouriteKind kind) { Menus().ShowFavouritesMenu(kind); },
       [this](const std::vector<tb::FlexMenuItem>& items) { return Menus().ShowFlexMenu(items); },
       [this] { return Menus().ShowF10FileMenu(); },
       [this] { return SongTitles.labelTitleNext->text().toStdString(); },
       [this](const std::string& note) { Audience.ShowNoteOnKarMonitor(note); },
       [this] {
         if (Mixer.vbkMic->Value() == 1) Mixer.SetBookedMelodyMute(true);
       },
       [this] { return LowerArea.DJControl1->isVisible(); }, [this] { Browse().KaraMon_Click(); },
       [this](const QKeyEvent& e) { Keys.HandleKeyEvent(e); }, [this](bool shown) { MelodyArea.ShowMelodyBar(shown); }, {}},
      {[this] { Browse().Catalog_RESIZE(); }, [this] { return FrameBottom->height(); },
       [this] { Browse().PopPerformanceView_Click(); }, [this] { Transport.pause_resume(); }});

  // Stacked on the bottom panel when their panels are opened.
  PreAscolto1 = MakePanel(this, {0, 465, 420, 60});
  ctrVudurUziduzu1 = MakePanel(this, {724, 465, 300, 60});
  LowerArea.Create(this, {[this]() -> SoundMenuView& { return Browse(); }, [this] { Keys.FocusPicture1(); }, [this] {
                      Mixer.SoundFCho->setPos(Settings().cholev);
                      Mixer.SoundFrev->setPos(Settings().revlev);
                    }});
  CreateDjPanel();
  LyricArea.Frame2ndTrack = MakeFrame(this, {8, 403, 360, 120}, kFrameBack);
  LyricArea.Frame2ndTrack->hide();
  FrameOleBook = MakeFrame(this, {400, 463, 200, 60}, kFrameBack);
  LabelOleBook = MakeLabel(FrameOleBook,
                           QString::fromStdString(InterfaceTexts().GetOr("release_here_to_book", "Release HERE to book the song")),
                           {0, 0, 200, 60}, kLabelText, 12, true);
  LabelOleBook->setAlignment(Qt::AlignCenter);
  LabelOleBook->setWordWrap(true);
  FrameOleBook->hide();
}

void Mainw::CreateBottomPanel() {
  FrameBottom = MakeFrame(this, {0, 525, 1024, 75}, kBarBack);
  Line1[0] = new FormLine(FrameBottom);
  Line1[0]->setEnds(0, 0, forms::ToTwips(1024), 0);
  Line1[0]->setBorderColor(kLineColour);

  SongTitles.Create(FrameBottom, [this](const QStringList& items, const std::vector<bool>& enabled) {
    return PopUpChoice(items, enabled);
  });
  SongList.TextRS = new QLineEdit(FrameBottom);
  SongList.TextRS->setGeometry(8, 48, 160, 22);
  SongList.TextRS->hide();

  QuickIcons.Create(FrameBottom);
  connect(&QuickIcons, &QuickIconBar::CommandRequested, this, &Mainw::ExecuteQuickIconCommand);
  LocatorRows.Create(FrameBottom);

  Tablet.FrameTablet = MakeFrame(this, {104, 53, 920, 105}, kFrameBack);
  Tablet.FrameTablet->hide();
  TabletButton.ImageTablet = MakeImage(this, {992, 100, 32, 32});
  TabletButton.ImageTablet->installEventFilter(this);
  TabletButton.CommandTablet = new QPushButton(this);
  TabletButton.CommandTablet->setGeometry(992, 132, 32, 24);
  TabletButton.CommandTablet->hide();
  connect(TabletButton.CommandTablet, &QPushButton::clicked, this, [this] { TabletButton.CommandTablet_Click(); });
}

void Mainw::CreateStatusBar() {
  StatusBar.Create(this);
  connect(&StatusBar, &StatusBarPanel::MinimizeClicked, this, &Mainw::Labelminimize_Click);
  connect(&StatusBar, &StatusBarPanel::CloseClicked, this, &Mainw::LabelClose_Click);
  LowerArea.CreateSamplePads(StatusBar.FrameStatus->height());
  ButtonWebMonitor = new KawButton(QStringLiteral("WM"), StatusBar.FrameStatus);
  ButtonWebMonitor->setGeometry(858, 24, 26, 17);
  connect(ButtonWebMonitor, &KawButton::Click, this, [this] { Remote->Show(); });
  BackgroundSongs.Create(StatusBar.FrameStatus, this, &LocatorRows.ButtonNormalColour, [this] { return LyricArea.LogoShown(); });
  connect(&BackgroundSongs, &BackgroundSongsButtons::NoticeShown, this, [this](const QString& text) { Notify.ShowNotification(text); });
  connect(&BackgroundSongs, &BackgroundSongsButtons::PictureShown, this,
          [this](const QString& path) { LyricArea.SetSongPicture(path, 0, 0); });
}

void Mainw::CreateNotices() {
  Notices.Create(this, StatusBar.ImageStdNotify);

  // The small marks, the centre of the window and the focus holder, in front of the panels.
  Performance.Create(this, [this] { Keys.FocusPicture1(); });
  connect(&Performance, &PerformanceViewPanel::MainMenuRequested, this, &Mainw::MainMenuRequested);
  ShapeCsin = MakeFrame(this, {1008, 60, 8, 8}, 0x00C0FF);
  ShapeCsin->hide();
  // The two count-down bars before singing; "altkbr" chooses the one that runs.
  for (ExProgressBar** bar : {&TimeLine.ExProgressBar1, &TimeLine.ExProgressBar2}) {
    *bar = new ExProgressBar(this);
    (*bar)->setGeometry(312, 390, 400, 14);
    (*bar)->hide();
  }
  LyricArea.Create(this, FrameBottom, StatusBar.FrameStatus);
  connect(&LyricArea, &LyricAreaPanel::LogoDoubleClicked, this, [this] { Input.ImageLogo_DblClick(); });
  connect(&LyricArea, &LyricAreaPanel::SinkFocused, this, [this] { Keys.Picture1_GotFocus(); });
  connect(&LyricArea, &LyricAreaPanel::SinkKeyDown, this,
          [this](int key) { Keys.Picture1_KeyDown(SongListPanel::VirtualKey(key)); });
  connect(&LyricArea, &LyricAreaPanel::TalkOverKey, this, [this](bool down) { TalkOver.Picture1_TalkOver(down); });
  TalkOver.Create(LyricArea.LabelSave, SongList.FrameList);
}

void Mainw::ConnectEvents() {
  Songbook.Create(this, LeggioRTF, StatusBar.FrameStatus, FrameBottom, &SongTitles, TabletButton.CommandTablet);
  // The captions the MIDI engine sets; the time line's and the keys' labels come with the
  // transport.
  connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, this,
          [this](midi::Caption caption, const std::string& text) {
            QLabel* label = nullptr;
            switch (caption) {
              case midi::Caption::LabelTitle:
                label = SongTitles.LabelTitle;
                Ui().LabelTitleCaption = text;
                break;
              case midi::Caption::LabelAuthor: label = SongTitles.LabelAuthor; break;
              case midi::Caption::LabelInterpreter: label = SongTitles.LabelInterpreter; break;
              case midi::Caption::LabelCurrent: label = StatusBar.LabelCurrent; break;
              case midi::Caption::TitleNext: label = SongTitles.labelTitleNext; break;
              case midi::Caption::Author2: label = SongTitles.LabelAuthor2; break;
              case midi::Caption::Interpreter2: label = SongTitles.LabelInterpreter2; break;
              case midi::Caption::LblTempo: label = TimeLine.LblTempo; break;
              case midi::Caption::LabelTsig1: label = TimeLine.LabelTsig[1]; break;
              case midi::Caption::LabelCurrentMidiPos: label = TimeLine.LabelCurrentMidiPos; break;
              case midi::Caption::LabelSignature: label = TimeLine.LabelSignature; break;
              default: break;
            }
            if (label) label->setText(QString::fromStdString(text));
          });
  connect(&midi::Events(), &midi::MidiEvents::NotifyTimerEnableRequested, this, [this] { Notify.EnableTimerNotify(); });
  connect(&midi::Events(), &midi::MidiEvents::NotificationShown, this,
          [this](const std::string& text) { Notify.ShowNotification(QString::fromStdString(text)); });
  connect(this, &Mainw::KeyCommand, this, [this](int key, int shift) {
    int16_t code = int16_t(key);
    Keys.HandleKeyCommand(code, int16_t(shift));
  });
  // Panels and engines hand the keyboard back to one of the main window's three sinks.
  connect(&midi::Events(), &midi::MidiEvents::FocusRequested, this, [this](midi::FocusTarget target) {
    if (!isVisible()) return;
    QWidget* sink = LyricArea.Picture1;
    if (target == midi::FocusTarget::MSfilesgrid) sink = SongList.MSfilesgrid;
    else if (target == midi::FocusTarget::MediaExplorer && SongList.MediaExplorer) sink = SongList.MediaExplorer;
    sink->setFocus();
  });
  connect(&midi::Events(), &midi::MidiEvents::RefreshLocatorButtonsRequested, this,
          [this] { LocatorRows.RefreshLocatorButtons(); });
  connect(&midi::Events(), &midi::MidiEvents::ShowLocatorButtonsRequested, this,
          [this] { LocatorRows.ShowLocatorButtons(); });
  connect(&songs::Events(), &songs::SongsEvents::SecondLocatorRowRefreshRequested, this,
          [this] { LocatorRows.RefreshSecondLocatorRow(); });
  connect(&songs::Events(), &songs::SongsEvents::SongEventsRunRequested, this, [] { ExecuteAllSongEvents(); });
  // A long database fill shows its first screenful at once; the grid's redrawing is as it was after.
  connect(&songs::Events(), &songs::SongsEvents::GridFirstPageFilled, this, [this] {
    if (!isVisible()) return;
    SongGridModel& grid = FilesGrid();
    const bool redraw = grid.Redraw();
    SongList.SetListFrameVisible(true);
    grid.SetRedraw(true);
    SongList.MSfilesgrid->repaint();
    grid.SetRedraw(redraw);
  });
  ConnectSongDisplay();
  ConnectTransport();
  ConnectSongGrid();
  ConnectTitleLabels();
  ConnectAudioSong();
  ConnectMixer();
  ConnectOptionSteps();
  ConnectSongSettingsSave();
  ConnectCdgPicture();
  ConnectPerformanceView();
  ConnectWebVideo();
  Overlay.Create([this] { return Audience.KarMonitorWindow.get(); });
}

Mainw::~Mainw() {
  // A filter that reads this window's members must not see the events of its children's
  // deletion, which come after this window's own part is gone.
  delete findChild<QObject*>(QStringLiteral("PerformanceViewFilter"), Qt::FindDirectChildrenOnly);
  AudioEvents.Disconnect();
  // The panels call back into their hosts when they hide: they go before the hosts do.
  delete Transport.RecordContol1;
  delete Transport.PreListen;
  delete Mixer.ChannelDetailInterface1;
  Mixer.ChannelDetailInterface1 = nullptr;
  delete SongList.MediaExplorer;
  SongList.MediaExplorer = nullptr;
  // What this window registered goes with it; another window's registration stays.
  if (MusicStandBoxesSlot.Registered() && &MusicStandBoxesSlot.Get() == this) MusicStandBoxesSlot.Set(nullptr);
  if (video::VideoWindowsSlot.Registered() && &video::VideoWindowsSlot.Get() == &Video) video::VideoWindowsSlot.Set(nullptr);
  if (LowerPanelsSlot.Registered() && &LowerPanelsSlot.Get() == this) LowerPanelsSlot.Set(nullptr);
  if (video::WebVideoHostSlot.Registered() && &video::WebVideoHostSlot.Get() == &WebVideo) video::WebVideoHostSlot.Set(nullptr);
  if (Input.WheelHookedHere) UnhookMouseWheel();
}

int32_t Mainw::OuterWidthTwips() const { return forms::ToTwips(frameGeometry().width()); }

void Mainw::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  FitOuterGeometry();
  Form_Resize();
}

bool Mainw::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::MouseButtonRelease ||
      static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
    return QWidget::eventFilter(watched, e);
  }
  if (watched == TabletButton.ImageTablet) TabletButton.CommandTablet_Click();
  else return QWidget::eventFilter(watched, e);
  return true;
}

}  // namespace tb
