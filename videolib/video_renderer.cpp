#include "videolib/video_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <utility>

#include "platform/audioctl/ffmpeg_file_input.h"
#include "platform/timers/realtime_priority.h"
#include "videolib/thread_slice.h"
#include "videolib/debug_output.h"
#include "videolib/ffmpeg_binding.h"

namespace tffplayer {
namespace {

// Frames decoded and scaled before they are due: the decoder's slow moments are taken up
// here, not in the picture's step with its clock.
constexpr size_t kAheadFrames = 8;
// A frame due within this is shown at once: a shorter sleep would end later.
constexpr int64_t kDueMs = 2;
// No frame waits longer than this, whatever its clock says.
constexpr int64_t kMaxFrameWaitMs = 10000;
// A frame waiting for its sound reads the sound's clock again at least this often: after a
// jump the clock reaches its new place only once the output plays it.
constexpr int64_t kClockReadMs = 20;
// Late frames are dropped, but the picture never stands still longer than this for them.
constexpr int64_t kMaxDroppingMs = 100;
// The sound asked to play with the picture runs on while the file opens: until a play's first
// picture, a frame more than this part of a frame behind its sound is dropped for the ones the
// decoder, catching up, brings next, so that the picture starts in step.
constexpr double kStartBehindFrames = 0.25;
// The sound asked to play with the picture starts after the output's buffers fill: its first
// picture waits this long for it, in steps of kSoundPollMs, before the own clock runs.
constexpr int64_t kSoundStartMs = 1000;
constexpr int64_t kSoundPollMs = 2;
// The presenting thread's real-time priority: below the MIDI clock's (20) and the sound
// output's (25), whose lateness is heard, while a picture late by a few ms is not seen.
constexpr int kPresentPriority = 10;
// Where real-time is denied: the shortest slice the scheduler takes.
constexpr int kWakingSliceUs = 100;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + 1;
}

std::string Pointer(const void* p) { return std::to_string(reinterpret_cast<intptr_t>(p)); }

std::string General(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

struct TVideoRenderer::FileInput : tb::audioctl::FfmpegFileInput<FFmpegTable> {
  using FfmpegFileInput::FfmpegFileInput;
};

QSize RenderSize(int videoW, int videoH, int internalRes, int windowW, int windowH) {
  int targetW = videoW, targetH = videoH;
  if (internalRes == -1) {
    targetW = windowW;
    targetH = windowH;
  } else if (internalRes != 0) {
    targetW = std::min(internalRes, videoW);
    targetH = targetW / 4 * 3;
  }
  if (targetW < 1 || targetH < 1 || videoW < 1 || videoH < 1) return QSize(videoW, videoH);
  // The picture keeps its shape and fits the box; it may also grow.
  const double scale = std::min(double(targetW) / videoW, double(targetH) / videoH);
  return QSize(int(std::nearbyint(videoW * scale)), int(std::nearbyint(videoH * scale)));
}

bool SizeWithinBounds(int w, int h) { return w >= 1 && h >= 1 && w <= kMaxPictureSide && h <= kMaxPictureSide; }

QRect PictureRect(int w, int h, int renderW, int renderH, bool keepRatio) {
  if (!keepRatio) return QRect(0, 0, w, h);
  const double scale = std::min(double(w) / renderW, double(h) / renderH);
  const int dw = int(std::nearbyint(renderW * scale)), dh = int(std::nearbyint(renderH * scale));
  return QRect((w - dw) / 2, (h - dh) / 2, dw, dh);
}

// The threads start once every member is in place.
TVideoRenderer::TVideoRenderer() {
  // The decoding thread and the host's window threads hold the lock at normal priority: one
  // that busy cores preempt would otherwise hold the real-time presenting thread back.
  tb::timers::InheritPriority(lock_);
  thread_ = std::thread([this] { Execute(); });
  presenter_ = std::thread([this] { Present(); });
}

TVideoRenderer::~TVideoRenderer() {
  Stop();
  {
    // Set under the lock: a thread between its check and its wait would miss the wake-up.
    Lock lock(lock_);
    terminate_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (presenter_.joinable()) presenter_.join();
}

void TVideoRenderer::Load(const std::string& filename, FFPlayerSink* hwnd1, FFPlayerSink* hwnd2, bool autoplay) {
  Lock lock(lock_);
  state_ = psStopped;
  ++generation_;
  wake_.notify_all();
  // The new file never starts on the old one's demuxer.
  wake_.wait(lock, [this] { return !inFile_; });
  filename_ = filename;
  hwnd1_ = hwnd1;
  hwnd2_ = hwnd2;
  seekTo_ = -1.0;
  position_ = 0;
  speed_ = 1.0;
  reAlignAmount_ = 0;
  leadMs_ = 0;
  onSound_ = false;
  playTick_ = NowMs();
  awaitingSound_ = autoplay;
  newFrameReady_ = false;
  state_ = autoplay ? psPlaying : psIdle;
  wake_.notify_all();
}

void TVideoRenderer::Stop() {
  Lock lock(lock_);
  state_ = psStopped;
  ++generation_;
  wake_.notify_all();
  DrawFrame(hwnd1_, false);
  DrawFrame(hwnd2_, false);
}

void TVideoRenderer::Pause() {
  Lock lock(lock_);
  if (state_ == psPlaying) state_ = psPaused;
}

void TVideoRenderer::ResumePlay() {
  Lock lock(lock_);
  if (state_ == psIdle || state_ == psStopped) {
    state_ = psPlaying;
    startTick_ = 0;
    position_ = 0;
    seekTo_ = 0.0;
    ++generation_;
    onSound_ = false;
    playTick_ = NowMs();
    awaitingSound_ = true;
  } else if (state_ == psPaused) {
    Debug("Resume from pause");
    state_ = psPlaying;
    startTick_ = NowMs();
    firstPts_ = position_.load();
  }
  wake_.notify_all();
}

void TVideoRenderer::SetHwnds(FFPlayerSink* hwnd1, FFPlayerSink* hwnd2) {
  Lock lock(lock_);
  hwnd1_ = hwnd1;
  hwnd2_ = hwnd2;
}

void TVideoRenderer::Seek(double seconds) {
  Lock lock(lock_);
  reAlignAmount_ = 0;
  seekTo_ = seconds;
  ++generation_;
  wake_.notify_all();
}

void TVideoRenderer::SetSpeed(double speed) {
  Lock lock(lock_);
  speed_ = std::clamp(speed, 0.25, 2.0);
  resetTiming_ = true;
}

void TVideoRenderer::SetQuality(int quality) {
  Lock lock(lock_);
  stretchQuality_ = std::clamp(quality, 0, 3);
}

void TVideoRenderer::SetResolution(int res) { internalRes_ = res; }

double TVideoRenderer::ReadPosition() {
  const double position = position_;
  const PositionRead read{position * 1000.0, HeardMs(), generation_, clock_, std::this_thread::get_id()};
  std::lock_guard lock(readLock_);
  auto own = std::find_if(lastReads_.begin(), lastReads_.end(), [&](const PositionRead& r) { return r.reader == read.reader; });
  if (own == lastReads_.end()) own = lastReads_.begin() + (nextRead_++ % lastReads_.size());
  *own = read;
  return position;
}

void TVideoRenderer::ReAlign(int ms) {
  Lock lock(lock_);
  const double heard = HeardMs();
  if (onSound_ && heard >= 0) {
    PositionRead read;
    {
      std::lock_guard readLock(readLock_);
      for (PositionRead& r : lastReads_)
        if (r.reader == std::this_thread::get_id()) read = std::exchange(r, {});
    }
    const bool measured = read.heardMs >= 0 && read.generation == generation_ && read.clock == clock_;
    // The host measured the picture's lead less the lead it wants on this same clock, from
    // the position it read: the lead becomes the one it wants, to the millisecond.
    leadMs_ = (measured ? read.positionMs - read.heardMs : position_ * 1000.0 - heard) - ms;
    reAlignAmount_ = 0;
  } else {
    reAlignAmount_ = ms;
  }
  wake_.notify_all();
}

void TVideoRenderer::SetClock(FFPlayerClock* clock) {
  Lock lock(lock_);
  clock_ = clock;
  leadMs_ = 0;
  onSound_ = false;
  wake_.notify_all();
}

double TVideoRenderer::HeardMs() const {
  FFPlayerClock* clock = clock_;
  return clock && clock->positionMs ? clock->positionMs(clock) : -1.0;
}

void TVideoRenderer::SetTexts(const QString& text1, const QString& text2, const QString& textOv, int top) {
  Lock lock(lock_);
  text1_ = text1;
  text2_ = text2;
  textOv_ = textOv;
  textTop_ = top;
}

void TVideoRenderer::SetFont(const QString& name, int size) {
  Lock lock(lock_);
  fontName_ = name;
  fontSize_ = size;
}

void TVideoRenderer::SetColors(uint32_t color1, uint32_t color2, uint32_t colorOv, uint32_t colorShadow) {
  Lock lock(lock_);
  color1_ = color1;
  color2_ = color2;
  colorOv_ = colorOv;
  colorShadow_ = colorShadow;
}

void TVideoRenderer::SetFrameSync(bool on) {
  // A skip decided in one mode never blocks drawing in the other.
  if (frameSync_ != on) frameSkip_ = false;
  frameSync_ = on;
}

bool TVideoRenderer::WaitMs(int64_t ms, const std::function<bool()>& done) {
  Lock lock(lock_);
  return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return terminate_ || done(); });
}

void TVideoRenderer::Execute() {
  while (!terminate_) {
    {
      Lock lock(lock_);
      if (state_ != psPlaying) {
        wake_.wait_for(lock, std::chrono::milliseconds(20), [this] { return terminate_ || state_ == psPlaying; });
        continue;
      }
      inFile_ = true;
    }
    if (OpenFile()) {
      DecodeLoop();
      CloseFile();
    } else {
      CloseFile();
    }
    Lock lock(lock_);
    // Looping plays the file again from its start; anything else, a stop too, ends in idle.
    if (loop_ && state_ == psPlaying && !terminate_)
      seekTo_ = -1.0;
    else
      state_ = psIdle;
    inFile_ = false;
    wake_.notify_all();
  }
}

bool TVideoRenderer::OpenFile() {
  const FFmpegTable& ff = FF();
  fmtCtx_ = nullptr;
  codecCtx_ = nullptr;
  swsCtx_ = nullptr;
  videoStream_ = -1;
  std::string filename;
  {
    Lock lock(lock_);
    filename = filename_;
  }
  fmtCtx_ = ff.avformat_alloc_context();
  if (!fmtCtx_) {
    Debug("FAIL avformat_alloc_context");
    return false;
  }
  // A file that FFmpeg's readers would walk through for long is left at once on a stop, a load
  // or the shutdown, as every other wait of this thread is.
  fmtCtx_->interrupt_callback.callback = [](void* renderer) {
    return static_cast<TVideoRenderer*>(renderer)->Interrupted() ? 1 : 0;
  };
  fmtCtx_->interrupt_callback.opaque = this;
  // A song's path is read as a local file, whatever it looks like: never a URL or a protocol.
  // A file that cannot be read so (a pipe, or one not there) is left to FFmpeg.
  input_ = std::make_unique<FileInput>(ff, filename, fmtCtx_->interrupt_callback);
  fmtCtx_->pb = input_->Context();
  const std::string url = "file:" + filename;
  const int r = ff.avformat_open_input(&fmtCtx_, url.c_str(), nullptr, nullptr);
  if (r < 0) {
    fmtCtx_ = nullptr;  // freed by avformat_open_input
    Debug("FAIL avformat_open_input ret=" + std::to_string(r));
    return false;
  }
  Debug("avformat_open_input OK");
  if (ff.avformat_find_stream_info(fmtCtx_, nullptr) < 0) {
    Debug("FAIL find_stream_info");
    return false;
  }
  Debug("find_stream_info OK");
  const AVCodec* decoder = nullptr;
  videoStream_ = ff.av_find_best_stream(fmtCtx_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (videoStream_ < 0) {
    Debug("FAIL nessuno stream video");
    return false;
  }
  Debug("stream video=" + std::to_string(videoStream_));
  const AVCodecParameters* par = fmtCtx_->streams[videoStream_]->codecpar;
  videoW_ = par->width;
  videoH_ = par->height;
  int windowW = 0, windowH = 0;
  const int res = internalRes_;
  if (FFPlayerSink* sink = hwnd1_; res == -1 && sink && sink->magic == FFPLAYER_SINK_MAGIC)
    sink->clientSize(sink, &windowW, &windowH);
  Debug(std::to_string(res == -1 ? windowW : res == 0 ? videoW_ : std::min(res, videoW_)));
  const QSize render = RenderSize(videoW_, videoH_, res, windowW, windowH);
  renderW_ = render.width();
  renderH_ = render.height();
  Debug("W=" + std::to_string(videoW_) + " H=" + std::to_string(videoH_));
  if (!decoder) decoder = ff.avcodec_find_decoder(par->codec_id);
  if (!decoder) {
    Debug("FAIL codec not found");
    return false;
  }
  codecCtx_ = ff.avcodec_alloc_context3(decoder);
  if (!codecCtx_ || ff.avcodec_parameters_to_context(codecCtx_, par) < 0) {
    Debug("FAIL avcodec_open2");
    return false;
  }
  // The fast settings: automatic threads, deblocking on key frames only, the simple IDCT.
  ff.av_opt_set_int(codecCtx_, "threads", 0, 0);
  ff.av_opt_set_int(codecCtx_, "skip_loop_filter", AVDISCARD_NONKEY, 0);
  ff.av_opt_set_int(codecCtx_, "idct", FF_IDCT_SIMPLE, 0);
  if (ff.avcodec_open2(codecCtx_, decoder, nullptr) < 0) {
    Debug("FAIL avcodec_open2");
    return false;
  }
  Debug("avcodec_open2 OK");
  if (!SizeWithinBounds(videoW_, videoH_) || !SizeWithinBounds(renderW_, renderH_)) {
    Debug("FAIL dimensioni video non valide");
    return false;
  }
  // libswscale aborts the whole process on a format it does not know: such a stream is refused.
  pixFmt_ = par->format;
  if (!ff.av_pix_fmt_desc_get(AVPixelFormat(pixFmt_))) {
    Debug("FAIL sws_getContext");
    return false;
  }
  duration_ = fmtCtx_->duration > 0 ? double(fmtCtx_->duration) / 1000000.0 : 0.0;
  Debug("Duration=" + General(duration_) + " sec");
  Debug("alloco frame...");
  frame_ = ff.av_frame_alloc();
  Debug("FFrame=" + Pointer(frame_));
  packet_ = ff.av_packet_alloc();
  Debug("FPacket=" + Pointer(packet_));
  if (!frame_ || !packet_) return false;
  {
    Lock lock(lock_);
    frontBuffer_ = std::make_unique<FrameBuffer>(renderW_, renderH_);
    frontPictures_ = {};
    Debug("DIBSection OK bits=" + Pointer(frontBuffer_->pixels.data()));
  }
  swsCtx_ = ff.sws_getContext(videoW_, videoH_, AVPixelFormat(pixFmt_), renderW_, renderH_, AV_PIX_FMT_BGR24,
                              SWS_POINT, nullptr, nullptr, nullptr);
  if (!swsCtx_) {
    Debug("FAIL sws_getContext");
    return false;
  }
  Debug("sws_getContext OK");
  const AVStream* stream = fmtCtx_->streams[videoStream_];
  const AVRational rate = stream->avg_frame_rate.num > 0 && stream->avg_frame_rate.den > 0 ? stream->avg_frame_rate
                                                                                          : stream->r_frame_rate;
  frameMs_ = rate.num > 0 && rate.den > 0 ? 1000.0 * rate.den / rate.num : 40.0;
  startTick_ = 0;
  firstPts_ = 0;
  Debug("OpenFile completato con successo");
  return true;
}

void TVideoRenderer::CloseFile() {
  const FFmpegTable& ff = FF();
  if (swsCtx_) ff.sws_freeContext(swsCtx_);
  swsCtx_ = nullptr;
  if (frame_) ff.av_frame_free(&frame_);
  if (packet_) ff.av_packet_free(&packet_);
  if (codecCtx_) ff.avcodec_free_context(&codecCtx_);
  if (fmtCtx_) ff.avformat_close_input(&fmtCtx_);
  input_.reset();
  Lock lock(lock_);
  frontBuffer_.reset();
  frontPictures_ = {};
  ahead_.clear();
  spare_.clear();
}

double TVideoRenderer::FrameTime(int64_t dts) const {
  const AVRational tb = fmtCtx_->streams[videoStream_]->time_base;
  int64_t ts = frame_->pts != AV_NOPTS_VALUE ? frame_->pts : dts;
  if (ts == AV_NOPTS_VALUE) return -1.0;
  return double(ts * tb.num) / tb.den;
}

void TVideoRenderer::DecodeLoop() {
  const FFmpegTable& ff = FF();
  const AVRational tb = fmtCtx_->streams[videoStream_]->time_base;
  Debug("timeBase=" + std::to_string(tb.num) + "/" + std::to_string(tb.den));
  bool seekWhilePaused = false;
  double seekTarget = -1.0;
  uint64_t generation = 0;
  // The frame just decoded goes to the presenting thread; the first one after a seek carries it.
  auto queue = [&](int64_t dts) {
    if (!QueueFrame({nullptr, FrameTime(dts), seekTarget, seekWhilePaused, generation, {}})) return false;
    seekTarget = -1.0;
    seekWhilePaused = false;
    return true;
  };
  while (!terminate_) {
    double seek = -1.0;
    TPlayerState state;
    {
      Lock lock(lock_);
      if (seekTo_ >= 0) {
        seek = seekTo_;
        seekTo_ = -1.0;
        ahead_.clear();
      }
      generation = generation_;
      state = state_;
      if (state == psStopped) return;
      if ((state == psIdle || state == psPaused) && seek < 0 && !seekWhilePaused) {
        wake_.wait_for(lock, std::chrono::milliseconds(20),
                       [this] { return terminate_ || seekTo_ >= 0 || state_ == psPlaying || state_ == psStopped; });
        continue;
      }
    }
    if (seek >= 0) {
      Debug("seek to");
      ff.av_seek_frame(fmtCtx_, -1, std::llround(seek * 1000000.0), AVSEEK_FLAG_ANY);
      ff.avcodec_flush_buffers(codecCtx_);
      startTick_ = 0;
      position_ = seek;
      seekTarget = seek;
      if (state == psIdle || state == psPaused) {
        seekWhilePaused = true;
        continue;
      }
    }
    const int rc = ff.av_read_frame(fmtCtx_, packet_);
    if (rc == AVERROR_EOF) {
      // The decoder's threads hold back as many frames as they are: they are shown as any other.
      ff.avcodec_send_packet(codecCtx_, nullptr);
      while (!Interrupted() && ff.avcodec_receive_frame(codecCtx_, frame_) >= 0) queue(AV_NOPTS_VALUE);
      if (WaitShown()) return;
      continue;
    }
    if (rc < 0) {
      WaitMs(5, [this] { return Interrupted(); });
      continue;
    }
    if (packet_->stream_index != videoStream_) {
      ff.av_packet_unref(packet_);
      continue;
    }
    {
      Lock lock(lock_);
      if (resetTiming_) {
        startTick_ = 0;
        firstPts_ = 0;
        resetTiming_ = false;
      }
    }
    const int64_t dts = packet_->dts;
    const int sent = ff.avcodec_send_packet(codecCtx_, packet_);
    ff.av_packet_unref(packet_);
    if (sent < 0) continue;
    while (ff.avcodec_receive_frame(codecCtx_, frame_) >= 0) {
      queue(dts);
      if (Interrupted()) return;
    }
  }
}

bool TVideoRenderer::QueueFrame(Decoded decoded) {
  // The scaler was made for the stream's format and size; a frame that changed them mid-stream
  // would be read past its planes.
  if (frame_->format != pixFmt_ || frame_->width != videoW_ || frame_->height != videoH_) return false;
  if (Passed(decoded)) return true;
  {
    Lock lock(lock_);
    if (!spare_.empty()) {
      decoded.buffer = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  if (!decoded.buffer) decoded.buffer = std::make_unique<FrameBuffer>(renderW_, renderH_);
  uint8_t* planes[1] = {decoded.buffer->pixels.data()};
  const int strides[1] = {decoded.buffer->stride};
  FF().sws_scale(swsCtx_, frame_->data, frame_->linesize, 0, videoH_, planes, strides);
  Lock lock(lock_);
  wake_.wait(lock, [&] { return terminate_ || Interrupted() || generation_ != decoded.generation || ahead_.size() < kAheadFrames; });
  if (terminate_ || Interrupted() || generation_ != decoded.generation) {
    Recycle(std::move(decoded.buffer));
    return false;
  }
  ahead_.push_back(std::move(decoded));
  wake_.notify_all();
  return true;
}

bool TVideoRenderer::Passed(const Decoded& decoded) {
  if (decoded.seekTarget >= 0 || decoded.whilePaused || decoded.t < 0) return false;
  double lead;
  int64_t playTick;
  {
    Lock lock(lock_);
    if (!onSound_) return false;
    lead = leadMs_;
    playTick = playTick_;
  }
  const double heard = HeardMs();
  return heard >= 0 && (decoded.t * 1000.0 + frameMs_ - heard - lead) / speed_ < double(kDueMs) && MayDrop(NowMs(), playTick);
}

bool TVideoRenderer::MayDrop(int64_t now, int64_t playTick) const {
  const int64_t last = lastShownTick_;
  return last < playTick ? now - playTick < kSoundStartMs : now - last < kMaxDroppingMs;
}

bool TVideoRenderer::WaitShown() {
  Lock lock(lock_);
  wake_.wait(lock, [this] { return Interrupted() || seekTo_ >= 0 || (ahead_.empty() && !presenting_); });
  return seekTo_ < 0;
}

void TVideoRenderer::Recycle(std::unique_ptr<FrameBuffer> buffer) {
  // A buffer of a file left, or of another size, goes with it.
  if (buffer && frontBuffer_ && buffer->width == frontBuffer_->width && buffer->height == frontBuffer_->height &&
      spare_.size() <= kAheadFrames)
    spare_.push_back(std::move(buffer));
}

void TVideoRenderer::Present() {
  // This thread sleeps until each frame is due and must then run at once, also with every
  // core busy: it does little else, and every one of its waits sleeps. Real-time scheduling
  // runs it as it wakes; without it the scheduler's shortest slices put it first.
  if (const auto r = tb::timers::MakeThreadRealtime(kPresentPriority); r.grant == tb::timers::RealtimeGrant::Denied) {
    Debug("presenting without real-time priority: " + r.reason);
    AskShortSlices(kWakingSliceUs);
  }
  Lock lock(lock_);
  while (!terminate_) {
    wake_.wait(lock, [this] {
      return terminate_ || (!ahead_.empty() && (state_ == psPlaying || ahead_.front().whilePaused));
    });
    if (terminate_) return;
    Decoded decoded = std::move(ahead_.front());
    ahead_.pop_front();
    presenting_ = true;
    shownGeneration_ = decoded.generation;
    wake_.notify_all();
    if (!Overtaken()) {
      lock.unlock();
      ShowFrame(decoded);
      lock.lock();
    }
    Recycle(std::move(decoded.buffer));
    presenting_ = false;
    wake_.notify_all();
  }
}

void TVideoRenderer::ShowFrame(Decoded& decoded) {
  const double t = decoded.t;
  {
    Lock lock(lock_);
    if (Overtaken()) return;
    if (t >= 0) position_ = t;
  }
  // A frame the sound has passed by the time of the next one is dropped before it is scaled:
  // a picture behind its sound catches up by as much sooner.
  if (const double heard = HeardMs(); heard >= 0 && DueOnSound(t, heard, false).dropped) return;
  // Scaled now, while the frame waits: once it is due it is only handed over.
  PreparePictures(decoded);
  if (decoded.seekTarget >= 0) {
    // The sound's clock holds a frame after the target by itself.
    seekDelay_ = decoded.seekTarget >= t || HeardMs() >= 0 ? 0 : int(std::llround((t - decoded.seekTarget) * 1000.0));
    startTick_ = NowMs();
    firstPts_ = t;
  }
  if (seekDelay_ > 0) {
    // A seek that landed before its first frame shows frames in slices until the delay is spent.
    const int slice = std::min(seekDelay_, 100);
    WaitMs(slice, [this] { return Interrupted() || Overtaken(); });
    seekDelay_ -= slice;
    postSeekSleep_ = true;
  } else {
    if (postSeekSleep_) {
      postSeekSleep_ = false;
      startTick_ = NowMs();
    }
    if (!WaitForFrameTime(position_)) return;
  }
  Lock lock(lock_);
  if (Overtaken() || Interrupted()) return;
  std::swap(frontBuffer_, decoded.buffer);
  std::swap(frontPictures_, decoded.pictures);
  newFrameReady_ = true;
  lastShownTick_ = NowMs();
  if (frameSync_ && reAlignAmount_ == 0) {
    if (AutoDrawHwnd1) DrawFrame(hwnd1_, Osd1);
    if (AutoDrawHwnd2) DrawFrame(hwnd2_, Osd2);
  }
}

void TVideoRenderer::WaitForDue(int64_t ms) {
  WaitMs(std::min(ms, kMaxFrameWaitMs), [this] { return Interrupted() || Overtaken(); });
}

bool TVideoRenderer::AwaitSound() {
  int64_t asked;
  {
    Lock lock(lock_);
    asked = playTick_;
    if (!clock_ || !awaitingSound_) return false;
  }
  // The first picture is the sound's first moment too: it shows at once.
  if (lastShownTick_ < asked) return false;
  while (NowMs() - asked < kSoundStartMs) {
    if (HeardMs() >= 0) return true;
    if (!WaitMs(kSoundPollMs, [this] { return Interrupted() || Overtaken(); })) return false;
  }
  Lock lock(lock_);
  awaitingSound_ = false;
  startTick_ = 0;
  return false;
}

bool TVideoRenderer::WaitForFrameTime(double t) {
  if (HeardMs() >= 0 || AwaitSound()) return WaitForSound(t);
  {
    Lock lock(lock_);
    // The sound is no longer heard: the own clock starts again at this frame.
    if (onSound_) startTick_ = 0;
    onSound_ = false;
  }
  const int64_t now = NowMs();
  if (startTick_ == 0) {
    // The clock starts at this frame; a pending realignment waits for the next one.
    startTick_ = now;
    firstPts_ = t;
    return true;
  }
  if (const int r = reAlignAmount_.exchange(0); r != 0) startTick_ += r;
  int64_t wait = std::llround((t - firstPts_) / speed_ * 1000.0) - (now - startTick_);
  if (frameSync_) frameSkip_ = wait < -50;
  if (wait >= kDueMs) WaitForDue(wait);
  return true;
}

TVideoRenderer::SoundDue TVideoRenderer::DueOnSound(double t, double heard, bool follow) {
  double lead, nextMs = -1.0;
  int64_t playTick;
  {
    Lock lock(lock_);
    if (follow) {
      // The picture keeps the lead last asked for on this clock (none at first), whenever
      // the sound starts to be heard.
      onSound_ = true;
      awaitingSound_ = false;
      if (const int r = reAlignAmount_.exchange(0); r != 0) leadMs_ -= r;
    }
    playTick = playTick_;
    lead = leadMs_;
    if (!ahead_.empty() && ahead_.front().generation == shownGeneration_) nextMs = ahead_.front().t * 1000.0;
  }
  // Wall ms until the frame of time ms is due.
  auto until = [&](double ms) { return std::llround((ms - heard - lead) / speed_); };
  // Once the frame after it is due, this one is dropped: for that frame when it is decoded
  // already, else unless the picture has stood still too long.
  const int64_t now = NowMs();
  const bool queued = nextMs > t * 1000.0;
  bool dropped = until(queued ? nextMs : t * 1000.0 + frameMs_) < kDueMs && (queued || MayDrop(now, playTick));
  if (lastShownTick_ < playTick && MayDrop(now, playTick) && until(t * 1000.0 + frameMs_ * kStartBehindFrames) < kDueMs)
    dropped = true;
  return {dropped, until(t * 1000.0)};
}

// Each frame is due when the sound heard reaches its time less the picture's lead, judged at
// the moment it will show: the clock is read again after every sleep.
bool TVideoRenderer::WaitForSound(double t) {
  frameSkip_ = false;
  const int64_t begin = NowMs();
  for (;;) {
    const double heard = HeardMs();
    if (heard < 0) return true;
    const SoundDue due = DueOnSound(t, heard, true);
    if (due.dropped) return false;
    const int64_t left = kMaxFrameWaitMs - (NowMs() - begin);
    if (due.waitMs < kDueMs || left <= 0 || Interrupted()) return true;
    {
      Lock lock(lock_);
      if (Overtaken()) return true;
    }
    WaitForDue(std::min({due.waitMs, left, kClockReadMs}));
  }
}

}  // namespace tffplayer
