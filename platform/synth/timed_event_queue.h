#pragma once
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/audio/spsc_ring.h"
#include "platform/timers/realtime_priority.h"

namespace tb::synth {

// Items for the audio callback, each with the moment it is due on the monotonic clock, to
// be applied at its own frame inside the block: an item due at t plays at t plus one block,
// the buffer the stream holds anyway, plus the hand-over allowance, so when the producer
// woke no longer moves it. A producer posts an item at its moment or a little after (the
// clock thread wakes at it): without an allowance every item that comes after the callback
// of its block began would sound late, however small its delay.
//
// Threads: any number of producers (they take a short priority-inheriting mutex among
// themselves); one consumer, the audio callback, which never waits. Items keep the order they
// were posted in: one that falls due later holds back those behind it.
template <class T>
class TimedEventQueue {
 public:
  // handOverNs: how late after its moment an item may still be posted and play at its own
  // frame; it is added to every item's delay.
  explicit TimedEventQueue(size_t capacity, int64_t handOverNs = 0)
      : ring_(capacity), handOverNs_(static_cast<double>(std::max<int64_t>(0, handOverNs))) {
    timers::InheritPriority(producers_);  // the real-time clock thread is one of them
  }

  // dueNs 0: as soon as the callback runs. False when the queue is full.
  bool Post(const T& item, int64_t dueNs) {
    std::lock_guard lock(producers_);
    const Entry e{item, dueNs, generation_.load(std::memory_order_acquire)};
    return ring_.Write(&e, 1) == 1;
  }

  // The timed items posted so far that have not been taken are dropped (a seek, a stop);
  // items without a time still come.
  void DropPending() { generation_.fetch_add(1, std::memory_order_acq_rel); }

  // Consumer side. A block of `frames` frames at `rate` begins; nowNs is the moment the
  // callback runs. The block's place on the clock follows the frames counted since the
  // stream started, so a callback woken late or early does not move the items (the device's
  // buffers cover it, and the stream catches up); a gap of more than four blocks (an
  // underrun, the first block) starts the count afresh, and a drift between the clocks is
  // followed slowly.
  void BeginBlock(int64_t nowNs, int frames, int rate) {
    const double blockNs = frames * 1e9 / rate;
    if (rate != rate_) started_ = false;
    double expected = anchorNs_ + counted_ * 1e9 / rate;
    if (!started_ || std::abs(nowNs - expected) > 4 * blockNs) {
      anchorNs_ = static_cast<double>(nowNs);
      counted_ = 0;
      expected = anchorNs_;
      started_ = true;
    } else {
      const double pull = (nowNs - expected) / 64;
      anchorNs_ += pull;
      expected += pull;
    }
    rate_ = rate;
    frames_ = frames;
    startNs_ = expected;
    latencyNs_ = blockNs + handOverNs_;
    minFrame_ = 0;
    counted_ += frames;
  }

  // The next item due inside the block and its frame (0 to frames - 1; late items and items
  // without a time come at the frame reached so far). False when the queue is empty or its
  // next item falls due in a later block.
  bool Next(T* item, int* frame) {
    Entry e;
    while (ring_.Peek(&e)) {
      if (e.dueNs != 0 && e.generation != generation_.load(std::memory_order_acquire)) {
        ring_.Read(&e, 1);  // dropped
        continue;
      }
      int at = minFrame_;
      if (e.dueNs != 0) {
        const double f = (e.dueNs + latencyNs_ - startNs_) * rate_ / 1e9;
        if (f >= frames_ - 0.5) return false;
        if (f < -0.5) late_.fetch_add(1, std::memory_order_relaxed);
        at = std::max(minFrame_, static_cast<int>(std::lround(f)));
      }
      ring_.Read(&e, 1);
      minFrame_ = at;
      *item = e.item;
      *frame = at;
      return true;
    }
    return false;
  }

  // Timed items that came after the block that should have played them had begun: posted
  // later than one block ahead of the moment they sound, or more than the hand-over
  // allowance after their own moment.
  uint64_t LateItems() const { return late_.load(std::memory_order_relaxed); }

  // Consumer side, or while no callback runs: forgets everything.
  void Clear() {
    Entry e;
    while (ring_.Read(&e, 1)) {
    }
    started_ = false;
  }

 private:
  struct Entry {
    T item{};
    int64_t dueNs = 0;
    uint32_t generation = 0;
  };

  std::mutex producers_;
  audio::SpscRing<Entry> ring_;
  std::atomic<uint32_t> generation_{0};
  std::atomic<uint64_t> late_{0};
  const double handOverNs_;

  // the callback's own
  bool started_ = false;
  double anchorNs_ = 0;
  int64_t counted_ = 0;
  int rate_ = 0, frames_ = 0, minFrame_ = 0;
  double startNs_ = 0, latencyNs_ = 0;
};

}  // namespace tb::synth
