// The synth benchmarks' sound server and ear: an audio thread that pulls 256-frame blocks
// from a renderer on its own schedule, as PulseAudio's and JACK's threads do, and the onsets
// found in what it rendered.
#pragma once
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "bench/busy_cores.h"
#include "platform/audio/audio_stream.h"
#include "platform/synth/fluid_renderer.h"
#include "platform/timers/realtime_priority.h"

namespace tb::bench {

constexpr int kPullRate = audio::kEngineRate;
// A timed note starts at the synth's 64-frame block nearest its moment: within half a block.
constexpr double kSynthPlacementMs = 32.0 * 1000 / kPullRate;

class BlockPuller {
 public:
  static constexpr int kBlock = 256;
  static constexpr double kBlockMs = 1000.0 * kBlock / kPullRate;

  // Pulls for at most `seconds`.
  BlockPuller(synth::FluidRenderer& renderer, int seconds)
      : sound_(size_t(seconds) * kPullRate * 2), blockNs_(sound_.size() / (2 * kBlock) + 1) {
    thread_ = std::thread([this, &renderer] { Run(renderer); });
  }
  ~BlockPuller() { Stop(); }
  BlockPuller(const BlockPuller&) = delete;
  BlockPuller& operator=(const BlockPuller&) = delete;

  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // After Stop: the stereo frames rendered.
  size_t Frames() const { return rendered_.load() / 2; }
  const std::vector<float>& Sound() const { return sound_; }
  // The monotonic moment (ms) the block holding a frame was rendered, plus the frame's place
  // in the block: the moment the frame would be heard with no device buffer.
  double FrameMonotonicMs(double frameMs) const {
    const auto block = std::min(blockNs_.size() - 1, static_cast<size_t>(frameMs / kBlockMs));
    return blockNs_[block] / 1e6 + (frameMs - double(block) * kBlockMs);
  }
  // The monotonic moment (ms) the first block was rendered: the stream's time 0.
  double StartMonotonicMs() const { return blockNs_[0] / 1e6; }
  // The latest the thread woke for a block after its moment (ms): a sound server's thread
  // woken that late sounds every note of that block as much later.
  double LatestWakeMs() const { return latestWakeNs_.load() / 1e6; }

 private:
  void Run(synth::FluidRenderer& renderer) {
    // Real-time where it may be, as a sound server's thread is.
    timers::MakeThreadRealtime(30);
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    size_t at = 0, block = 0;
    while (!stop_.load() && at + kBlock * 2 <= sound_.size()) {
      blockNs_[block++] = synth::MonotonicNs();
      renderer.Render(&sound_[at], kBlock);
      at += kBlock * 2;
      rendered_ = at;
      next.tv_nsec += 1000000000LL * kBlock / kPullRate;
      while (next.tv_nsec >= 1000000000) {
        next.tv_nsec -= 1000000000;
        ++next.tv_sec;
      }
      clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
      const int64_t lateNs = synth::MonotonicNs() - (int64_t(next.tv_sec) * 1000000000 + next.tv_nsec);
      if (lateNs > latestWakeNs_.load()) latestWakeNs_ = lateNs;
    }
  }

  std::vector<float> sound_;
  std::vector<int64_t> blockNs_;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> rendered_{0};
  std::atomic<int64_t> latestWakeNs_{0};
  std::thread thread_;
};

// A note's onset heard as a device plays the stream, less the sound's attack: each block at
// its place on the sound thread's schedule (the stream's start, startMs, plus the frames
// before it), whenever the thread rendered it, so that the thread's own oversleeping, which a
// device's buffer takes up, is not the note's. Woken late, the thread renders the blocks it
// owes back to back: a note that came after the block that took it was due would, with the
// thread on time, have sounded in the first block due after it, as much later.
inline double OnsetOnScheduleMs(double startMs, double onsetMs, double attackMs, double noteMs) {
  constexpr double kBlockMs = BlockPuller::kBlockMs;
  const double due = startMs + std::floor(onsetMs / kBlockMs) * kBlockMs;
  const double heard = startMs + onsetMs - attackMs;
  return due < noteMs ? heard + std::ceil((noteMs - due) / kBlockMs) * kBlockMs : heard;
}

// Where the sound rises past 5 % of its peak after 40 ms below it, in ms into the stream.
// Silence comes before the stream, so a note in its first 40 ms has its onset as well.
inline std::vector<double> FindOnsetsMs(const std::vector<float>& sound, size_t frames) {
  float peak = 0;
  for (size_t i = 0; i < frames * 2; ++i) peak = std::max(peak, std::fabs(sound[i]));
  const float threshold = peak * 0.05f;
  const size_t quietFrames = size_t(kPullRate) * 40 / 1000;
  std::vector<double> onsetsMs;
  size_t quiet = quietFrames + 1;
  for (size_t i = 0; i < frames; ++i) {
    const float v = std::max(std::fabs(sound[2 * i]), std::fabs(sound[2 * i + 1]));
    if (v > threshold) {
      if (quiet > quietFrames) onsetsMs.push_back(i * 1000.0 / kPullRate);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return onsetsMs;
}

// From a note's start in the synth to its onset in the sound: the sound's own attack, no part
// of any latency. The note is rendered alone, before a stream starts, and left to die away.
inline double AttackMs(synth::FluidRenderer& renderer, uint8_t status, uint8_t key) {
  constexpr size_t kBlockSamples = 2 * BlockPuller::kBlock;
  std::vector<float> sound(size_t(kPullRate) / 2 * 2);  // half a second
  const uint8_t on[3] = {status, key, 100}, off[3] = {uint8_t(status - 0x10), key, 0};
  renderer.SendMidi(on, 3);
  for (size_t at = 0; at + kBlockSamples <= sound.size(); at += kBlockSamples) {
    if (at == 8 * kBlockSamples) renderer.SendMidi(off, 3);
    renderer.Render(&sound[at], BlockPuller::kBlock);
  }
  const std::vector<double> onsetsMs = FindOnsetsMs(sound, sound.size() / 2);
  return onsetsMs.empty() ? 0 : onsetsMs.front();
}

// Each moment against the onset nearest to it, so that a note a stall merged into another or
// lost costs its own lateness, not a shift of every pairing after it. An onset further than
// withinMs from a moment is not its own.
struct OnsetMatch {
  std::vector<double> offsetMs;  // onset - moment, of the moments matched
  std::vector<size_t> moment;    // which moment each offset is of
};
inline OnsetMatch MatchOnsets(const std::vector<double>& momentsMs, const std::vector<double>& onsetsMs, double withinMs) {
  OnsetMatch m;
  for (size_t i = 0; i < momentsMs.size(); ++i) {
    const double t = momentsMs[i];
    const auto after = std::lower_bound(onsetsMs.begin(), onsetsMs.end(), t);
    double best = 1e300;
    if (after != onsetsMs.end()) best = *after - t;
    if (after != onsetsMs.begin() && std::fabs(*(after - 1) - t) < std::fabs(best)) best = *(after - 1) - t;
    if (std::fabs(best) > withinMs) continue;
    m.offsetMs.push_back(best);
    m.moment.push_back(i);
  }
  return m;
}

// The start, the buffer and the sound's own attack are one constant: what varies around it
// is the timing.
inline std::vector<double> DeviationsFromMedian(const std::vector<double>& offsets) {
  const double median = Percentile(offsets, 0.5);
  std::vector<double> deviation;
  for (double o : offsets) deviation.push_back(std::fabs(o - median));
  return deviation;
}

// Each note's onset against its moment plus that constant, where the synth starts a note at
// the block start nearest to it: the constant is the middle of those that put the most onsets
// in the very block their moment falls to. Notes placed exactly then read within half a block
// whichever blocks they fell among (the median of their offsets leans to where most fell),
// and only their timing adds to that.
inline std::vector<double> DeviationsFromPlacement(const std::vector<double>& momentsMs, const OnsetMatch& m) {
  if (m.offsetMs.empty()) return {};
  constexpr double kBlockMs = 2 * kSynthPlacementMs;
  constexpr int kBlockFrames = 64;
  std::vector<double> onsetMs;
  int phases[kBlockFrames] = {};
  for (size_t i = 0; i < m.offsetMs.size(); ++i) {
    onsetMs.push_back(momentsMs[m.moment[i]] + m.offsetMs[i]);
    ++phases[std::lround(onsetMs.back() * kPullRate / 1000) % kBlockFrames];
  }
  // Where among the synth's blocks the onsets lie: a block start and the sound's attack.
  const double phaseMs = double(std::max_element(phases, phases + kBlockFrames) - phases) * 1000 / kPullRate;
  auto misses = [&](double constantMs) {
    size_t n = 0;
    for (size_t i = 0; i < onsetMs.size(); ++i) {
      const double moment = momentsMs[m.moment[i]] + constantMs - phaseMs;
      if (std::fabs(onsetMs[i] - phaseMs - std::round(moment / kBlockMs) * kBlockMs) > kBlockMs / 2) ++n;
    }
    return n;
  };
  constexpr double kStepMs = 0.005;
  const double median = Percentile(m.offsetMs, 0.5);
  size_t fewest = onsetMs.size() + 1;
  double from = median, to = median;
  bool inRun = false;
  for (double c = median - kBlockMs; c <= median + kBlockMs; c += kStepMs) {
    const size_t n = misses(c);
    if (n < fewest) {
      fewest = n;
      from = to = c;
      inRun = true;
    } else if (n == fewest && inRun) {
      to = c;
    } else {
      inRun = false;
    }
  }
  const double constantMs = (from + to) / 2;
  std::vector<double> deviation;
  for (size_t i = 0; i < onsetMs.size(); ++i) deviation.push_back(std::fabs(onsetMs[i] - momentsMs[m.moment[i]] - constantMs));
  return deviation;
}

}  // namespace tb::bench
