#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audioctl/sound_source.h"

namespace tb::audioctl {

// One pass over a deck's sound on a worker: the waveform (the peak of every 10 ms) and the
// tempo, by aubio's beat tracker. The results are read once `Done`.
struct WaveformResult {
  std::vector<float> peaks;  // 0..1, one per kPeakMs of the sound
  float bpm = 0;             // 0 when no steady beat was found
};

class WaveformAnalysis {
 public:
  static constexpr int kPeakMs = 10;
  // Called on the worker: progress in percent (0..100, the last one 100), then done.
  using Progress = std::function<void(int percent)>;
  using Done = std::function<void(const WaveformResult&)>;

  WaveformAnalysis() = default;
  ~WaveformAnalysis() { Cancel(); }
  WaveformAnalysis(const WaveformAnalysis&) = delete;
  WaveformAnalysis& operator=(const WaveformAnalysis&) = delete;

  // Starts on a file or a sound in memory; an analysis still running is given up first.
  void Start(const std::string& path, Progress progress, Done done);
  void Start(SharedSound sound, Progress progress, Done done);
  void Cancel();
  bool Running() const { return running_.load(); }

  // The analysis on the calling thread, for the worker and the benchmark; false when the
  // file could not be read or cancelled became true.
  static bool Analyse(SoundSource& source, int64_t lengthMs, const std::atomic<bool>& cancelled,
                      const Progress& progress, WaveformResult* result);

 private:
  void Launch(std::function<bool(WaveformResult*)> work, Progress progress, Done done);
  std::thread worker_;
  std::atomic<bool> cancel_{false}, running_{false};
  Progress progress_;
};

}  // namespace tb::audioctl
