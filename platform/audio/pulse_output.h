#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace tb::audio {

struct PulseLibrary;

// A playback stream on the PulseAudio server, filled from the server's own requests on the
// client's event thread: the server asks, the stream renders and writes in one step. The
// blocking simple API RtAudio goes through adds a second thread to every block, and at a few
// milliseconds of buffer that hand-over alone runs the stream dry.
class PulseOutput {
 public:
  // Renders `frames` interleaved stereo float frames; called on the event thread.
  using Render = std::function<void(float* out, int frames)>;

  PulseOutput() = default;
  ~PulseOutput();
  PulseOutput(const PulseOutput&) = delete;
  PulseOutput& operator=(const PulseOutput&) = delete;

  // Connects to the default sink asking for `latencyFrames` of buffer, requested in blocks of
  // `blockFrames`; the event thread asks for real-time scheduling at `priority`. Empty on
  // success, else why it failed (nothing is left open then).
  std::string Open(const std::string& appName, const std::string& streamName, int rate, int latencyFrames,
                   int blockFrames, int priority, Render render);
  void Close();
  // False once the server went away or the stream failed.
  bool Running() const { return running_.load(); }
  // The sink the open stream plays on.
  const std::string& SinkName() const { return sink_; }
  // How long after its write the block written last is played by the sink, as the server's
  // timing has it then, microseconds; -1 before the server has timed the stream.
  int64_t LatencyUs() const { return latencyUs_.load(std::memory_order_relaxed); }

 private:
  static void OnContextState(pa_context* c, void* self);
  static void OnStreamState(pa_stream* s, void* self);
  static void OnWrite(pa_stream* s, size_t bytes, void* self);
  std::string Fail(const std::string& what);

  const PulseLibrary* pa_ = nullptr;  // bound at the first Open
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  Render render_;
  int priority_ = 0;
  bool priorityAsked_ = false;  // event thread only
  std::atomic<bool> running_{false};
  std::atomic<int64_t> latencyUs_{-1};
  std::string sink_;
};

}  // namespace tb::audio
