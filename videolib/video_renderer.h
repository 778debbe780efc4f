#pragma once
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "videolib/ffplayer.h"
#include "videolib/frame_buffer.h"

struct AVFormatContext;
struct AVCodecContext;
struct SwsContext;
struct AVFrame;
struct AVPacket;

namespace tffplayer {

// The frame buffer's size for a video of videoW x videoH: internalRes -1 fits the picture in the
// window (windowW x windowH, 0 x 0 without one), 0 keeps the video's size, n fits it in a 4:3
// box of min(n, video width).
QSize RenderSize(int videoW, int videoH, int internalRes, int windowW, int windowH);
// Where a picture of renderW x renderH goes in a w x h client area.
QRect PictureRect(int w, int h, int renderW, int renderH, bool keepRatio);
// The largest side of a picture the player decodes or draws: a file's claim of more is refused
// before a buffer is made for it.
inline constexpr int kMaxPictureSide = 8192;
bool SizeWithinBounds(int w, int h);

// Scales a frame buffer to a window's picture in one of the stretch modes (0..3), keeping its
// scaler while the sizes and the mode stay. Each thread that scales has its own.
class PictureScaler {
 public:
  PictureScaler() = default;
  ~PictureScaler();
  PictureScaler(const PictureScaler&) = delete;
  PictureScaler& operator=(const PictureScaler&) = delete;
  QImage Scale(const FrameBuffer& frame, int width, int height, int quality);

 private:
  SwsContext* sws_ = nullptr;
  int key_[5] = {};
};

enum TPlayerState : uint8_t { psIdle = FFPLAYER_IDLE, psPlaying = FFPLAYER_PLAYING, psPaused = FFPLAYER_PAUSED, psStopped = FFPLAYER_STOPPED };

// The player: its decoding thread opens the loaded file, decodes the video stream and scales
// each frame a few frames ahead; its presenting thread paces them by the host's sound clock
// while it is heard, else by its own millisecond clock, and makes the frame due the one drawn;
// DrawFrame puts that buffer into a window. Control methods run on the host's UI thread.
class TVideoRenderer {
 public:
  TVideoRenderer();
  ~TVideoRenderer();
  TVideoRenderer(const TVideoRenderer&) = delete;
  TVideoRenderer& operator=(const TVideoRenderer&) = delete;

  // Returns once the decoding thread has left the file it played.
  void Load(const std::string& filename, FFPlayerSink* hwnd1, FFPlayerSink* hwnd2, bool autoplay);
  void Stop();
  void Pause();
  void ResumePlay();
  void SetHwnds(FFPlayerSink* hwnd1, FFPlayerSink* hwnd2);
  void Seek(double seconds);
  void SetLoop(bool loop) { loop_ = loop; }
  void SetSpeed(double speed);
  void SetQuality(int quality);
  void SetResolution(int res);
  void ReAlign(int ms);
  void SetClock(FFPlayerClock* clock);
  void SetTexts(const QString& text1, const QString& text2, const QString& textOv, int top);
  void SetFont(const QString& name, int size);
  void SetColors(uint32_t color1, uint32_t color2, uint32_t colorOv, uint32_t colorShadow);
  // Frame-synchronous drawing: the decoding thread draws every frame itself.
  void SetFrameSync(bool on);
  void DrawFrame(FFPlayerSink* hwnd, bool osd);
  const QImage* GetCaptureBitmap();

  TPlayerState State() const { return state_; }
  double Duration() const { return duration_; }
  double Position() const { return position_; }
  // The position as the host reads it before a realignment: the sound heard at that moment
  // is kept beside it for this reading thread's next ReAlign.
  double ReadPosition();
  double Speed() const { return speed_; }
  bool NewFrameReady() const { return newFrameReady_; }
  bool FrameSync() const { return frameSync_; }
  FFPlayerSink* Hwnd1() const { return hwnd1_; }
  FFPlayerSink* Hwnd2() const { return hwnd2_; }

  std::atomic<bool> AutoDrawHwnd1{false}, AutoDrawHwnd2{false}, Osd1{false}, Osd2{false};
  std::atomic<uint32_t> BgColor{0};
  std::atomic<int> BgAlpha{0};
  std::atomic<bool> DoCaptureFrame{false};
  std::atomic<bool> KeepRatio{true};

 private:
  using Lock = std::unique_lock<std::recursive_mutex>;
  void Execute();
  bool OpenFile();
  void CloseFile();
  void DecodeLoop();
  // A frame decoded and scaled, waiting for its time. generation tells a frame decoded before
  // the latest seek, stop or load; seekTarget >= 0 marks the first frame after a seek.
  // A frame's picture for one window, scaled while the frame waits for its time: the draw that
  // shows the frame then only hands it over.
  struct WindowPicture {
    FFPlayerSink* sink = nullptr;
    int quality = 0;
    QImage picture;
  };
  using WindowPictures = std::array<WindowPicture, 2>;
  struct Decoded {
    std::unique_ptr<FrameBuffer> buffer;
    double t = -1.0;
    double seekTarget = -1.0;
    bool whilePaused = false;  // the one frame a seek while paused shows
    uint64_t generation = 0;
    WindowPictures pictures;
  };
  // Decoding thread: scales the decoded frame and queues it, waiting while the queue is full;
  // false when a stop, a seek or the shutdown came first.
  bool QueueFrame(Decoded decoded);
  // Decoding thread: the frame is one the sound has passed, which would be dropped: it is
  // neither scaled nor queued, so that a decoder behind its sound catches up.
  bool Passed(const Decoded& decoded);
  // Whether a late frame may be dropped now: the picture has not stood still too long, or,
  // before a play's first picture, the sound has not been awaited too long.
  bool MayDrop(int64_t now, int64_t playTick) const;
  // After the end of the file: until every queued frame has been shown; false on a pending seek.
  bool WaitShown();
  // Presenting thread: takes each queued frame in turn and shows it when it is due.
  void Present();
  // One frame: the clock, the frame buffer, and the draws of frame-synchronous mode.
  void ShowFrame(Decoded& decoded);
  // Presenting thread: the frame's pictures for the windows drawn by themselves.
  void PreparePictures(Decoded& decoded);
  // Under the lock: a buffer back to the ones the decoding thread scales into.
  void Recycle(std::unique_ptr<FrameBuffer> buffer);
  // Waits until the frame of time t is due; false when it is too late to be shown.
  bool WaitForFrameTime(double t);
  bool WaitForSound(double t);
  // On the sound's clock, heard at `heard` ms: whether the frame of time t is to be dropped
  // (the frame after it is due), and how many wall ms until it is due. Takes the lead asked
  // for last; follow (the frame waits for that clock now) also takes a pending realignment.
  struct SoundDue {
    bool dropped = false;
    int64_t waitMs = 0;
  };
  SoundDue DueOnSound(double t, double heard, bool follow);
  // While the sound asked to play with the picture is not heard yet, the frames after the
  // first wait for it: true once it is heard, false when it is not in time.
  bool AwaitSound();
  // The host's clock, -1 without one or while it is not heard.
  double HeardMs() const;
  // Sleeps for a frame that is due in ms: a stop, the shutdown or a seek end it early.
  void WaitForDue(int64_t ms);
  // Sleeps up to ms, or less when done() turns true; false when it ended early.
  bool WaitMs(int64_t ms, const std::function<bool()>& done);
  bool Interrupted() const { return state_ == psStopped || terminate_; }
  // Under the lock: the frame being shown belongs to a file position left since.
  bool Overtaken() const { return generation_ != shownGeneration_; }
  double FrameTime(int64_t dts) const;
  // Drawing: the front buffer's picture for a window of its place's size, prepared or scaled.
  QImage PictureFor(FFPlayerSink* hwnd, int width, int height);
  void DrawOsdTexts(QImage& picture, int left, int width, int top);

  std::recursive_mutex lock_;
  std::condition_variable_any wake_;
  std::thread thread_, presenter_;
  std::atomic<bool> terminate_{false};

  std::string filename_;
  std::atomic<FFPlayerSink*> hwnd1_{nullptr}, hwnd2_{nullptr};
  std::atomic<TPlayerState> state_{psIdle};
  std::atomic<bool> loop_{false};
  double seekTo_ = -1.0;
  std::atomic<double> duration_{0}, position_{0};
  int seekDelay_ = 0;          // presenting thread
  bool postSeekSleep_ = false;  // presenting thread
  std::atomic<double> speed_{1.0};
  bool resetTiming_ = false;
  std::atomic<int> reAlignAmount_{0};
  std::atomic<FFPlayerClock*> clock_{nullptr};
  // The picture's lead over the sound's clock in ms of the video, as the host last asked on
  // this clock; whether the frames follow that clock now (onSound_); when the play from the
  // start was asked, and whether its sound is still awaited. All under the lock.
  double leadMs_ = 0;
  bool onSound_ = false;
  int64_t playTick_ = 0;
  bool awaitingSound_ = false;
  std::atomic<double> frameMs_{40};  // a frame's length in the open file
  std::atomic<int64_t> lastShownTick_{0};  // written by the presenting thread
  std::atomic<bool> frameSkip_{false}, frameSync_{false};
  bool inFile_ = false;  // the decoding thread has a file open or is deciding what follows it
  std::atomic<int64_t> startTick_{0};
  std::atomic<double> firstPts_{0};
  std::atomic<bool> newFrameReady_{false};

  // The open file, read by our own calls; the format reads it through its context.
  struct FileInput;
  std::unique_ptr<FileInput> input_;
  AVFormatContext* fmtCtx_ = nullptr;
  AVCodecContext* codecCtx_ = nullptr;
  SwsContext* swsCtx_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int videoStream_ = -1;
  int videoW_ = 0, videoH_ = 0;
  int renderW_ = 0, renderH_ = 0;
  int pixFmt_ = -1;  // an AVPixelFormat
  // The buffer drawn from, with its prepared pictures; the frames decoded ahead, at most kAheadFrames; the buffers free
  // to scale into. All under the lock, as are the generations: the file position's, bumped by
  // each seek, stop and load, and the one of the frame the presenting thread holds.
  std::unique_ptr<FrameBuffer> frontBuffer_;
  WindowPictures frontPictures_;
  std::deque<Decoded> ahead_;
  std::vector<std::unique_ptr<FrameBuffer>> spare_;
  std::atomic<uint64_t> generation_{0};
  uint64_t shownGeneration_ = 0;
  // The host's last reading of the position with the sound heard then. A realignment measures
  // the lead from that same pair: a frame taken between the host's reading and its ReAlign
  // would otherwise set the lead a frame off.
  struct PositionRead {
    double positionMs = 0, heardMs = -1;
    uint64_t generation = 0;
    FFPlayerClock* clock = nullptr;
    std::thread::id reader;
  };
  // One for each of the last few threads that read it (a window may read it as it presents).
  std::mutex readLock_;  // never held while taking lock_: presents read the position under lock_
  std::array<PositionRead, 4> lastReads_{};
  size_t nextRead_ = 0;
  bool presenting_ = false;

  QString text1_, text2_, textOv_;
  int textTop_ = 0;
  QString fontName_ = QStringLiteral("Arial");
  int fontSize_ = 32;
  uint32_t color1_ = 0xFFFFFF, color2_ = 0xFFFFFF, colorOv_ = 0x0000FF, colorShadow_ = 0;
  int stretchQuality_ = 0;
  std::atomic<int> internalRes_{1024};
  std::unique_ptr<QImage> capture_;
  // The scalers of the draws (under the lock) and of the presenting thread's pictures.
  PictureScaler drawScaler_, presentScaler_;
};

}  // namespace tffplayer
