// The events of the video components on the main window and the karaoke monitor, and the
// developer's unattended run through the web-video list.
#include <QTimer>

#include "karaoke/view/karaoke_monitor.h"
#include "app/mainw/mainw.h"
#include "karaoke/video_control.h"
#include "midi/engine_interfaces.h"
#include "settings/program_settings.h"
#include "songs/song_road.h"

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

void Mainw::StartTimerYtbTest() {
  TimerYtbTest.setInterval(kYtbTestIntervalMs);
  connect(&TimerYtbTest, &QTimer::timeout, this, &Mainw::TimerYtbTest_Timer, Qt::UniqueConnection);
  TimerYtbTest.start();
}

void Mainw::m_VLCPlayer_MediaStarted() {
  if (m_VLCPlayer) m_VLCPlayer->SetAudioVolume(0);
}

void Mainw::k_VLCPlayer_MediaStarted() {
  if (k_VLCPlayer) k_VLCPlayer->SetAudioVolume(0);
}

void Mainw::m_VLCPlayer_MediaEnded() { VideoEnded(m_VLCPlayer); }

void Mainw::k_VLCPlayer_MediaEnded() { VideoEnded(k_VLCPlayer); }

void Mainw::m_VLCPlayer_MouseDown(int Button, int, int X, int Y) {
  // A click on the video acts as one on the window.
  Form_MouseDown(Button, X, Y, mapToGlobal(QPoint(X, Y)));
}

void Mainw::k_VLCPlayer_DblClick() {
  if (KarMonitorWindow) KarMonitorWindow->SwitchBorder();
}

void Mainw::TimerYtbTest_Timer() {
  if (!Ui().YoutubeTestMode) return;
  TimerYtbTest.stop();
  QTimer::singleShot(kYtbTestWaitMs, this, [] { LoadNextInList(); });
}

}  // namespace tb
