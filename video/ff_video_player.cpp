/*
 * Drives the FFmpeg player control for the transport and keeps the song's sound in step with the
 * picture. An open sets the rate filter before it loads the clip, then starts a timer that polls
 * the control's state; the state event rewinds a looping clip at its end. Frame notices are queued
 * to the UI thread, where the newest image is held for the monitor. A seek moves the picture
 * first, waits briefly for it to land, then sends the sound to the position reached. The open flag
 * in FfVideoState is set after a successful load, and seeks and position reads leave the control
 * alone without it.
 */
#include "video/ff_video_player.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/http_requests.h"
#include "core/program_reset.h"
#include "midi/midi_events.h"
#include "midi/play_stop.h"
#include "platform/video/ff_player_control.h"
#include "platform/video/tff_player_library.h"
#include "settings/program_settings.h"
#include "video/tff_player.h"
#include "video/video_state.h"

namespace tb::video {
namespace {

using midi::MidiEvents;
using midi::Raise;

// How often the host reads the control's state for its state event.
constexpr int kWatchMs = 100;
// The longest a seek waits for the picture to land before the sound follows it.
constexpr int kSeekLandMs = 250;
// A picture within this of the target has landed.
constexpr double kLandedSeconds = 0.5;

std::atomic<bool> framePosted{false};

QTimer& Watcher() {
  static QTimer* timer = [] {
    auto* t = new QTimer(qApp);
    QObject::connect(t, &QTimer::timeout, [] { FfPlayer().WatchState(); });
    return t;
  }();
  return *timer;
}

// The frames the control handed last, for the monitor's copy tick.
class Frames final : public VideoFrameSource {
 public:
  int PlayState() override { return FfPlayer().PlayState(); }
  QImage CurrentFrame() override { return frame; }
  QImage frame;
};

Frames& HeldFrames() {
  static Frames frames;
  return frames;
}

// A Single as text: seven significant digits at most, "." whatever the locale.
std::string SingleText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", double(value));
  for (char* c = text; *c; ++c) {
    // A decimal comma from the C locale would split the filter text, since FFmpeg separates
    // filters with commas.
    if (*c == ',') *c = '.';
  }
  return text;
}

void Message(const std::string& text) { DialogBox().Query(text, DialogBox().OKOnly(), "", 0); }

// The picture lands asynchronously: the event loop runs meanwhile, and a stop ends the wait.
void WaitForLanding(double targetSeconds) {
  if (!FfVideoState().FfVideoOpen) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSeekLandMs);
  const auto landed = [&] {
    // For a target of 2 s, a position between 1.5 s and 2.5 s counts as landed.
    return std::abs(double(FfPlayer().PositionMicros()) / 1e6 - targetSeconds) < kLandedSeconds;
  };
  while (!landed() && !StopRequested && std::chrono::steady_clock::now() < deadline) {
    // Each turn runs other handlers for about 10 ms, and one of them may close the video;
    // SyncAudioToFfVideo therefore reads the open flag anew after the wait.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

class FfAdapter final : public VideoEngine {
 public:
  void Open(const std::string& path) override { OpenFfVideo(path, VideoWindowsSlot.Get().MainPicture()); }
  void Start(bool loop) override { PlayFfVideo(loop); }
  void Stop() override { CloseFfVideo(); }
  void Seek(int32_t soundMs) override { SeekFfVideo(soundMs); }
  void Pause() override { PauseFfVideo(); }
  void Resume() override { ResumeFfVideo(); }
  void SetRate(float ratio) override { SetFfVideoRate(ratio); }
};

void ResetFfVideo() {
  // A missing library must not keep the rest of the state from being cleared.
  try {
    FfPlayer().Close();
  } catch (const VideoLibraryMissing&) {
  }
  FfPlayer().SetVideoFilter("");
  FfVideoState() = {};
  HeldFrames().frame = QImage();
  // Watcher() makes its timer under qApp, so it is not touched without an application.
  if (QCoreApplication::instance()) Watcher().stop();
}

const ProgramStateReset reset("video.ff_control", &ResetFfVideo);

}  // namespace

void SplitInt64(int64_t value, int32_t* low, int32_t* high) {
  std::memcpy(low, &value, 4);
  std::memcpy(high, reinterpret_cast<const char*>(&value) + 4, 4);
}

// Undoes SplitInt64 bit by bit, so a negative low half does not disturb the high one: 180000000000
// splits into -388626432 and 41 and comes back whole.
int64_t JoinInt64(int32_t low, int32_t high) {
  int64_t value = 0;
  std::memcpy(&value, &low, 4);
  std::memcpy(reinterpret_cast<char*>(&value) + 4, &high, 4);
  return value;
}

double Int64MicrosToSeconds(int32_t low, int32_t high) { return double(JoinInt64(low, high)) / 1'000'000.0; }

FfVideoModuleState& FfVideoState() {
  static FfVideoModuleState s;
  return s;
}

FfPlayerControl& FfPlayer() {
  static FfPlayerControl* control = [] {
    auto* c = new FfPlayerControl;
    // One frame event waits in the queue at most: the monitor copies the newest.
    c->SetFrameNotice([] {
      // The exchange tests and sets in one step, so two notices at once cannot both queue an
      // event.
      if (framePosted.exchange(true)) return;
      QMetaObject::invokeMethod(qApp, [] { OnFfFrameEvent(); }, Qt::QueuedConnection);
    });
    c->SetStateEvent(&OnFfStateEvent);
    return c;
  }();
  return *control;
}

void OpenFfVideo(const std::string& path, FFPlayerSink* window) {
  FfVideoModuleState& v = FfVideoState();
  FfPlayerControl& control = FfPlayer();
  v.FfVideoOpen = false;
  // The library binds its FFmpeg at its initialisation, beside itself first.
  if (!VideoPlayerReady() && !InitVideoPlayer()) {
    Message("ffvideo Library error:the video library or its FFmpeg libraries cannot be loaded");
    return;
  }
  DebugMark("FF video open bf resize");
  VideoWindowsSlot.Get().LayOutMainPicture();
  DebugMark("FF video open af resize");
  DebugMark("FF video open bf videofilters=''");
  // With a ratio of 1 no filter is set below, so one left from an earlier clip would still apply.
  control.SetVideoFilter("");
  DebugMark("FF video open af videofilters=''");
  float& ratio = AudioState().TempoRatio;
  // Written through the reference into the song's state; a 0 would also make the rate filter
  // divide by zero.
  if (ratio == 0.0f) ratio = 1.0f;
  if (ratio != 1.0f) SetFfVideoRate(ratio);
  DebugMark("bf FFPlayer1.Open");
  if (!control.Open(path, window)) {
    Message("ffvideo media error:" + control.ErrorText());
    return;
  }
  v.FfVideoOpen = true;
  DebugMark("af FFPlayer1.Open");
  Watcher().start(kWatchMs);
}

void PlayFfVideo(bool loop) {
  FfVideoState().FfVideoLoop = loop;
  FfPlayer().Play();
}

void ResumeFfVideo() { FfPlayer().Play(); }
void PauseFfVideo() { FfPlayer().Pause(); }

void CloseFfVideo() {
  FfPlayer().Close();
  HeldFrames().frame = QImage();
  Watcher().stop();
  // Without registered windows there is no picture to hide.
  if (VideoWindowsSlot.Registered()) VideoWindowsSlot.Get().ShowMainPicture(false);
  FfVideoState().FfVideoOpen = false;
}

int32_t IsFfVideoPaused() {
  if (!FfVideoState().FfVideoOpen) return -1;
  try {
    return FfPlayer().PlayState();
  } catch (const VideoLibraryMissing&) {
    return 0;
  }
}

void SeekFfVideo(int32_t positionMs) {
  if (FfVideoState().FfVideoOpen) {
    int32_t low = 0, high = 0;
    // Widened before the multiplication: in 32 bits, positions beyond 2147483 ms, about 36
    // minutes, would overflow.
    SplitInt64(int64_t(positionMs) * 1000, &low, &high);
    FfPlayer().Seek(JoinInt64(low, high));
  }
  Raise(&MidiEvents::TimeSliderScrollEnded);
  WaitForLanding(positionMs / 1000.0);
  // In this mode the sound stays where it is, though the slider event and the wait have still run.
  if (!Settings().ffmpgmode2) SyncAudioToFfVideo();
}

int32_t SyncAudioToFfVideo() {
  int32_t videoMs = 0;
  const bool open = FfVideoState().FfVideoOpen;
  if (open) {
    int32_t low = 0, high = 0;
    SplitInt64(FfPlayer().PositionMicros(), &low, &high);
    // Truncated to whole milliseconds. With no video open the sound goes to 0.
    videoMs = static_cast<int32_t>(Int64MicrosToSeconds(low, high) * 1000);
  }
  const int16_t player = VideoState().videoSoundPlayer;
  Viz3od().Seek(player, videoMs);
  if (open && FfPlayer().Paused()) {
    Viz3od().Pause(player);
    TransportFlags().Paused = true;
  }
  return videoMs;
}

// The factor scales the frame times: a ratio of 1.25 gives 0.8, so a frame due at 10 s is shown at
// 8 s. The ratio must not be 0.
std::string FfVideoRateFilter(float ratio) { return " setpts=" + SingleText(1.0f / ratio) + "*PTS"; }

void SetFfVideoRate(float ratio) {
  DebugMark("FF_VIDEO_SETRATE =" + SingleText(ratio));
  FfPlayer().SetVideoFilter(FfVideoRateFilter(ratio));
}

void OnFfFrameEvent() {
  // Cleared before the frame is read: a frame arriving in between then queues a new event, where
  // clearing afterwards could leave it unshown.
  framePosted = false;
  HeldFrames().frame = FfPlayer().CurrentFrame();
}

void OnFfStateEvent(int32_t state) {
  // The control resumes playing when an ended clip is rewound, so no Play call follows.
  if (state == FfPlayerControl::kEnded && FfVideoState().FfVideoLoop) FfPlayer().Seek(0);
}

VideoEngine& FfControlEngine() {
  static FfAdapter engine;
  return engine;
}

VideoFrameSource& FfVideoFrames() { return HeldFrames(); }

}  // namespace tb::video
