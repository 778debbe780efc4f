// The video song's picture on the main window and its display tick.
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "controls/kaw_button.h"

#include "app/mainw/mainw.h"
#include "karaoke/view/karaoke_monitor.h"
#include "app/apply_options.h"
#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"
#include "midi/midi_events.h"
#include "video/song_video.h"
#include "video/tff_player.h"
#include "video/video_transport.h"
#include "video/video_outputs.h"
#include "video/video_state.h"
#include "controls/video_picture.h"
#include "editor/view/edit.h"
#include "songs/view/media_explorer_ctl.h"

namespace tb {

void Mainw::CreateVideoPicture() {
  antvideo = new video::VideoPicture(this);
  antvideo->setGeometry(0, 53, 1024, 472);
  antvideo->hide();
  connect(&OptionEvents(), &OptionsEvents::VideoOutputsRequested, this, [this] {
    video::PrepareVideoOutputs();
    antvideo->resize(antvideo->width(), height());
  });
  // A stop of the song stops its picture; the sound stops with the song's players.
  connect(&midi::Events(), &midi::MidiEvents::StopVideoRequested, this, [] { video::StopVideo(0); });
  // The background video of a MIDI or audio song.
  connect(&midi::Events(), &midi::MidiEvents::LoadSongVideoRequested, this, &video::LoadSongVideo);
  connect(&midi::Events(), &midi::MidiEvents::VideoSeekRequested, this, [](int32_t ms) { video::SeekVideo(ms); });
  connect(&midi::Events(), &midi::MidiEvents::TimeSliderScrollEnded, this, [this] { TimeLine.SLIDERTIME_INSCROLL = false; });
  connect(&midi::Events(), &midi::MidiEvents::ShowCommandTabletRequested, this, [this] { CommandTablet->show(); });
  connect(&midi::Events(), &midi::MidiEvents::HideCommandTabletRequested, this, [this] { CommandTablet->hide(); });
  connect(&midi::Events(), &midi::MidiEvents::DisableRecordButtonRequested, this, [this] { Transport.VbkRec->setEnabled(false); });
  connect(&midi::Events(), &midi::MidiEvents::PlayVideoRequested, this, [](bool loop) { video::PlayVideo(loop ? -1 : 0); });
  connect(&midi::Events(), &midi::MidiEvents::LyricStripsShown, this, [this](bool main, bool monitor) {
    LyricArea.PictureLogVid->resize(antvideo->width(), LyricArea.PictureLogVid->height());
    LyricArea.PictureLogVid->setVisible(main);
    if (main) LyricArea.PictureLogVid->raise();
    if (KarMonitor* k = KarMonitorWindow.get()) {
      k->PictureLogVid->setVisible(monitor);
      if (monitor) k->PictureLogVid->raise();
    }
  });
  connect(&midi::Events(), &midi::MidiEvents::HidePictureLogVidRequested, this, [this] { LyricArea.PictureLogVid->hide(); });
  connect(&midi::Events(), &midi::MidiEvents::HideMonitorPictureLogVidRequested, this, [this] {
    if (KarMonitorWindow) KarMonitorWindow->PictureLogVid->hide();
  });
  video::VideoWindowsSlot.Set(this);
}

FFPlayerSink* Mainw::MainPicture() { return antvideo->Sink(); }

FFPlayerSink* Mainw::MonitorPicture() {
  return KarMonitorWindow && KarMonitorWindow->isVisible() ? KarMonitorWindow->PictureVideo->Sink() : nullptr;
}

void Mainw::ShowMainPicture(bool shown) {
  antvideo->setVisible(shown);
  if (shown) antvideo->raise();
  // What the picture covered and no other control does is the window's own to draw again.
  if (!shown) update(antvideo->geometry());
}

void Mainw::ShowMonitorPicture() {
  if (!KarMonitorWindow || !KarMonitorWindow->isVisible()) return;
  KarMonitorWindow->PictureVideo->show();
  // Under the lyric strip, over the lyrics and pictures.
  KarMonitorWindow->PictureVideo->raise();
  if (KarMonitorWindow->PictureLogVid->isVisible()) KarMonitorWindow->PictureLogVid->raise();
}

void Mainw::LayOutMonitor() {
  if (KarMonitorWindow && KarMonitorWindow->isVisible()) KarMonitorWindow->Form_Resize();
}

void Mainw::LayOutMainPicture() { LayoutVideoDllPicture(1); }

void Mainw::LayoutVideoDllPicture(int32_t mode) {
  if (mode == 2) {
    if (KarMonitorWindow && KarMonitorWindow->isVisible()) KarMonitorWindow->PictureLogVid->clear();
    return;
  }
  if (mode != 1) return;
  const int top = StatusBar.FrameStatus->y() + StatusBar.FrameStatus->height();
  // The picture ends above the bottom bar, or above the media explorer or the song editor
  // laid out along the bottom (both stand on the bar).
  int bottom = FrameBottom->height();
  if (Ui().MediaExplorerShown) bottom = height() - SongList.MediaExplorer->y();
  if (Ui().SongEditorOpen) bottom = height() - EditControl->y();
  const int h = height() - top - bottom;
  antvideo->setGeometry(0, top, width(), h > 0 ? h : antvideo->height());
  update();
}

}  // namespace tb
