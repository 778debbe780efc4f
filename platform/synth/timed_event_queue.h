#pragma once
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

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
// themselves); one consumer, the audio callback, which never waits. Timed items come in the
// order they fall due, those due at the same moment in the order they were posted: producers
// post a clock period ahead on grids of their own, so an item that falls due later may well be
// posted before one due sooner, and must not hold it back. An untimed item comes right after
// the timed ones posted before it (a note-off never overtakes its note), at once when none
// waits.
template <class T>
class TimedEventQueue {
 public:
  // handOverNs: how late after its moment an item may still be posted and play at its own
  // frame; it is added to every item's delay.
  explicit TimedEventQueue(size_t capacity, int64_t handOverNs = 0)
      : ring_(capacity), handOverNs_(static_cast<double>(std::max<int64_t>(0, handOverNs))) {
    timers::InheritPriority(producers_);  // the real-time clock thread is one of them
    waiting_.reserve(capacity);           // the callback never allocates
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
  // stream started, not the callback's wake-up: a callback woken late, and the blocks that
  // then catch up back to back, move no item (the device's buffers cover it). A callback is
  // never woken early, so the count is held to the earliest of them: one earlier than the
  // count says moves it at once, and only callbacks later throughout a settling span move it
  // later (a drift between the clocks, a stream that fell behind). A gap longer than that
  // span (a pause, the first block) starts the count afresh.
  void BeginBlock(int64_t nowNs, int frames, int rate) {
    const double blockNs = frames * 1e9 / rate;
    if (rate != rate_) started_ = false;
    double expected = anchorNs_ + counted_ * 1e9 / rate;
    const double lateNs = nowNs - expected;
    if (!started_ || lateNs > kSettleNs) {
      anchorNs_ = static_cast<double>(nowNs);
      counted_ = 0;
      expected = anchorNs_;
      started_ = true;
      StartSettling();
    } else if (lateNs < 0) {
      anchorNs_ += lateNs;
      expected += lateNs;
      StartSettling();
    } else {
      leastLateNs_ = std::min(leastLateNs_, lateNs);
      settledNs_ += blockNs;
      if (settledNs_ >= kSettleNs) {
        anchorNs_ += leastLateNs_;
        expected += leastLateNs_;
        StartSettling();
      }
    }
    rate_ = rate;
    frames_ = frames;
    startNs_ = expected;
    latencyNs_ = blockNs + handOverNs_;
    minFrame_ = 0;
    counted_ += frames;
  }

  // The next item due inside the block and its frame (0 to frames - 1; late items and items
  // without a time come at the frame reached so far). False when nothing waits that falls
  // due inside the block.
  bool Next(T* item, int* frame) {
    TakePosted();
    while (!waiting_.empty()) {
      const Waiting& w = waiting_.front();
      if (w.entry.dueNs != 0 && w.entry.generation != generation_.load(std::memory_order_acquire)) {
        PopWaiting();  // dropped
        continue;
      }
      int at = minFrame_;
      if (w.keyNs != kAtOnce) {
        const double f = (w.keyNs + latencyNs_ - startNs_) * rate_ / 1e9;
        if (f >= frames_ - 0.5) return false;
        if (w.entry.dueNs != 0) {
          if (f < -0.5) late_.fetch_add(1, std::memory_order_relaxed);
          at = std::max(minFrame_, static_cast<int>(std::lround(f)));
        }
      }
      minFrame_ = at;
      *item = w.entry.item;
      *frame = at;
      PopWaiting();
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
    waiting_.clear();
    latestDueNs_ = lastUntimedNs_ = kAtOnce;
    started_ = false;
  }

 private:
  struct Entry {
    T item{};
    int64_t dueNs = 0;
    uint32_t generation = 0;
  };

  // The posted items the callback has taken from the ring, a heap on (due, order posted).
  static constexpr int64_t kAtOnce = std::numeric_limits<int64_t>::min();
  struct Waiting {
    Entry entry;
    int64_t keyNs = kAtOnce;  // its due moment; an untimed one's, that of the timed ones before it
    uint64_t order = 0;
    bool operator>(const Waiting& o) const { return keyNs != o.keyNs ? keyNs > o.keyNs : order > o.order; }
  };
  void TakePosted() {
    Waiting w;
    while (waiting_.size() < waiting_.capacity() && ring_.Read(&w.entry, 1)) {
      // A drop forgets what the untimed items after it would wait for.
      const uint32_t generation = generation_.load(std::memory_order_acquire);
      if (generation != latestGeneration_) {
        latestDueNs_ = kAtOnce;
        latestGeneration_ = generation;
      }
      if (w.entry.dueNs == 0) {
        w.keyNs = lastUntimedNs_ = std::max(latestDueNs_, lastUntimedNs_);  // untimed ones keep their order
      } else {
        w.keyNs = w.entry.dueNs;
        if (w.entry.generation == generation) latestDueNs_ = std::max(latestDueNs_, w.keyNs);
      }
      w.order = posted_++;
      waiting_.push_back(w);
      std::push_heap(waiting_.begin(), waiting_.end(), std::greater<>());
    }
  }
  void PopWaiting() {
    std::pop_heap(waiting_.begin(), waiting_.end(), std::greater<>());
    waiting_.pop_back();
  }
  void StartSettling() {
    leastLateNs_ = kSettleNs;
    settledNs_ = 0;
  }

  // Long enough for a stalled callback and the blocks that catch up after it.
  static constexpr double kSettleNs = 100e6;

  std::mutex producers_;
  audio::SpscRing<Entry> ring_;
  std::atomic<uint32_t> generation_{0};
  std::atomic<uint64_t> late_{0};
  const double handOverNs_;

  // the callback's own
  std::vector<Waiting> waiting_;
  uint64_t posted_ = 0;
  int64_t latestDueNs_ = kAtOnce;  // the latest timed item taken from the ring
  int64_t lastUntimedNs_ = kAtOnce;
  uint32_t latestGeneration_ = 0;
  double leastLateNs_ = kSettleNs, settledNs_ = 0;
  bool started_ = false;
  double anchorNs_ = 0;
  int64_t counted_ = 0;
  int rate_ = 0, frames_ = 0, minFrame_ = 0;
  double startNs_ = 0, latencyNs_ = 0;
};

}  // namespace tb::synth
