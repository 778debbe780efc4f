#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/wav_file.h"

namespace tb::audio {

// Every source of the engine runs at this rate, in interleaved stereo floats.
constexpr int kEngineRate = 44100;
constexpr int kMaxBlockFrames = 4096;

// A sound source that the mixer pulls from the audio callback. Render adds `frames` stereo
// frames into out; it must not lock, allocate or do I/O.
class MixSource {
 public:
  virtual ~MixSource() = default;
  virtual void Render(float* out, int frames) noexcept = 0;
  // Offline rendering only, on the rendering thread (never the callback): returns once the
  // source can give `frames` frames without a gap (or never will).
  virtual void WaitReady(int /*frames*/) {}
};

// The driver kinds of the output: the standard desktop servers, JACK in place of ASIO and
// ALSA hardware devices for exclusive mode; Null is a clock that consumes buffers, File an
// offline render into a WAV file.
enum class OutputKind { Null, File, PulseAudio, Alsa, Jack, AlsaExclusive };

struct OutputDevice {
  std::string name;
  unsigned id = 0;  // the driver's own device id
  int channels = 0;
  bool isDefault = false;
};

// The output devices of a driver kind; empty when the driver or its server is absent.
std::vector<OutputDevice> ListOutputDevices(OutputKind kind);

// The one output stream of the program: a fixed set of source slots mixed by one callback
// into a device, the null clock or a file. Sources are attached and detached from any
// non-audio thread; the callback only reads atomics.
class AudioStream {
 public:
  static constexpr int kMaxSources = 32;
  // The server holds this many blocks of the asked latency: three blocks of slack before it
  // runs dry while the callback renders the next.
  static constexpr int kLatencyBlocks = 4;

  AudioStream();
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Opens the device (index into ListOutputDevices(kind)) asking its server for an output
  // latency of `latencyFrames`, in kLatencyBlocks callback blocks (JACK keeps its own
  // period); falls back to the null clock and returns false when that fails, with LastError
  // telling why.
  bool OpenDevice(OutputKind kind, int deviceIndex, int latencyFrames);
  // The null clock: consumes buffers of `bufferFrames` at the engine rate, or as fast as it
  // can when realTime is false.
  void OpenNull(int bufferFrames = 512, bool realTime = true);
  // Offline rendering: the stream stops its clock and renders only what RenderFrames asks,
  // on the caller's thread, into the WAV file.
  bool OpenFile(const std::string& path, bool floatSamples = false);
  // Renders `frames` frames into the open file; progress(done, total) after every block.
  bool RenderFrames(uint64_t frames, const std::function<void(uint64_t, uint64_t)>& progress = {});
  bool CloseFile();  // completes the file; the stream goes back to the null clock
  void Close();      // stops everything

  OutputKind Kind() const { return kind_.load(); }
  const std::string& LastError() const { return lastError_; }
  uint64_t FramesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }
  int BufferFrames() const { return bufferFrames_; }  // the callback's block
  // The latency asked of the server: block x blocks as the driver took them.
  int AskedLatencyFrames() const { return bufferFrames_ * blocks_; }
  // The output latency the open device's server reports, frames (PulseAudio: that of the block
  // written last); -1 on the null clock, into a file or when the server tells none. Not for the
  // audio callback.
  int ReportedLatencyFrames();

  bool AddSource(MixSource* source);
  // Returns once the callback no longer uses the source.
  void RemoveSource(MixSource* source);
  // Returns once a mix that runs at the time of the call has ended.
  void WaitForMixEnd();

  // Called (on the stream's watchdog thread) once when an open device fails while running;
  // the stream has already gone on with the null clock.
  void SetDeviceLostHandler(std::function<void(const std::string&)> handler);

  // The mixer: renders one block of every source into out (interleaved stereo). Used by
  // the backends; public for the offline paths that drive it themselves.
  void Mix(float* out, int frames) noexcept;

 private:
  struct Device;
  void StopBackend();
  void StartNullClock(bool realTime);
  // The mix; waitReady first waits until every source can give the block (offline only).
  void MixSources(float* out, int frames, bool waitReady) noexcept;
  bool StartWatching(OutputKind kind, std::unique_ptr<Device> device);
  void Watch();

  std::mutex control_;
  // Apart from control_: sources come and go while a device is being opened.
  std::mutex sourcesLock_;
  std::atomic<MixSource*> sources_[kMaxSources];
  std::atomic<uint64_t> inCallback_{0};  // odd while a mix runs
  std::atomic<OutputKind> kind_{OutputKind::Null};
  std::atomic<uint64_t> framesRendered_{0};
  int bufferFrames_ = 512;
  int blocks_ = 1;
  std::string lastError_;

  std::thread clock_;
  std::atomic<bool> clockStop_{false};
  std::vector<float> clockBuffer_;

  std::unique_ptr<Device> device_;
  std::thread watchdog_;
  std::atomic<bool> watchStop_{false};
  std::mutex handlerLock_;
  std::function<void(const std::string&)> lostHandler_;

  WavWriter file_;
  std::vector<float> fileBuffer_;
  bool fileRealTimeClock_ = true;
};

// The program's stream, shared by the audio control and the synth.
AudioStream& MainOutput();

}  // namespace tb::audio
