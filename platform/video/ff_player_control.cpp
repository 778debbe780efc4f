/*
 * Hands the video library a sink of the control's own, whose callbacks pass size questions and
 * pictures on to the caller's window and keep a copy of each picture as that window shows it.
 * Play, pause, seek and position reach the library only while a video is open. The play state is
 * worked out from the library's state and the flag that Play sets. The window, the kept frame and
 * the frame notice are shared with the drawing thread under one mutex, while the flags, filter and
 * error text belong to the owner's thread.
 */
#include "platform/video/ff_player_control.h"

#include <QPainter>

#include <cctype>
#include <cstdlib>

#include "platform/audioctl/media_decoder.h"
#include "platform/video/tff_player_library.h"

namespace tb::video {
namespace {

std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

}  // namespace

double SpeedOfVideoFilter(const std::string& filter) {
  const std::string f = Trimmed(filter);
  if (f.empty()) return 1.0;
  static const std::string head = "setpts=", tail = "*PTS";
  // The length test keeps head and tail from overlapping and leaves at least one character for the
  // number: "setpts=*PTS" is just 7 + 4 characters and is refused.
  if (f.size() <= head.size() + tail.size() || f.compare(0, head.size(), head) != 0 ||
      f.compare(f.size() - tail.size(), tail.size(), tail) != 0)
    return 0.0;
  const std::string number = f.substr(head.size(), f.size() - head.size() - tail.size());
  char* end = nullptr;
  const double factor = std::strtod(number.c_str(), &end);
  // The number must be used up whole, so "2x" is refused. Written as a negated comparison, the
  // test also turns away NaN, which strtod can return.
  if (end != number.c_str() + number.size() || !(factor > 0.0)) return 0.0;
  return 1.0 / factor;
}

FfPlayerControl::FfPlayerControl() : sink_{FFPLAYER_SINK_MAGIC, this, &ClientSize, &Present} {}

bool FfPlayerControl::Open(const std::string& path, FFPlayerSink* window) {
  // The old video goes before any check, so a failed open leaves nothing open.
  Close();
  const double speed = SpeedOfVideoFilter(filter_);
  if (speed <= 0.0) {
    error_ = "unsupported video filter '" + filter_ + "'";
    return false;
  }
  int width = 0, height = 0;
  if (!window || !audioctl::MediaDecoder().VideoFrameSize(path, &width, &height)) {
    error_ = "no picture to show in " + path;
    return false;
  }
  {
    // The window is set before the load, so a size question or picture that comes during it
    // already finds the window.
    std::lock_guard lock(mutex_);
    window_ = window;
    frame_ = QImage();
  }
  try {
    const TffPlayerExports& tff = TffPlayer();
    // Throws the type TffPlayer() throws, so both failures meet in the one handler that lets the
    // window go again.
    if (tff.FFPlayer_Load(path.c_str(), &sink_, nullptr, 0) != 1) throw VideoLibraryMissing("the video library is not ready");
    tff.FFPlayer_SetKeepRatio(1);
    tff.FFPlayer_SetAutoDraw(-1, 0, 0, 0);
    tff.FFPlayer_SetSpeed(speed);
  } catch (const VideoLibraryMissing& e) {
    std::lock_guard lock(mutex_);
    window_ = nullptr;
    error_ = e.what();
    return false;
  }
  open_ = true;
  running_ = stopped_ = false;
  error_.clear();
  return true;
}

void FfPlayerControl::Play() {
  if (!open_) return;
  TffPlayer().FFPlayer_Play();
  running_ = true;
  stopped_ = false;
}

void FfPlayerControl::Pause() {
  if (open_) TffPlayer().FFPlayer_Pause();
}

void FfPlayerControl::Close() {
  if (open_) {
    open_ = false;
    TffPlayer().FFPlayer_Stop();
    TffPlayer().FFPlayer_SetHwnds(nullptr, nullptr);
  }
  running_ = stopped_ = false;
  // Taken only after the library calls: a stop that waited for a thread inside Present would hang
  // if the mutex were held here.
  std::lock_guard lock(mutex_);
  window_ = nullptr;
  frame_ = QImage();
}

// The library is idle both before the first play and after the end; running_ tells them apart,
// giving kStopped for the first and kEnded for the second.
int32_t FfPlayerControl::PlayState() {
  if (!open_) return kNoVideo;
  switch (TffPlayer().FFPlayer_GetState()) {
    case FFPLAYER_PLAYING:
      return kPlaying;
    case FFPLAYER_PAUSED:
      return kPaused;
    default:
      // The library goes idle at the end of the clip by itself.
      return running_ && !stopped_ ? kEnded : kStopped;
  }
}

QImage FfPlayerControl::CurrentFrame() {
  std::lock_guard lock(mutex_);
  return frame_;
}

int64_t FfPlayerControl::PositionMicros() {
  if (!open_) return 0;
  return static_cast<int64_t>(TffPlayer().FFPlayer_GetPosition() * 1e6);
}

void FfPlayerControl::Seek(int64_t micros) {
  if (!open_) return;
  if (PlayState() == kEnded) {
    // The clip is over: play it again, from its start.
    TffPlayer().FFPlayer_Play();
    // Playing from the end already begins at the start, so only a later target, such as 1'500'000
    // for 1.5 seconds, still needs the seek.
    if (micros <= 0) return;
  }
  TffPlayer().FFPlayer_Seek(double(micros) / 1e6);
}

void FfPlayerControl::SetFrameNotice(std::function<void()> notice) {
  std::lock_guard lock(mutex_);
  frameNotice_ = std::move(notice);
}

void FfPlayerControl::WatchState() {
  const int32_t state = PlayState();
  if (state == reported_) return;
  // Stored before the event, so a handler that reads the state again does not set off the same
  // event twice.
  reported_ = state;
  if (stateEvent_) stateEvent_(state);
}

void FfPlayerControl::ClientSize(FFPlayerSink* sink, int* width, int* height) {
  auto* c = static_cast<FfPlayerControl*>(sink->host);
  std::lock_guard lock(c->mutex_);
  *width = *height = 0;
  if (c->window_) c->window_->clientSize(c->window_, width, height);
}

void FfPlayerControl::Present(FFPlayerSink* sink, const QImage* picture, int x, int y, int width, int height) {
  auto* c = static_cast<FfPlayerControl*>(sink->host);
  // Held to the end, so Close cannot drop the window in the middle of a draw. The mutex is not
  // recursive: a notice that called CurrentFrame would hang.
  std::lock_guard lock(c->mutex_);
  FFPlayerSink* w = c->window_;
  if (!w) return;
  w->present(w, picture, x, y, width, height);
  // The frame as the window shows it: black around the picture.
  int cw = 0, ch = 0;
  w->clientSize(w, &cw, &ch);
  if (cw <= 0 || ch <= 0) return;
  QImage whole(cw, ch, QImage::Format_RGB32);
  whole.fill(Qt::black);
  if (picture) {
    QPainter painter(&whole);
    painter.drawImage(QRect(x, y, width, height), *picture);
  }
  // The frame is replaced, not painted over, so images already handed out keep their picture.
  c->frame_ = std::move(whole);
  if (c->frameNotice_) c->frameNotice_();
}

}  // namespace tb::video
