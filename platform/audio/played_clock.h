#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace tb::audio {

// Where one source's sound is heard now. The audio callback marks each block it renders; any
// thread reads the position between the marks, moved on by the time since the last one.
class PlayedClock {
 public:
  using Clock = std::chrono::steady_clock;

  // Audio callback: the block rendered now starts at sourceMs, each of its frames moves the
  // position by msPerFrame. No lock, no allocation.
  void Mark(double sourceMs, double msPerFrame, int frames, int rate) noexcept {
    Write(sourceMs, msPerFrame * rate / 1000.0, double(frames) * 1000.0 / rate);
  }
  // Audio callback: nothing of the source sounds in this block.
  void Silent() noexcept {
    if (blockMs_.load(std::memory_order_relaxed) >= 0) Write(0, 0, -1);
  }

  // The source position heard now, latencyMs after its render; -1 while nothing sounds.
  double HeardMs(double latencyMs, Clock::time_point now = Clock::now()) const noexcept {
    double sourceMs, slope, blockMs;
    int64_t atNs;
    for (;;) {
      const uint32_t before = seq_.load(std::memory_order_acquire);
      sourceMs = sourceMs_.load(std::memory_order_relaxed);
      slope = slope_.load(std::memory_order_relaxed);
      blockMs = blockMs_.load(std::memory_order_relaxed);
      atNs = atNs_.load(std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_acquire);
      if (!(before & 1) && seq_.load(std::memory_order_relaxed) == before) break;
    }
    if (blockMs < 0) return -1;
    // What was rendered before this block sounded at the same pace; what follows it is not
    // rendered yet, so the position waits at its end.
    const double sinceMs = double(Ns(now) - atNs) / 1e6 - latencyMs;
    return sourceMs + slope * std::min(sinceMs, blockMs);
  }

 private:
  static int64_t Ns(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
  }
  void Write(double sourceMs, double slope, double blockMs) noexcept {
    const uint32_t s = seq_.load(std::memory_order_relaxed);
    seq_.store(s + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    sourceMs_.store(sourceMs, std::memory_order_relaxed);
    slope_.store(slope, std::memory_order_relaxed);
    blockMs_.store(blockMs, std::memory_order_relaxed);
    atNs_.store(Ns(Clock::now()), std::memory_order_relaxed);
    seq_.store(s + 2, std::memory_order_release);
  }

  std::atomic<uint32_t> seq_{0};
  std::atomic<double> sourceMs_{0}, slope_{0}, blockMs_{-1};  // slope: source ms a wall ms
  std::atomic<int64_t> atNs_{0};
};

}  // namespace tb::audio
