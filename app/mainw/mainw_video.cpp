// What the video engine asks of the main window: the lyric strips over the pictures, the
// tablet and record buttons, and the video picture's place under the status bar.
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "controls/kaw_button.h"

#include "app/mainw/mainw.h"
#include "karaoke/view/karaoke_monitor.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "controls/video_picture.h"
#include "editor/view/edit.h"
#include "songs/view/media_explorer_ctl.h"

namespace tb {

void Mainw::CreateVideoPicture() {
  Video.Create(this, [this] { return Audience.KarMonitorWindow.get(); }, [this] { LayoutVideoDllPicture(1); });
  connect(&Video, &VideoPanel::MouseDown, this, [this](int Button, int X, int Y) {
    Input.Form_MouseDown(Button, X, Y, mapToGlobal(QPoint(X, Y)));
  });
  connect(&midi::Events(), &midi::MidiEvents::TimeSliderScrollEnded, this, [this] { TimeLine.SLIDERTIME_INSCROLL = false; });
  connect(&midi::Events(), &midi::MidiEvents::ShowCommandTabletRequested, this, [this] { TabletButton.CommandTablet->show(); });
  connect(&midi::Events(), &midi::MidiEvents::HideCommandTabletRequested, this, [this] { TabletButton.CommandTablet->hide(); });
  connect(&midi::Events(), &midi::MidiEvents::DisableRecordButtonRequested, this, [this] { Transport.VbkRec->setEnabled(false); });
  connect(&midi::Events(), &midi::MidiEvents::LyricStripsShown, this, [this](bool main, bool monitor) {
    LyricArea.PictureLogVid->resize(Video.antvideo->width(), LyricArea.PictureLogVid->height());
    LyricArea.PictureLogVid->setVisible(main);
    if (main) LyricArea.PictureLogVid->raise();
    if (KarMonitor* k = Audience.KarMonitorWindow.get()) {
      k->PictureLogVid->setVisible(monitor);
      if (monitor) k->PictureLogVid->raise();
    }
  });
  connect(&midi::Events(), &midi::MidiEvents::HidePictureLogVidRequested, this, [this] { LyricArea.PictureLogVid->hide(); });
  connect(&midi::Events(), &midi::MidiEvents::HideMonitorPictureLogVidRequested, this, [this] {
    if (Audience.KarMonitorWindow) Audience.KarMonitorWindow->PictureLogVid->hide();
  });
  video::VideoWindowsSlot.Set(&Video);
}

void Mainw::LayoutVideoDllPicture(int32_t mode) {
  if (mode == 2) {
    if (Audience.KarMonitorWindow && Audience.KarMonitorWindow->isVisible()) Audience.KarMonitorWindow->PictureLogVid->clear();
    return;
  }
  if (mode != 1) return;
  const int top = StatusBar.FrameStatus->y() + StatusBar.FrameStatus->height();
  // The picture ends above the bottom bar, or above the media explorer or the song editor
  // laid out along the bottom (both stand on the bar).
  int bottom = FrameBottom->height();
  if (Ui().MediaExplorerShown) bottom = height() - SongList.MediaExplorer->y();
  if (Ui().SongEditorOpen) bottom = height() - LowerArea.EditControl->y();
  const int h = height() - top - bottom;
  Video.antvideo->setGeometry(0, top, width(), h > 0 ? h : Video.antvideo->height());
  update();
}

}  // namespace tb
