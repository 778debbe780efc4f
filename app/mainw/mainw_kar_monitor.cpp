/*
 * Opens and closes the karaoke monitor and hands it content from the main window. The first toggle
 * builds it with callbacks that read labels, list and web video afresh at each call. Later toggles
 * show the same object again while it exists.
 */
#include <QFrame>
#include <QLabel>
#include <QTableView>

#include "karaoke/view/karaoke_monitor.h"
#include "app/mainw/mainw.h"
#include "karaoke/view/melody_bar.h"
#include "video/ff_video_player.h"
#include "video/video_transport.h"
#include "settings/program_settings.h"

namespace tb {

QImage Mainw::WebVideoArea() {
  if (!WebVideo.FrameYoutube->isVisible()) return {};
  // Adding the two positions gives window coordinates only while the browser sits directly in the
  // frame and the frame directly in this window.
  const QPoint at = WebVideo.FrameYoutube->pos() + WebVideo.WebBrowser1->pos();
  // Leaves out 12 pixels at the right and 4 at the bottom: a 640x360 browser gives a 628x356 area.
  return grab(QRect(at.x(), at.y(), WebVideo.WebBrowser1->width() - 12, WebVideo.WebBrowser1->height() - 4)).toImage();
}

void Mainw::ToggleKarMonitor() {
  if (KarMonitorWindow && KarMonitorWindow->isVisible()) {
    KarMonitorWindow->Unload();
    return;
  }
  if (!KarMonitorWindow) {
    KarMonitorWindow = std::make_unique<KarMonitor>(KarMonitor::MainWindowTexts{
        [this] { return SongTitles.labelTitleNext->text(); }, [this] { return SongTitles.LabelTitle->text(); },
        [this] { return TimeLine.LabelCountDown->text(); }, [this] { return isVisible(); },
        [this] { return static_cast<const QTableView*>(SongList.MSfilesgrid); }, [this] { return SongList.FrameList->isVisible(); },
        [this] { MelodyArea.Set_MelBarMode(); }, [this] { return WebVideoArea(); }, [this] { Layout.LayoutVideoDllPicture(2); }});
    KarMonitorWindow->FfControl = &video::FfVideoFrames();
    Overlay.WatchMonitorForOverlay(*KarMonitorWindow);
  }
  KarMonitorWindow->ShowOnScreen(screen());
  video::GiveMonitorThePicture();
  // The song's strip, drawn while the monitor was closed.
  if (MelodyArea.MonitorMelodyBarShown()) KarMonitorWindow->MirrorMelodyBar(MelodyArea.MelodyBarPICALL->Picture());
}

void Mainw::ShowNoteOnKarMonitor(const std::string& note) {
  // Tests existence, not visibility, so a hidden monitor still gets the note.
  if (!KarMonitorWindow) return;
  const ProgramSettings& o = Settings();
  QString text = QString::fromStdString(note);
  KarMonitorWindow->SET_SCROLLING_BAR(text, true, nullptr, o.scroBk, o.scroFo, o.scroSp, true);
}

}  // namespace tb
