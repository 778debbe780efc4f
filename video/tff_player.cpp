#include "video/tff_player.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>

#include <QStandardPaths>

#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "platform/audio/played_clock.h"
#include "platform/audioctl/audio_player.h"
#include "platform/video/tff_player_library.h"
#include "settings/program_settings.h"
#include "video/video_state.h"

namespace tb::video {
namespace {

// The library takes flags as -1 or 0.
int Flag(bool on) { return on ? -1 : 0; }

// The video's sound as it is heard: its player's played position less the output's latency.
// The library reads it on its decoding thread, so it holds the player's clock itself, which
// outlives the player.
class HeardSound {
 public:
  HeardSound() {
    clock_.host = this;
    clock_.positionMs = [](FFPlayerClock* c) { return static_cast<HeardSound*>(c->host)->Ms(); };
  }
  void Follow(std::shared_ptr<const audio::PlayedClock> played, double latencyMs) {
    std::lock_guard lock(mutex_);
    played_ = std::move(played);
    latencyMs_ = latencyMs;
  }
  double Ms() {
    std::lock_guard lock(mutex_);
    return played_ ? played_->HeardMs(latencyMs_) : -1.0;
  }
  FFPlayerClock* Clock() { return &clock_; }

 private:
  std::mutex mutex_;
  std::shared_ptr<const audio::PlayedClock> played_;
  double latencyMs_ = 0;
  FFPlayerClock clock_{};
};

HeardSound& VideoSound() {
  static HeardSound sound;
  return sound;
}

// The player that carries the video's sound, and the output's latency asked once a play.
void FollowVideoSound() {
  audioctl::AudioPlayer* player = Viz3od().Player(VideoState().videoSoundPlayer);
  VideoSound().Follow(player ? player->Played() : nullptr, std::max(0, Viz3od().OutputLatencyMs()));
}

}  // namespace

bool VideoPlayerReady() { return VideoState().VideoPlayerReady; }

bool StartWantedVideoPlayer() {
  VideoModuleState& v = VideoState();
  if (v.VideoPlayerWanted) {
    v.VideoPlayerWanted = false;
    if (InitVideoPlayer()) ApplyVideoDllSettings();
  }
  return v.VideoPlayerReady;
}

bool InitVideoPlayer() {
  bool& ready = VideoState().VideoPlayerReady;
  VideoState().VideoPlayerWanted = false;
  try {
    ShutdownVideoPlayer();
    ready = TffPlayer().FFPlayer_Init() == 1;
  } catch (const VideoLibraryMissing&) {
    ready = false;
  }
  return ready;
}

void ShutdownVideoPlayer() {
  // The flag stays: a second shutdown is harmless.
  if (VideoPlayerReady()) TffPlayer().FFPlayer_Shutdown();
}

bool LoadVideoPlayerFile(const std::string& path, FFPlayerSink* hwnd1, FFPlayerSink* hwnd2, bool autoDraw) {
  const int result = TffPlayer().FFPlayer_Load(path.c_str(), hwnd1, hwnd2, 0);
  VideoState().hwnd1 = hwnd1;
  VideoState().hwnd2 = hwnd2;
  if (autoDraw) SetVideoPlayerAutoDraw(hwnd1 != nullptr, hwnd2 != nullptr, false, false);
  return result == 1;
}

void ReleaseVideoWindow(FFPlayerSink* hwnd) {
  VideoModuleState& v = VideoState();
  if (!hwnd || (v.hwnd1 != hwnd && v.hwnd2 != hwnd)) return;
  if (v.hwnd1 == hwnd) v.hwnd1 = nullptr;
  if (v.hwnd2 == hwnd) v.hwnd2 = nullptr;
  if (VideoPlayerReady()) TffPlayer().FFPlayer_SetHwnds(v.hwnd1, v.hwnd2);
}

void SetVideoPlayerMonitorWindow(FFPlayerSink* hwnd2) {
  VideoModuleState& v = VideoState();
  v.hwnd2 = hwnd2;
  TffPlayer().FFPlayer_SetHwnds(v.hwnd1, hwnd2);
  SetVideoPlayerAutoDraw(v.hwnd1 != nullptr, hwnd2 != nullptr, false, false);
  // The frame shown now, also while paused: the next one may be far.
  if (hwnd2) TffPlayer().FFPlayer_DrawFrame(nullptr, hwnd2, 0, 0);
}

void RedrawPausedVideoWindow(FFPlayerSink* hwnd) {
  const VideoModuleState& v = VideoState();
  if (!hwnd || (v.hwnd1 != hwnd && v.hwnd2 != hwnd) || !VideoPlayerReady()) return;
  const TffPlayerExports& lib = TffPlayer();
  if (lib.FFPlayer_GetState() != FFPLAYER_PAUSED) return;
  lib.FFPlayer_DrawFrame(v.hwnd1 == hwnd ? hwnd : nullptr, v.hwnd2 == hwnd ? hwnd : nullptr, 0, 0);
}

void StopVideoPlayer() { TffPlayer().FFPlayer_Stop(); }
void PauseVideoPlayer() { TffPlayer().FFPlayer_Pause(); }
void ResumeVideoPlayer() { TffPlayer().FFPlayer_Resume(); }
void PlayVideoPlayer() {
  const TffPlayerExports& lib = TffPlayer();
  FollowVideoSound();
  lib.FFPlayer_SetClock(VideoSound().Clock());
  lib.FFPlayer_Play();
}
void VideoDllSeek(double seconds) { TffPlayer().FFPlayer_Seek(seconds); }
void VideoDllSetSpeed(double speed) { TffPlayer().FFPlayer_SetSpeed(speed); }
void SetVideoPlayerLoop(bool loop) { TffPlayer().FFPlayer_SetLoop(loop ? 1 : 0); }
int32_t GetVideoPlayerState() { return TffPlayer().FFPlayer_GetState(); }

void SetVideoPlayerAutoDraw(bool auto1, bool auto2, bool osd1, bool osd2) {
  TffPlayer().FFPlayer_SetAutoDraw(Flag(auto1), Flag(auto2), Flag(osd1), Flag(osd2));
}

// What two readings of the sound's position a moment apart may differ by beyond the time
// between them: the player's own position moves in steps of its buffer.
constexpr double kSoundReadSlackMs = 50;

void SyncVideoPlayerToAudio() {
  if (Ui().FadeOutRunning || Ui().CrossfadeRunning) return;
  const TffPlayerExports& lib = TffPlayer();
  if (lib.FFPlayer_GetState() != 1) return;
  // The video's sound plays on an ordinary player of the audio control in every mode here:
  // measured on the clock the library shows against, while it is heard.
  VideoModuleState& v = VideoState();
  const auto soundNow = [&v] {
    const double heardMs = VideoSound().Ms();
    return heardMs >= 0 ? std::floor(heardMs) : double(Viz3od().Position(v.videoSoundPlayer));
  };
  const auto readFrom = std::chrono::steady_clock::now();
  const double soundBefore = soundNow();
  const auto videoMs = static_cast<int64_t>(std::floor(lib.FFPlayer_GetPosition() * 1000));
  const auto soundMs = static_cast<int32_t>(soundNow());
  v.VideoSoundPositionMs = soundMs;
  if (soundMs < 1 || soundMs >= AudioState().SongLengthMs - 500) return;
  // The sound moved on by more than the time the readings took (at up to twice its speed):
  // a seek landed between them, and the picture's lead would take its jump. The next
  // realignment is a few seconds away.
  const double readMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - readFrom).count();
  if (std::abs(soundMs - soundBefore) > 2 * readMs + kSoundReadSlackMs) return;
  lib.FFPlayer_ReAlign(static_cast<int>(videoMs - soundMs - Settings().Delayed));
}

void ApplyVideoDllSettings() {
  const TffPlayerExports& lib = TffPlayer();
  const ProgramSettings& o = Settings();
  lib.FFPlayer_SetInternalResolution(o.tffres);
  lib.FFPlayer_SetKeepRatio(Flag(o.RatioVideo));
  lib.FFPlayer_SetMaxFps(o.tfffps);
  lib.FFPlayer_SetDrawQuality(o.tffsq);
}

// Only a library that is there and started has a pipe to make or to close.
int64_t CreateVideoFramePipe(int32_t width, int32_t height) {
  return StartWantedVideoPlayer() ? TffPlayer().FFPlayer_PipeCreate(width, height) : -1;
}
void DestroyVideoFramePipe() {
  if (VideoPlayerReady()) TffPlayer().FFPlayer_PipeDestroy();
}
// Where the library makes its FIFO.
std::string VideoFramePipePath() {
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).toStdString() + "/ffplayer_frames";
}

}  // namespace tb::video
