#pragma once
#include <QImage>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "videolib/ffplayer.h"

namespace tb::video {

// The FFmpeg player control over the video library, once the library is initialised (its
// FFmpeg bound): it opens a file into one window of ours,
// plays, pauses, seeks by microseconds, takes a "setpts" filter as the next open's speed,
// reports its play state and hands every frame it draws as a picture of the whole window.
// UI thread, except the frame notice, which comes on the library's decoding thread.
class FfPlayerControl {
 public:
  // Play states (PlayState): 0 while the video plays.
  enum : int32_t { kPlaying = 0, kPaused = 2, kStopped = 3, kNoVideo = 4, kEnded = 5 };

  FfPlayerControl();
  FfPlayerControl(const FfPlayerControl&) = delete;
  FfPlayerControl& operator=(const FfPlayerControl&) = delete;

  // A filter text for the next open: empty, or "setpts=F*PTS" (blanks around it allowed),
  // which plays the picture at 1/F of its speed. Any other text is refused at the open.
  void SetVideoFilter(const std::string& filter) { filter_ = filter; }
  // Opens the file drawing into window; false with ErrorText when it cannot be shown.
  bool Open(const std::string& path, FFPlayerSink* window);
  const std::string& ErrorText() const { return error_; }
  // Plays, or resumes after a pause.
  void Play();
  void Pause();
  void Close();
  int32_t PlayState();
  bool Paused() { return PlayState() == kPaused; }
  // The picture drawn last, the window's size; a null image before the first.
  QImage CurrentFrame();
  int64_t PositionMicros();
  // An ended video plays again from its start, then seeks.
  void Seek(int64_t micros);

  // Called on the decoding thread after each picture drawn; may post, never call back.
  void SetFrameNotice(std::function<void()> notice);
  // The state event: called with the new state when a reading finds it changed.
  void SetStateEvent(std::function<void(int32_t)> event) { stateEvent_ = std::move(event); }
  // One reading of the library's state, for the owner's watcher.
  void WatchState();

 private:
  static void ClientSize(FFPlayerSink* sink, int* width, int* height);
  static void Present(FFPlayerSink* sink, const QImage* picture, int x, int y, int width, int height);

  FFPlayerSink sink_;
  std::string filter_, error_;
  bool open_ = false;
  bool running_ = false;  // asked to play and not yet ended, paused or stopped
  bool stopped_ = false;
  int32_t reported_ = kNoVideo;
  std::function<void(int32_t)> stateEvent_;

  std::mutex mutex_;  // what the decoding thread touches
  FFPlayerSink* window_ = nullptr;
  QImage frame_;
  std::function<void()> frameNotice_;
};

// The speed a "setpts=F*PTS" filter asks for (1/F); 1 for the empty text; 0 for a text that
// is not such a filter or whose factor is not positive.
double SpeedOfVideoFilter(const std::string& filter);

}  // namespace tb::video
