/*
 * Shows one clip in up to two pictures through a single player of the video library. Opening reads
 * the clip's frame size, places a VideoWindow in each wanted picture and hands the windows' sinks
 * to the library, which then asks them for their size and draws through them. Play, stop, rate and
 * seek act on that one player, so they affect both graphs alike; the main and monitor arguments
 * only decide whether a call goes through. The end of a clip travels from
 * NoteDirectShowPlayerState through the event queue to HandleDirectShowEvents. Everything shares
 * the one DirectShowState, which ReleaseDirectShow resets.
 */
#include "platform/video/direct_show_video.h"

#include <cmath>
#include <deque>
#include <mutex>

#include "platform/audioctl/media_decoder.h"
#include "platform/video/tff_player_library.h"

namespace tb::video {
namespace {

constexpr double kBandTop = 0.12;
constexpr double kBandHeight = 0.76;
constexpr int kClipEnded = 1;

int Whole(double v) { return int(std::nearbyint(v)); }  // to the nearest, halves to the even one

// A graph's video window: a child of its picture at the placed area. The library draws into
// it on its decoding thread while the UI thread may place it anew.
class VideoWindow {
 public:
  // The sink carries this as its host, which is how the static callbacks find their window; that
  // is why the window must stay at one address while the library has the sink.
  VideoWindow() : sink_{FFPLAYER_SINK_MAGIC, this, &ClientSize, &Present} {}
  FFPlayerSink* Sink() { return &sink_; }
  // Picture and placement change under one lock, so a frame is never drawn into a new picture at
  // the old place. Since Present draws under the same lock, Place(nullptr, {}) waits for a frame
  // in progress, and later frames no longer touch the picture.
  void Place(FFPlayerSink* picture, const DirectShowPlacement& place) {
    std::lock_guard lock(mutex_);
    picture_ = picture;
    place_ = place;
  }
  DirectShowPlacement Placement() {
    std::lock_guard lock(mutex_);
    return place_;
  }

 private:
  static VideoWindow* Of(FFPlayerSink* sink) { return static_cast<VideoWindow*>(sink->host); }
  // The library is told the placed size, not the picture's; a detached window reports 0 x 0.
  static void ClientSize(FFPlayerSink* sink, int* width, int* height) {
    VideoWindow* w = Of(sink);
    std::lock_guard lock(w->mutex_);
    *width = w->picture_ ? w->place_.width : 0;
    *height = w->picture_ ? w->place_.height : 0;
  }
  static void Present(FFPlayerSink* sink, const QImage* picture, int x, int y, int width, int height) {
    VideoWindow* w = Of(sink);
    std::lock_guard lock(w->mutex_);
    if (!w->picture_) return;
    // Black fills the whole picture, as the library asks of its window.
    if (!picture) {
      w->picture_->present(w->picture_, nullptr, 0, 0, 0, 0);
      return;
    }
    // The library draws relative to the window's origin: with the window at top 125, a frame at y
    // 0 lands at y 125 of the picture.
    w->picture_->present(w->picture_, picture, w->place_.left + x, w->place_.top + y, width, height);
  }

  FFPlayerSink sink_;
  std::mutex mutex_;
  FFPlayerSink* picture_ = nullptr;
  DirectShowPlacement place_;
};

struct Graph {
  VideoWindow window;
  bool open = false;
};

struct DirectShowState {
  Graph main, monitor;
  float rate = 1.0f;
  std::function<void()> notify;
  std::deque<int> events;  // the main graph's
  bool running = false;    // the player was asked to run
};

DirectShowState& State() {
  static DirectShowState s;
  return s;
}

// The sizes are zeroed first, so a picture that writes nothing counts as empty.
void InnerSize(FFPlayerSink* picture, int* width, int* height) {
  *width = *height = 0;
  picture->clientSize(picture, width, height);
}

// The main picture's band, or the monitor's whole picture, without "Ratio Video".
DirectShowPlacement Place(FFPlayerSink* picture, int videoWidth, int videoHeight, bool ratio, bool monitor) {
  int w = 0, h = 0;
  InnerSize(picture, &w, &h);
  if (ratio) return FitDirectShowWindow(videoWidth, videoHeight, w, h);
  if (monitor) return {0, 0, w, h};
  // In a 1000 x 1000 picture the band starts at 120 and is 760 high.
  return {0, Whole(kBandTop * h), w, Whole(kBandHeight * h)};
}

bool AnyOpen(bool main, bool monitor) {
  const DirectShowState& s = State();
  return (main && s.main.open) || (monitor && s.monitor.open);
}

}  // namespace

// Starts at full width and shrinks to the band's height only when the result is too tall. 640x480
// in 1000x1000: the height 750 fits the band of 760, and the spare 10 is halved, giving top 125.
// 1920x1080 in 1000x500: 562.5 exceeds 380, so the width becomes 675.6, rounded to 676, at left
// 162. Rounding comes last, on each value by itself.
DirectShowPlacement FitDirectShowWindow(int videoWidth, int videoHeight, int pictureWidth, int pictureHeight) {
  if (videoWidth <= 0 || videoHeight <= 0) return {};
  const double a = pictureWidth;
  const double b = kBandHeight * pictureHeight;
  const double x = double(videoWidth) / videoHeight;
  double w = a, h = a / x;
  if (b < h) {
    w = x * b;
    h = b;
  }
  return {Whole((a - w) / 2), Whole(kBandTop * pictureHeight + (b - h) / 2), Whole(w), Whole(h)};
}

bool OpenDirectShowVideo(const std::string& path, FFPlayerSink* mainPicture, FFPlayerSink* monitorPicture,
                         std::function<void()> notify, bool openMain, bool openMonitor, const DirectShowOptions& options) {
  // Releasing first detaches the previous pictures and puts the rate back to 1, so nothing of an
  // earlier clip carries over, even when this open fails.
  ReleaseDirectShow();
  DirectShowState& s = State();
  // The file is rendered, and the window fitted, by the video's own picture size.
  int vw = 0, vh = 0;
  if (!audioctl::MediaDecoder().VideoFrameSize(path, &vw, &vh)) return false;
  try {
    if (openMain && !options.onlyExtVideo && mainPicture) {
      // The window is placed before the library gets its sink in FFPlayer_Load, so its first
      // question about the size already finds the right answer.
      s.main.window.Place(mainPicture, Place(mainPicture, vw, vh, options.ratioVideo, false));
      s.notify = std::move(notify);
      s.main.open = true;
    }
    if (openMonitor && options.monitorShown && !options.noSecondVideo && monitorPicture) {
      s.monitor.window.Place(monitorPicture, Place(monitorPicture, vw, vh, options.ratioVideo, true));
      s.monitor.open = true;
    }
    const TffPlayerExports& tff = TffPlayer();
    // The window is placed at the video's shape already: the library fills it.
    tff.FFPlayer_SetKeepRatio(0);
    // A graph left closed is passed as null. A refused load is thrown, so that it takes the same
    // way out as a missing library.
    if (tff.FFPlayer_Load(path.c_str(), s.main.open ? s.main.window.Sink() : nullptr,
                          s.monitor.open ? s.monitor.window.Sink() : nullptr, 0) != 1)
      throw VideoLibraryMissing("the video library is not ready");
    tff.FFPlayer_SetAutoDraw(s.main.open, s.monitor.open, 0, 0);
  } catch (const VideoLibraryMissing&) {
    ReleaseDirectShow();
    return false;
  }
  return true;
}

void PlayDirectShow(bool main, bool monitor, int32_t positionMs) {
  if (!AnyOpen(main, monitor)) return;
  State().running = true;
  TffPlayer().FFPlayer_Play();
  // The seek follows the play; a negative position skips it and leaves the player where it is.
  if (positionMs >= 0) TffPlayer().FFPlayer_Seek(positionMs / 1000.0);
}

void StopDirectShow(bool main, bool monitor) {
  if (!AnyOpen(main, monitor)) return;
  // Cleared so that the player going idle after this stop isn't taken for the end of the clip.
  State().running = false;
  TffPlayer().FFPlayer_Stop();
}

void RunDirectShow(bool main, bool monitor) {
  if (!AnyOpen(main, monitor)) return;
  State().running = true;
  TffPlayer().FFPlayer_Resume();
}

void ReleaseDirectShow() {
  DirectShowState& s = State();
  // Read before the flags are cleared: with nothing open the library isn't asked for at all, so
  // releasing twice is harmless.
  const bool wasOpen = s.main.open || s.monitor.open;
  s.main.open = s.monitor.open = false;
  s.running = false;
  s.rate = 1.0f;
  s.notify = nullptr;
  s.events.clear();
  // The windows let go of their pictures before the library is stopped, so a frame still arriving
  // in between is dropped.
  s.main.window.Place(nullptr, {});
  s.monitor.window.Place(nullptr, {});
  if (!wasOpen) return;
  try {
    TffPlayer().FFPlayer_Stop();
    TffPlayer().FFPlayer_SetHwnds(nullptr, nullptr);
  } catch (const VideoLibraryMissing&) {
  }
}

void SeekDirectShow(int32_t positionMs, bool main, bool monitor) {
  // The main graph must be open even when only the monitor is asked to seek.
  if (!State().main.open || !AnyOpen(main, monitor)) return;
  TffPlayer().FFPlayer_Seek(positionMs / 1000.0);
}

int32_t GetDirectShowState() {
  if (!AnyOpen(true, true)) return 0;
  switch (TffPlayer().FFPlayer_GetState()) {
    case FFPLAYER_PLAYING:
      return 2;
    case FFPLAYER_PAUSED:
      return 1;
    default:
      return 0;
  }
}

void SetDirectShowRate(float rate) {
  DirectShowState& s = State();
  if (rate == s.rate || rate <= 0.0f) return;
  s.rate = rate;
  if (AnyOpen(true, true)) TffPlayer().FFPlayer_SetSpeed(rate);
}

bool DirectShowMainOpen() { return State().main.open; }
bool DirectShowMonitorOpen() { return State().monitor.open; }

DirectShowPlacement DirectShowWindowPlacement(bool monitor) {
  return (monitor ? State().monitor : State().main).window.Placement();
}

// Meant to be called repeatedly. Clearing running first makes each end count once, although the
// player stays idle, and the event is queued before notify so that a drain started from there
// finds it.
bool NoteDirectShowPlayerState() {
  DirectShowState& s = State();
  if (!s.main.open || !s.notify || !s.running) return false;
  if (TffPlayer().FFPlayer_GetState() != FFPLAYER_IDLE) return false;
  s.running = false;
  s.events.push_back(kClipEnded);
  s.notify();
  return true;
}

void HandleDirectShowEvents(bool loopBackground) {
  DirectShowState& s = State();
  // Messages after a release find nothing open and do nothing.
  if (!s.main.open) return;
  while (!s.events.empty()) {
    const int code = s.events.front();
    s.events.pop_front();
    // PlayDirectShow sets running again, so the end of the next round is reported too. Without
    // looping the event is simply dropped.
    if (code == kClipEnded && loopBackground) PlayDirectShow(true, s.monitor.open, 0);
  }
}

}  // namespace tb::video
