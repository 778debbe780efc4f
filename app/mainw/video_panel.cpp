// The video song's picture on the main window, the events of the video components on the
// window and the karaoke monitor, and the developer's unattended run through the web-video
// list.
#include <QTimer>

#include "app/mainw/video_panel.h"
#include "app/apply_options.h"
#include "controls/video_picture.h"
#include "core/ui_state.h"
#include "karaoke/video_control.h"
#include "karaoke/view/karaoke_monitor.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "settings/program_settings.h"
#include "songs/song_road.h"
#include "video/song_video.h"
#include "video/video_outputs.h"
#include "video/video_transport.h"

namespace tb {
namespace {

constexpr int kYtbTestIntervalMs = 3500, kYtbTestWaitMs = 500;

// A video that played to its end stops and its picture goes, unless it is a song's
// background video or videos loop: the song's own logic, or the loop, starts it again.
void VideoEnded(VideoControl* control) {
  if (!control || SongFacts().LinkedVideo() || Settings().AssLoopVid) return;
  control->StopVlc();
  control->HidePicture();
}

}  // namespace

void VideoPanel::Create(QWidget* window, std::function<KarMonitor*()> monitor, std::function<void()> layOutPicture) {
  window_ = window;
  monitor_ = std::move(monitor);
  layOutPicture_ = std::move(layOutPicture);
  antvideo = new video::VideoPicture(window);
  antvideo->setGeometry(0, 53, 1024, 472);
  antvideo->hide();
  connect(&OptionEvents(), &OptionsEvents::VideoOutputsRequested, this, [this] {
    video::PrepareVideoOutputs();
    // Laid out as the window lays it out: the window's full height would put it over the
    // bottom bar, whose buttons it then takes the clicks of.
    layOutPicture_();
  });
  // A stop of the song stops its picture; the sound stops with the song's players.
  connect(&midi::Events(), &midi::MidiEvents::StopVideoRequested, this, [] { video::StopVideo(0); });
  // The background video of a MIDI or audio song.
  connect(&midi::Events(), &midi::MidiEvents::LoadSongVideoRequested, this, &video::LoadSongVideo);
  connect(&midi::Events(), &midi::MidiEvents::VideoSeekRequested, this, [](int32_t ms) { video::SeekVideo(ms); });
  connect(&midi::Events(), &midi::MidiEvents::PlayVideoRequested, this, [](bool loop) { video::PlayVideo(loop ? -1 : 0); });
}

FFPlayerSink* VideoPanel::MainPicture() { return antvideo->Sink(); }

FFPlayerSink* VideoPanel::MonitorPicture() {
  KarMonitor* k = monitor_();
  return k && k->isVisible() ? k->PictureVideo->Sink() : nullptr;
}

void VideoPanel::ShowMainPicture(bool shown) {
  antvideo->setVisible(shown);
  if (shown) antvideo->raise();
  // What the picture covered and no other control does is the window's own to draw again.
  if (!shown) window_->update(antvideo->geometry());
}

void VideoPanel::ShowMonitorPicture() {
  KarMonitor* k = monitor_();
  if (!k || !k->isVisible()) return;
  k->PictureVideo->show();
  // Under the lyric strip, over the lyrics and pictures.
  k->PictureVideo->raise();
  if (k->PictureLogVid->isVisible()) k->PictureLogVid->raise();
}

void VideoPanel::LayOutMonitor() {
  KarMonitor* k = monitor_();
  if (k && k->isVisible()) k->Form_Resize();
}

void VideoPanel::LayOutMainPicture() { layOutPicture_(); }

void VideoPanel::StartTimerYtbTest() {
  TimerYtbTest.setInterval(kYtbTestIntervalMs);
  connect(&TimerYtbTest, &QTimer::timeout, this, &VideoPanel::TimerYtbTest_Timer, Qt::UniqueConnection);
  TimerYtbTest.start();
}

void VideoPanel::m_VLCPlayer_MediaStarted() {
  if (m_VLCPlayer) m_VLCPlayer->SetAudioVolume(0);
}

void VideoPanel::k_VLCPlayer_MediaStarted() {
  if (k_VLCPlayer) k_VLCPlayer->SetAudioVolume(0);
}

void VideoPanel::m_VLCPlayer_MediaEnded() { VideoEnded(m_VLCPlayer); }

void VideoPanel::k_VLCPlayer_MediaEnded() { VideoEnded(k_VLCPlayer); }

void VideoPanel::m_VLCPlayer_MouseDown(int Button, int, int X, int Y) { emit MouseDown(Button, X, Y); }

void VideoPanel::k_VLCPlayer_DblClick() {
  if (KarMonitor* k = monitor_()) k->SwitchBorder();
}

void VideoPanel::TimerYtbTest_Timer() {
  if (!Ui().YoutubeTestMode) return;
  TimerYtbTest.stop();
  QTimer::singleShot(kYtbTestWaitMs, this, [] { LoadNextInList(); });
}

int VideoPanel::PictureWidth() const { return antvideo->width(); }

void VideoPanel::PlacePicture(int top, int width, int height) {
  antvideo->setGeometry(0, top, width, height > 0 ? height : antvideo->height());
}

void VideoPanel::StopTimerYtbTest() { TimerYtbTest.stop(); }

}  // namespace tb
