/*
 * Plays a render callback's stereo float sound through a PulseAudio stream driven by a threaded
 * event loop. Open connects the context, then the stream, sleeping on the loop until the state
 * callbacks signal a change. From then on OnWrite, on the event thread, renders whatever the
 * server asks for. A bad context or stream state clears running_, which ends Open's waits with an
 * error. Close stops the thread first and then takes everything down.
 */
#include "platform/audio/pulse_output.h"

#include <algorithm>

#include "platform/audio/pulse_library.h"
#include "platform/timers/realtime_priority.h"

namespace tb::audio {
namespace {

constexpr int kBytesPerFrame = 2 * sizeof(float);
// The most frames rendered in one call, however much the server asks at once.
constexpr int kMaxRenderFrames = 4096;

}  // namespace

PulseOutput::~PulseOutput() { Close(); }

// Runs on the event thread with the loop's lock held, so a change cannot slip in between Open's
// state check and its wait.
void PulseOutput::OnContextState(pa_context* c, void* self) {
  auto* out = static_cast<PulseOutput*>(self);
  if (!PA_CONTEXT_IS_GOOD(out->pa_->pa_context_get_state(c))) out->running_.store(false);
  out->pa_->pa_threaded_mainloop_signal(out->loop_, 0);
}

void PulseOutput::OnStreamState(pa_stream* s, void* self) {
  auto* out = static_cast<PulseOutput*>(self);
  if (!PA_STREAM_IS_GOOD(out->pa_->pa_stream_get_state(s))) out->running_.store(false);
  out->pa_->pa_threaded_mainloop_signal(out->loop_, 0);
}

void PulseOutput::OnWrite(pa_stream* s, size_t bytes, void* self) {
  auto* out = static_cast<PulseOutput*>(self);
  const PulseLibrary& pa = *out->pa_;
  // Asked here because the priority belongs to the thread that renders, which is the loop's own.
  if (!out->priorityAsked_) {
    out->priorityAsked_ = true;
    timers::MakeThreadRealtime(out->priority_);
  }
  // The latency of the block about to be rendered: a block is marked as it is rendered, and
  // heard this long after. A reading of the server's queue at another moment would be off by
  // as much as the server asks at once.
  pa_usec_t latency = 0;
  int negative = 0;
  // When no timing is known yet the call fails and the previous value stays; a negative latency
  // counts as 0.
  if (pa.pa_stream_get_latency(s, &latency, &negative) == 0)
    out->latencyUs_.store(negative ? 0 : int64_t(latency), std::memory_order_relaxed);
  // The server may hand out a smaller buffer than requested, so the loop goes on until less than a
  // whole frame is left.
  while (bytes >= size_t(kBytesPerFrame)) {
    void* data = nullptr;
    size_t size = bytes;
    if (pa.pa_stream_begin_write(s, &data, &size) < 0 || !data) return;
    const int frames = int(std::min(size, bytes) / kBytesPerFrame);
    if (frames == 0) {
      // A begun write has to be either written or cancelled.
      pa.pa_stream_cancel_write(s);
      return;
    }
    auto* f = static_cast<float*>(data);
    // 10000 frames are rendered as 4096, 4096 and 1808.
    for (int done = 0; done < frames;) {
      const int block = std::min(frames - done, kMaxRenderFrames);
      out->render_(f + done * 2, block);
      done += block;
    }
    if (pa.pa_stream_write(s, data, size_t(frames) * kBytesPerFrame, nullptr, 0, PA_SEEK_RELATIVE) < 0) return;
    bytes -= size_t(frames) * kBytesPerFrame;
  }
}

// Needs the loop's lock held. The error text is read first, since Close drops the context, and the
// lock is released because stopping the loop while holding it would deadlock.
std::string PulseOutput::Fail(const std::string& what) {
  const std::string why = what + ": " + pa_->pa_strerror(context_ ? pa_->pa_context_errno(context_) : PA_ERR_UNKNOWN);
  if (loop_) pa_->pa_threaded_mainloop_unlock(loop_);
  Close();
  return why;
}

std::string PulseOutput::Open(const std::string& appName, const std::string& streamName, int rate,
                              int latencyFrames, int blockFrames, int priority, Render render) {
  Close();
  render_ = std::move(render);
  priority_ = priority;
  priorityAsked_ = false;
  pa_ = BoundPulse();
  if (!pa_) return "PulseAudio: libpulse.so.0 cannot be loaded";
  loop_ = pa_->pa_threaded_mainloop_new();
  if (!loop_) return "PulseAudio: no event loop";
  context_ = pa_->pa_context_new(pa_->pa_threaded_mainloop_get_api(loop_), appName.c_str());
  if (!context_) {
    Close();
    return "PulseAudio: no context";
  }
  pa_->pa_context_set_state_callback(context_, &OnContextState, this);
  // Held from before the thread starts until Open returns; the waits release it while they sleep.
  pa_->pa_threaded_mainloop_lock(loop_);
  running_.store(true);
  latencyUs_.store(-1);
  if (pa_->pa_threaded_mainloop_start(loop_) < 0) return Fail("PulseAudio: the event thread does not start");
  if (pa_->pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
    return Fail("PulseAudio: no server");
  while (pa_->pa_context_get_state(context_) != PA_CONTEXT_READY) {
    if (!running_.load()) return Fail("PulseAudio: no server");
    pa_->pa_threaded_mainloop_wait(loop_);
  }
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, uint32_t(rate), 2};
  stream_ = pa_->pa_stream_new(context_, streamName.c_str(), &spec, nullptr);
  if (!stream_) return Fail("PulseAudio: no stream");
  pa_->pa_stream_set_state_callback(stream_, &OnStreamState, this);
  pa_->pa_stream_set_write_callback(stream_, &OnWrite, this);
  pa_buffer_attr attr{};
  attr.maxlength = uint32_t(-1);
  // In bytes: 441 frames at 8 bytes each give 3528.
  attr.tlength = uint32_t(latencyFrames * kBytesPerFrame);
  attr.prebuf = uint32_t(-1);
  attr.minreq = uint32_t(blockFrames * kBytesPerFrame);
  attr.fragsize = uint32_t(-1);
  // The asked latency is the whole way to the sink: the server sizes the sink's share of it.
  const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
                                       PA_STREAM_AUTO_TIMING_UPDATE);
  if (pa_->pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0)
    return Fail("PulseAudio: the stream does not connect");
  while (pa_->pa_stream_get_state(stream_) != PA_STREAM_READY) {
    if (!running_.load()) return Fail("PulseAudio: the stream does not connect");
    pa_->pa_threaded_mainloop_wait(loop_);
  }
  if (const char* sink = pa_->pa_stream_get_device_name(stream_)) sink_ = sink;
  pa_->pa_threaded_mainloop_unlock(loop_);
  return {};
}

// Works from a half-finished Open too, as each part is checked. It must not run on the event
// thread or with the lock held, because the stop waits for that thread to end.
void PulseOutput::Close() {
  if (loop_) pa_->pa_threaded_mainloop_stop(loop_);
  if (stream_) {
    // The callbacks are detached first, as disconnecting changes the state and would call back
    // into this object.
    pa_->pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_->pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_->pa_stream_disconnect(stream_);
    pa_->pa_stream_unref(stream_);
    stream_ = nullptr;
  }
  if (context_) {
    pa_->pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_->pa_context_disconnect(context_);
    pa_->pa_context_unref(context_);
    context_ = nullptr;
  }
  // Freed last: the stream and the context use this loop until they are released.
  if (loop_) {
    pa_->pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
  }
  running_.store(false);
  sink_.clear();
}

}  // namespace tb::audio
