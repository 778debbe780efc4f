#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

#include <sys/types.h>

namespace tb::timers {

// The high-resolution clock: one thread that calls up to two ticks, each every period of
// its own on absolute deadlines of the monotonic clock, so late wake-ups never add up to
// drift. A tick that overruns a whole period drops the ticks it missed instead of firing
// them in a burst. The two ticks never run at once: they take turns on the one thread, the
// first before the second when both fall due. The thread lives while either tick runs.
//
// Start, Stop and SetPeriod may be called from any thread, the ticks included, and each
// acts on one tick (the first unless told):
// - from another thread, Stop returns only once that tick no longer runs, and Start first
//   stops that tick when it runs, then starts it anew;
// - from inside a tick, neither waits: Stop ends the tick once the tick under way returns,
//   Start restarts it then with its new period and function (the last of the two calls
//   wins). A Stop of that tick from another thread always wins over both.
// A tick may also ask for one early wake-up between its deadlines (WakeAt). The thread's
// sleeps carry no timer slack.
// Never destroy a clock from inside its own tick.
class ClockThread {
 public:
  enum class Tick { First, Second };

  ClockThread() = default;
  ~ClockThread();
  ClockThread(const ClockThread&) = delete;
  ClockThread& operator=(const ClockThread&) = delete;

  // False, and nothing changes, for a period below 1 ms or an empty tick.
  bool Start(int periodMs, std::function<void()> tick, Tick which = Tick::First);
  void Stop(Tick which = Tick::First);
  // Takes effect from the next deadline on; ignored below 1 ms.
  void SetPeriod(int periodMs, Tick which = Tick::First);
  int Period(Tick which = Tick::First) const { return slots_[Index(which)].period.load(); }
  // From inside a tick: that tick runs next at this moment of the monotonic clock (in ns)
  // when that comes before its next deadline, else the request lapses (the tick at the
  // deadline may ask again). The deadlines of the period stay where they are; a moment
  // already past runs the tick at once. Ignored outside the ticks.
  void WakeAt(int64_t monotonicNs);
  bool IsRunning(Tick which = Tick::First) const { return slots_[Index(which)].running.load(); }

 private:
  static constexpr int64_t kNoWakeUp = std::numeric_limits<int64_t>::max();
  static int Index(Tick which) { return which == Tick::First ? 0 : 1; }

  // One tick's state. Everything but the atomics is guarded by state_.
  struct Slot {
    std::mutex ticking;  // held while the tick runs, so that a Stop can wait for it
    std::function<void()> tick;
    std::function<void()> restartTick;
    bool restartPending = false;
    bool stopping = false;  // a Stop from another thread is under way
    int64_t deadline = 0;
    std::atomic<int> period{0};
    std::atomic<bool> running{false};
    std::atomic<int64_t> wakeAt{kNoWakeUp};
  };

  void Run();
  void RunIfDue(int index, int64_t now);
  bool InsideTick() const;
  void StopFromOutside(Slot& slot);  // with control_ held
  void ForgetParentsWorker();        // with control_ held
  bool AnyRunning() const;           // with state_ held

  std::mutex control_;  // serialises Start and Stop from outside the ticks
  std::thread worker_;

  std::mutex state_;  // never held while a tick runs
  bool workerAlive_ = false;
  pid_t workerPid_ = 0;  // the process the worker runs in
  bool quit_ = false;  // the last tick was stopped from outside: the worker ends
  Slot slots_[2];
  std::atomic<bool> replan_{false};  // a tick was started or stopped: the worker looks again
};

}  // namespace tb::timers
