#include "video/direct_show_engine.h"

#include <QCoreApplication>
#include <QTimer>

#include "platform/video/direct_show_video.h"
#include "settings/program_settings.h"
#include "video/tff_player.h"

namespace tb::video {
namespace {

// How often the watcher reads the player's state for the end of the clip.
constexpr int kWatchMs = 100;

class DirectShowAdapter final : public VideoEngine {
 public:
  void Open(const std::string& path) override {
    if (!VideoPlayerReady() && !InitVideoPlayer()) return;
    const ProgramSettings& o = Settings();
    VideoWindows& w = VideoWindowsSlot.Get();
    FFPlayerSink* monitor = w.MonitorPicture();
    const DirectShowOptions options{o.onlyEXTvideo, o.NonNint2ndVideo, o.RatioVideo, monitor != nullptr};
    // The end of the clip comes as a message queued to the UI thread, as the watcher sees it.
    auto notify = [this] { QTimer::singleShot(0, qApp, [this] { HandleDirectShowEvents(loop_); }); };
    OpenDirectShowVideo(path, w.MainPicture(), monitor, notify, true, true, options);
  }
  void Start(bool loop) override {
    loop_ = loop;
    PlayDirectShow(true, true, 0);
    if (!watch_) {
      watch_ = new QTimer(qApp);
      QObject::connect(watch_, &QTimer::timeout, [] { NoteDirectShowPlayerState(); });
    }
    watch_->start(kWatchMs);
  }
  void Stop() override {
    if (watch_) watch_->stop();
    StopDirectShow(true, true);
    ReleaseDirectShow();
  }
  void Seek(int32_t soundMs) override { SeekDirectShow(soundMs, true, true); }
  void SetRate(float ratio) override { SetDirectShowRate(ratio); }

 private:
  bool loop_ = false;
  QTimer* watch_ = nullptr;  // the application's, made at the first start
};

}  // namespace

VideoEngine& DirectShowEngine() {
  static DirectShowAdapter engine;
  return engine;
}

}  // namespace tb::video
