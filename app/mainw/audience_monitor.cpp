// The audience monitor as the main window opens it and what it shows of the window.
#include <QFrame>
#include <QLabel>
#include <QTextEdit>

#include "app/mainw/audience_monitor.h"
#include "karaoke/view/subtitles_panel.h"
#include "controls/ex_progress_bar.h"
#include "core/ui_state.h"
#include "karaoke/karaoke_events.h"
#include "karaoke/video_lyric_strip.h"
#include "karaoke/view/karaoke_monitor.h"
#include "karaoke/view/video_strip_label.h"
#include "app/mainw/mainw.h"
#include "app/mainw/music_stand_box.h"
#include "karaoke/view/subtitles_panel.h"
#include "video/ff_video_player.h"
#include "video/video_transport.h"
#include "settings/program_settings.h"

namespace tb {

// Only binds references, so every panel passed in must outlive this object. The monitor window,
// its stand and the subtitles panel come later, from ToggleKarMonitor and CreateSubtitles.
AudienceMonitor::AudienceMonitor(Mainw& main, const SongTitlePanel& titles, const TimeLinePanel& timeLine,
                                 const SongListPanel& list, MelodyBarPanel& melody, WindowLayout& layout,
                                 OverlayPanel& overlay, const WebVideoPanel& web, MusicStandBox& stand)
    : main_(main), titles_(titles), timeLine_(timeLine), list_(list), melody_(melody), layout_(layout), overlay_(overlay),
      web_(web), stand_(stand) {}

// Defined here because the header only declares KarMonitor and MusicStandBox, and unique_ptr needs
// the full types to delete them. MonitorStand is declared after KarMonitorWindow, so it goes
// first, while the LeggioRTF it is attached to still exists.
AudienceMonitor::~AudienceMonitor() = default;

void AudienceMonitor::ToggleKarMonitor() {
  // Closing keeps the object: KarMonitorWindow is not reset, so the next toggle skips the creation
  // below and shows the same window again.
  if (KarMonitorWindow && KarMonitorWindow->isVisible()) {
    KarMonitorWindow->Unload();
    return;
  }
  if (!KarMonitorWindow) {
    // The hooks read the panels whenever the monitor calls them, so it gets the current title or
    // count-down rather than a copy from its creation. They capture this, so they hold only while
    // this object lives.
    KarMonitorWindow = std::make_unique<KarMonitor>(KarMonitor::MainWindowTexts{
        [this] { return titles_.NextTitle(); }, [this] { return titles_.Title(); },
        [this] { return timeLine_.CountDownText(); }, [this] { return main_.isVisible(); },
        [this] { return list_.GridPointSize(); }, [this] { return list_.ListShown(); },
        [this] { melody_.Set_MelBarMode(); }, [this] { return web_.BrowserPicture(); },
        [this] { layout_.LayoutVideoDllPicture(2); }});
    KarMonitorWindow->FfControl = &video::FfVideoFrames();
    overlay_.WatchMonitorForOverlay(*KarMonitorWindow);
    QLabel* strip = KarMonitorWindow->PictureLogVid;
    // Connected once, with the window's creation; connecting at each opening would draw the strip
    // several times per signal. The strip is also the context object, so Qt drops the connection
    // when the label is destroyed and the captured pointer is not used after that.
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::VideoLyricStripsDrawn, strip,
                     [strip] { ShowVideoStrip(*strip, MonitorVideoStripSurface()); });
    MonitorStand = std::make_unique<MusicStandBox>();
    MonitorStand->Attach(KarMonitorWindow->LeggioRTF);
    // The window's stand gets a plain pointer; ownership stays with MonitorStand.
    stand_.SetMonitorStand(MonitorStand.get());
  }
  KarMonitorWindow->ShowOnScreen(main_.screen());
  video::GiveMonitorThePicture();
  // The song's strip, drawn while the monitor was closed.
  melody_.MirrorOnMonitor();
}

void AudienceMonitor::ShowMonitorStand(const songs::StandText& look) {
  // ToggleKarMonitor makes the stand after the monitor, so a stand that exists means
  // KarMonitorWindow can be used below without a test of its own.
  if (!MonitorStand) return;
  // The stand keeps its own place below the banner, over the lyrics.
  MonitorStand->ShowText(look, KarMonitorWindow->LeggioRTF->geometry());
  KarMonitorWindow->LeggioRTF->raise();
}

void AudienceMonitor::HideMonitorStand() {
  if (MonitorStand) MonitorStand->Hide();
}

// Tests that the monitor was made, not that it shows: one closed by the toggle still takes the
// change.
void AudienceMonitor::ShowMonitorChordGrid(bool shown) {
  if (KarMonitorWindow) KarMonitorWindow->ShowChordGrid(shown);
}

void AudienceMonitor::ShowNoteOnKarMonitor(const std::string& note) {
  if (!KarMonitorWindow) return;
  const ProgramSettings& o = Settings();
  QString text = QString::fromStdString(note);
  KarMonitorWindow->SET_SCROLLING_BAR(text, true, nullptr, o.scroBk, o.scroFo, o.scroSp, true);
}

void AudienceMonitor::ShowLogStrip(bool shown) {
  if (!KarMonitorWindow) return;
  // The strip is fitted to the surface before it becomes visible, and raised last so that it lies
  // in front of its sibling widgets.
  if (shown) FitVideoStrip(*KarMonitorWindow->PictureLogVid, MonitorVideoStripSurface());
  KarMonitorWindow->PictureLogVid->setVisible(shown);
  if (shown) KarMonitorWindow->PictureLogVid->raise();
}

void AudienceMonitor::HideLogStrip() { ShowLogStrip(false); }

void AudienceMonitor::ClearShownLogStrip() {
  if (KarMonitorWindow && KarMonitorWindow->isVisible()) KarMonitorWindow->PictureLogVid->clear();
}

void AudienceMonitor::FitMonitor() {
  if (KarMonitorWindow) KarMonitorWindow->Form_Resize();
}

void AudienceMonitor::RestyleMonitor() {
  if (KarMonitorWindow) KarMonitorWindow->SET_KARWINDOW_FONTS_AND_COLORS();
}

void AudienceMonitor::RefreshOpenMonitor() {
  if (!KarMonitorWindow || !Ui().KarMonitorOpen) return;
  // Fonts and colours are set before Form_Resize, so the layout runs with the new ones.
  KarMonitorWindow->SET_KARWINDOW_FONTS_AND_COLORS();
  KarMonitorWindow->update();
  KarMonitorWindow->Form_Resize();
}

void AudienceMonitor::ShowMonitorBanner(const QImage& banner) {
  if (!KarMonitorWindow) return;
  KarMonitorWindow->ImageBANNER->setPixmap(QPixmap::fromImage(banner));
  // A null image clears the picture and hides the frame, which is how a caller takes the banner
  // away.
  KarMonitorWindow->FrameBanner->setVisible(!banner.isNull());
}

void AudienceMonitor::ColourMonitorChordProgress(uint32_t back, uint32_t fill) {
  if (!KarMonitorWindow || !Ui().KarMonitorOpen) return;
  KarMonitorWindow->ChordProgressBar->setBackColor(back);
  KarMonitorWindow->ChordProgressBar->setFillcolor(fill);
}

void AudienceMonitor::HideMonitorPictures() {
  if (!KarMonitorWindow) return;
  KarMonitorWindow->ImageLogo->hide();
  KarMonitorWindow->ImageCDG->hide();
}

// Needs CreateSubtitles to have run, which SubtitlesMade tells; SwitchSubtitleBar does nothing
// without the panel.
void AudienceMonitor::ToggleSubtitles() { ctrSottotitoli1->popSubtitle_Click(); }

void AudienceMonitor::SwitchSubtitleBar() {
  if (ctrSottotitoli1) ctrSottotitoli1->SHOW_SUBTITLE(Settings().scroen);
}

bool AudienceMonitor::MonitorShown() const { return KarMonitorWindow && KarMonitorWindow->isVisible(); }

void AudienceMonitor::CreateSubtitles(int top, const std::function<void()>& keysBack) {
  // To be called once: a second call would make another panel and lose the pointer to the first.
  // The second hook lets the panel open or close the monitor.
  ctrSottotitoli1 = new ctrSottotitoli(&main_, {keysBack, [this] { ToggleKarMonitor(); }});
  ctrSottotitoli1->move(0, top);
}

void AudienceMonitor::ShowSongStopped(bool clearPicture) {
  if (KarMonitorWindow && KarMonitorWindow->isVisible()) KarMonitorWindow->ShowSongStopped(clearPicture);
}

}  // namespace tb
