// The window's panels made from the back to the front, and the engines' events that reach
// more than one of them.
#include "app/mainw/mainw_wiring.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include <functional>
#include <utility>

#include "controls/ex_progress_bar.h"
#include "controls/form_line.h"
#include "controls/kaw_button.h"
#include "controls/window_helpers.h"
#include "app/mainw/mainw.h"
#include "app/mainw/mainw_remote.h"
#include "app/mainw/menu_browse_w.h"
#include "app/mainw/menu_menu_w.h"
#include "app/mainw/window_look.h"
#include "core/commands.h"
#include "core/interface_texts.h"
#include "core/ui_state.h"
#include "editor/song_events_fire.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/subtitles_panel.h"
#include "midi/midi_events.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"
#include "songdb/view/list_imports.h"
#include "audio/view/dj_control.h"
#include "songs/view/media_explorer_ctl.h"
#include "songdb/view/ctr_catalogue.h"
#include "songs/view/search_ctl.h"
#include "sound/view/vudur_uziduzu_panel.h"

namespace tb {
namespace {

// A left click released on the watched label runs the command.
class LabelClick : public QObject {
 public:
  LabelClick(QLabel* label, std::function<void()> command) : QObject(label), command_(std::move(command)) {
    label->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
      return QObject::eventFilter(watched, e);
    }
    command_();
    return true;
  }

 private:
  std::function<void()> command_;
};

}  // namespace

using namespace look;

WindowWiring::~WindowWiring() { SetMainBarsToggle(nullptr); }

void WindowWiring::CreateSubtitlesAndSizeSwitch() {
  main_.Audience.ctrSottotitoli1 = new ctrSottotitoli(&main_, {[this] {
                                                        if (main_.isVisible()) main_.LyricArea.Picture1->setFocus();
                                                      },
                                                      [this] { main_.Audience.ToggleKarMonitor(); }});
  // Its home under the status bar, clear of the menus; the lower-area layout sets its left.
  main_.Audience.ctrSottotitoli1->move(0, main_.StatusBar.RowBelow());
  main_.StatusBar.LabelMaximize->setEnabled(true);
  new LabelClick(main_.StatusBar.LabelMaximize, [this] { main_.Browse().LabelMaximize_Click(); });
  SetMainBarsToggle([this] { main_.Browse().PopNormalFull_Click(); });
}

void WindowWiring::CreateWindowPanels() {
  // The logo lies on the window's ground: the music stand and the other panels cover it.
  main_.LyricArea.ImageLogo = MakeImage(&main_, {312, 225, 400, 150});
  main_.Stand.Create(&main_);
  main_.LyricArea.PictureLogVid = MakeImage(&main_, {0, 53, 1024, 60});
  main_.LyricArea.PictureLogVid->hide();
  main_.WebVideo.Create(&main_);
  main_.FrameMixer = MakeFrame(&main_, {0, 53, 300, 547}, kBarBack);
  main_.Line1[1] = new FormLine(main_.FrameMixer);
  main_.Line1[1]->setEnds(forms::ToTwips(299), 0, forms::ToTwips(299), forms::ToTwips(547));
  main_.Line1[1]->setBorderColor(kLineColour);
  main_.FrameMixer->hide();
  main_.Mixer.LabelUseKey = MakeLabel(main_.FrameMixer, QStringLiteral("KEYS 1..0,Q..Y for On/Off Channels"), {8, 4, 284, 16},
                                      kNoticeText, 8, true);
  main_.Mixer.LabelUseKey->hide();
}

void WindowWiring::CreateSongList() {
  main_.SongList.Create(
      &main_,
      {[this] { main_.Pad.SyncPadWindow(); }, [this] { main_.Pad.Evaluate_movePadWindow(); },
       [this] { return main_.Audience.KarMonitorWindow.get(); }, [this] { return main_.FrameBottom->y(); }},
      {[] { RunCommand(CommandName::Next); }, [this] { main_.Browse().PopPerformanceView_Click(); },
       [this](const std::string& list) {
         ImportFilesIntoDatabase(&main_, list, false, true);
         main_.setEnabled(true);
         main_.show();
       },
       [this](const std::string& text) { main_.Notify.ShowNotification(QString::fromStdString(text)); },
       [this](tb::FavouriteKind kind) { main_.Menus().ShowFavouritesMenu(kind); },
       [this](const std::vector<tb::FlexMenuItem>& items) { return main_.Menus().ShowFlexMenu(items); },
       [this] { return main_.Menus().ShowF10FileMenu(); },
       [this] { return main_.SongTitles.labelTitleNext->text().toStdString(); },
       [this](const std::string& note) { main_.Audience.ShowNoteOnKarMonitor(note); },
       [this] {
         if (main_.Mixer.vbkMic->Value() == 1) main_.Mixer.SetBookedMelodyMute(true);
       },
       [this] { return main_.LowerArea.DJControl1->isVisible(); }, [this] { main_.Browse().KaraMon_Click(); },
       [this](const QKeyEvent& e) { main_.Keys.HandleKeyEvent(e); }, [this](bool shown) { main_.MelodyArea.ShowMelodyBar(shown); }, {}},
      {[this] { main_.Browse().Catalog_RESIZE(); }, [this] { return main_.FrameBottom->height(); },
       [this] { main_.Browse().PopPerformanceView_Click(); }, [] { RunCommand(CommandName::PauseResume); }});

  // Stacked on the bottom panel when their panels are opened.
  main_.PreAscolto1 = MakePanel(&main_, {0, 465, 420, 60});
  main_.ctrVudurUziduzu1 = new CtrVudurUziduzu(&main_);
  main_.ctrVudurUziduzu1->hide();
  main_.LowerArea.Create(&main_, {[this]() -> SoundMenuView& { return main_.Browse(); }, [this] { main_.Keys.FocusPicture1(); }, [this] {
                            main_.Mixer.SoundFCho->setPos(Settings().cholev);
                            main_.Mixer.SoundFrev->setPos(Settings().revlev);
                          }});
  CreateDjPanel();
  main_.LyricArea.Frame2ndTrack = MakeFrame(&main_, {8, 403, 360, 120}, kFrameBack);
  main_.LyricArea.Frame2ndTrack->hide();
  main_.Drops.FrameOleBook = MakeFrame(&main_, {400, 463, 200, 60}, kFrameBack);
  main_.Drops.LabelOleBook = MakeLabel(main_.Drops.FrameOleBook,
                                 QString::fromStdString(InterfaceTexts().GetOr("release_here_to_book", "Release HERE to book the song")),
                                 {0, 0, 200, 60}, kLabelText, 12, true);
  main_.Drops.LabelOleBook->setAlignment(Qt::AlignCenter);
  main_.Drops.LabelOleBook->setWordWrap(true);
  main_.Drops.FrameOleBook->hide();
}

void WindowWiring::CreateBottomPanel() {
  main_.FrameBottom = MakeFrame(&main_, {0, 525, 1024, 75}, kBarBack);
  main_.Line1[0] = new FormLine(main_.FrameBottom);
  main_.Line1[0]->setEnds(0, 0, forms::ToTwips(1024), 0);
  main_.Line1[0]->setBorderColor(kLineColour);

  main_.SongTitles.Create(main_.FrameBottom, [this](const QStringList& items, const std::vector<bool>& enabled) {
    return main_.PopUpChoice(items, enabled);
  });
  main_.SongList.TextRS = new QLineEdit(main_.FrameBottom);
  main_.SongList.TextRS->setGeometry(8, 48, 160, 22);
  main_.SongList.TextRS->hide();

  main_.QuickIcons.Create(main_.FrameBottom);
  QObject::connect(&main_.QuickIcons, &QuickIconBar::CommandRequested, &main_,
                   [this](uint8_t command, const std::string& argument) {
                     main_.QuickCommands.ExecuteQuickIconCommand(command, argument);
                   });
  main_.LocatorRows.Create(main_.FrameBottom);

  main_.Tablet.FrameTablet = MakeFrame(&main_, {104, 53, 920, 105}, kFrameBack);
  main_.Tablet.FrameTablet->hide();
  main_.TabletButton.ImageTablet = MakeImage(&main_, {992, 100, 32, 32});
  main_.TabletButton.ImageTablet->installEventFilter(&main_);
  main_.TabletButton.CommandTablet = new QPushButton(&main_);
  main_.TabletButton.CommandTablet->setGeometry(992, 132, 32, 24);
  main_.TabletButton.CommandTablet->hide();
  QObject::connect(main_.TabletButton.CommandTablet, &QPushButton::clicked, &main_, [this] { main_.TabletButton.CommandTablet_Click(); });
}

void WindowWiring::CreateStatusBar() {
  main_.StatusBar.Create(&main_);
  QObject::connect(&main_.StatusBar, &StatusBarPanel::MinimizeClicked, &main_, [this] { main_.OuterFrame.Labelminimize_Click(); });
  QObject::connect(&main_.StatusBar, &StatusBarPanel::CloseClicked, &main_, [this] { main_.OuterFrame.LabelClose_Click(); });
  main_.LowerArea.CreateSamplePads(main_.StatusBar.FrameStatus->height());
  main_.ButtonWebMonitor = new KawButton(QStringLiteral("WM"), main_.StatusBar.FrameStatus);
  main_.ButtonWebMonitor->setGeometry(858, 24, 26, 17);
  QObject::connect(main_.ButtonWebMonitor, &KawButton::Click, &main_, [this] { main_.Remote->Show(); });
  main_.BackgroundSongs.Create(main_.StatusBar.FrameStatus, &main_, &main_.LocatorRows.ButtonNormalColour,
                               [this] { return main_.LyricArea.LogoShown(); });
  QObject::connect(&main_.BackgroundSongs, &BackgroundSongsButtons::NoticeShown, &main_, [this](const QString& text) { main_.Notify.ShowNotification(text); });
  QObject::connect(&main_.BackgroundSongs, &BackgroundSongsButtons::PictureShown, &main_,
                   [this](const QString& path) { main_.LyricArea.SetSongPicture(path, 0, 0); });
}

void WindowWiring::CreateNotices() {
  main_.Notices.Create(&main_, main_.StatusBar.ImageStdNotify);

  // The small marks, the centre of the window and the focus holder, in front of the panels.
  main_.Performance.Create(&main_, [this] { main_.Keys.FocusPicture1(); }, [this] { return main_.LyricArea.LogoShown(); });
  QObject::connect(&main_.Performance, &PerformanceViewPanel::MainMenuRequested, &main_, &Mainw::MainMenuRequested);
  main_.ShapeCsin = MakeFrame(&main_, {1008, 60, 8, 8}, 0x00C0FF);
  main_.ShapeCsin->hide();
  // The two count-down bars before singing; "altkbr" chooses the one that runs.
  for (ExProgressBar** bar : {&main_.TimeLine.ExProgressBar1, &main_.TimeLine.ExProgressBar2}) {
    *bar = new ExProgressBar(&main_);
    (*bar)->setGeometry(312, 390, 400, 14);
    (*bar)->hide();
  }
  main_.LyricArea.Create(&main_, main_.FrameBottom, main_.StatusBar.FrameStatus);
  QObject::connect(&main_.LyricArea, &LyricAreaPanel::LogoDoubleClicked, &main_, [this] { main_.Input.ImageLogo_DblClick(); });
  QObject::connect(&main_.LyricArea, &LyricAreaPanel::SinkFocused, &main_, [this] { main_.Keys.Picture1_GotFocus(); });
  QObject::connect(&main_.LyricArea, &LyricAreaPanel::SinkKeyDown, &main_,
                   [this](int key) { main_.Keys.Picture1_KeyDown(SongListPanel::VirtualKey(key)); });
  QObject::connect(&main_.LyricArea, &LyricAreaPanel::TalkOverKey, &main_,
                   [this](bool down) { main_.TalkOver.Picture1_TalkOver(down); });
  main_.TalkOver.Create(main_.LyricArea.LabelSave, main_.SongList.FrameList);
}

void WindowWiring::ConnectEvents() {
  main_.Songbook.Create(&main_, main_.Stand.LeggioRTF, main_.StatusBar.FrameStatus, main_.FrameBottom, &main_.SongTitles,
                        main_.TabletButton.CommandTablet);
  // The captions the MIDI engine sets; the time line's and the keys' labels come with the
  // transport.
  QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &main_,
                   [this](midi::Caption caption, const std::string& text) {
                     QLabel* label = nullptr;
                     switch (caption) {
                       case midi::Caption::LabelTitle:
                         label = main_.SongTitles.LabelTitle;
                         Ui().LabelTitleCaption = text;
                         break;
                       case midi::Caption::LabelAuthor: label = main_.SongTitles.LabelAuthor; break;
                       case midi::Caption::LabelInterpreter: label = main_.SongTitles.LabelInterpreter; break;
                       case midi::Caption::LabelCurrent: label = main_.StatusBar.LabelCurrent; break;
                       case midi::Caption::TitleNext: label = main_.SongTitles.labelTitleNext; break;
                       case midi::Caption::Author2: label = main_.SongTitles.LabelAuthor2; break;
                       case midi::Caption::Interpreter2: label = main_.SongTitles.LabelInterpreter2; break;
                       case midi::Caption::LblTempo: label = main_.TimeLine.LblTempo; break;
                       case midi::Caption::LabelTsig1: label = main_.TimeLine.LabelTsig[1]; break;
                       case midi::Caption::LabelCurrentMidiPos: label = main_.TimeLine.LabelCurrentMidiPos; break;
                       case midi::Caption::LabelSignature: label = main_.TimeLine.LabelSignature; break;
                       default: break;
                     }
                     if (label) label->setText(QString::fromStdString(text));
                   });
  QObject::connect(&midi::Events(), &midi::MidiEvents::NotifyTimerEnableRequested, &main_, [this] { main_.Notify.EnableTimerNotify(); });
  QObject::connect(&midi::Events(), &midi::MidiEvents::NotificationShown, &main_,
                   [this](const std::string& text) { main_.Notify.ShowNotification(QString::fromStdString(text)); });
  QObject::connect(&main_, &Mainw::KeyCommand, &main_, [this](int key, int shift) {
    int16_t code = int16_t(key);
    main_.Keys.HandleKeyCommand(code, int16_t(shift));
  });
  // Panels and engines hand the keyboard back to one of the main window's three sinks.
  QObject::connect(&midi::Events(), &midi::MidiEvents::FocusRequested, &main_, [this](midi::FocusTarget target) {
    if (!main_.isVisible()) return;
    QWidget* sink = main_.LyricArea.Picture1;
    if (target == midi::FocusTarget::MSfilesgrid) sink = main_.SongList.MSfilesgrid;
    else if (target == midi::FocusTarget::MediaExplorer && main_.SongList.MediaExplorer) sink = main_.SongList.MediaExplorer;
    sink->setFocus();
  });
  QObject::connect(&midi::Events(), &midi::MidiEvents::RefreshLocatorButtonsRequested, &main_,
                   [this] { main_.LocatorRows.RefreshLocatorButtons(); });
  QObject::connect(&midi::Events(), &midi::MidiEvents::ShowLocatorButtonsRequested, &main_,
                   [this] { main_.LocatorRows.ShowLocatorButtons(); });
  QObject::connect(&songs::Events(), &songs::SongsEvents::SecondLocatorRowRefreshRequested, &main_,
                   [this] { main_.LocatorRows.RefreshSecondLocatorRow(); });
  QObject::connect(&songs::Events(), &songs::SongsEvents::SongEventsRunRequested, &main_, [] { ExecuteAllSongEvents(); });
  // A long database fill shows its first screenful at once; the grid's redrawing is as it was after.
  QObject::connect(&songs::Events(), &songs::SongsEvents::GridFirstPageFilled, &main_, [this] {
    if (!main_.isVisible()) return;
    SongGridModel& grid = FilesGrid();
    const bool redraw = grid.Redraw();
    main_.SongList.SetListFrameVisible(true);
    grid.SetRedraw(true);
    main_.SongList.MSfilesgrid->repaint();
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
  main_.Performance.ConnectCdgPicture();
  ConnectPerformanceView();
  ConnectWebVideo();
  main_.Overlay.Create([this] { return main_.Audience.KarMonitorWindow.get(); });
}

}  // namespace tb
