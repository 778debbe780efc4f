#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace tb::timers {

// The high-resolution clock: one thread that calls a tick every period on absolute
// deadlines of the monotonic clock, so late wake-ups never add up to drift. A tick that
// overruns a whole period drops the ticks it missed instead of firing them in a burst.
//
// Start, Stop and SetPeriod may be called from any thread, the tick included:
// - from another thread, Stop returns only once no tick runs any more, and Start first
//   stops a clock that runs, then starts anew;
// - from inside the tick, neither can wait for the tick to end: Stop ends the clock once
//   this tick returns, Start restarts it then with its new period and tick (the last of
//   the two calls wins). A Stop from another thread always wins over both.
// The tick may also ask for one early wake-up between deadlines (WakeAt). The thread's sleeps
// carry no timer slack.
// Never destroy a clock from inside its own tick.
class ClockThread {
 public:
  ClockThread() = default;
  ~ClockThread();
  ClockThread(const ClockThread&) = delete;
  ClockThread& operator=(const ClockThread&) = delete;

  // False, and nothing changes, for a period below 1 ms or an empty tick.
  bool Start(int periodMs, std::function<void()> tick);
  void Stop();
  // Takes effect from the next deadline on; ignored below 1 ms.
  void SetPeriod(int periodMs);
  int Period() const { return period_.load(); }
  // From inside the tick: the next tick runs at this moment of the monotonic clock (in ns)
  // when that comes before the next deadline, else the request lapses (the tick at the
  // deadline may ask again). The deadlines of the period stay where they are; a moment
  // already past runs the next tick at once.
  void WakeAt(int64_t monotonicNs);
  bool IsRunning() const { return running_.load(); }

 private:
  void Run(std::function<void()> tick);
  bool InsideTick() const;
  void JoinWorker();  // with control_ held

  std::mutex control_;  // serialises Start and Stop from outside the tick
  std::thread worker_;

  std::mutex state_;  // never held while a tick runs
  bool stopRequested_ = false;
  bool restartPending_ = false;
  std::function<void()> restartTick_;

  std::atomic<int> period_{0};
  std::atomic<bool> running_{false};
  std::atomic<bool> wakeUp_{false};  // ends the sleep early
  static constexpr int64_t kNoWakeUp = std::numeric_limits<int64_t>::max();
  std::atomic<int64_t> wakeAt_{kNoWakeUp};
};

}  // namespace tb::timers
