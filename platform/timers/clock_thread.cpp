#include "platform/timers/clock_thread.h"

#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace tb::timers {
namespace {

constexpr int64_t kNsPerMs = 1000000;
constexpr int64_t kNsPerSecond = 1000000000;
// Sleeps are cut into slices so that a start or a stop never waits for a long period to run out.
constexpr int64_t kSliceNs = 5 * kNsPerMs;

thread_local const ClockThread* tCurrentClock = nullptr;
thread_local int tCurrentTick = -1;

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * kNsPerSecond + ts.tv_nsec;
}

void SleepUntilNs(int64_t deadline) {
  timespec ts{};
  ts.tv_sec = deadline / kNsPerSecond;
  ts.tv_nsec = deadline % kNsPerSecond;
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace

ClockThread::~ClockThread() {
  Stop(Tick::First);
  Stop(Tick::Second);
}

bool ClockThread::InsideTick() const { return tCurrentClock == this; }

bool ClockThread::AnyRunning() const { return slots_[0].running.load() || slots_[1].running.load(); }

bool ClockThread::Start(int periodMs, std::function<void()> tick, Tick which) {
  if (periodMs < 1 || !tick) return false;
  Slot& s = slots_[Index(which)];
  if (InsideTick()) {
    std::lock_guard lock(state_);
    // Only a Stop from inside the ticks may be overridden; one from outside has the last word.
    if (s.stopping || quit_) return false;
    s.period = periodMs;
    s.restartTick = std::move(tick);
    s.restartPending = true;
    s.running = true;
    return true;
  }
  std::lock_guard control(control_);
  ForgetParentsWorker();
  StopFromOutside(s);
  bool spawn = false;
  {
    std::lock_guard lock(state_);
    s.tick = std::move(tick);
    s.period = periodMs;
    s.deadline = NowNs() + periodMs * kNsPerMs;
    s.wakeAt = kNoWakeUp;
    s.running = true;
    spawn = !workerAlive_;
    workerAlive_ = true;
    workerPid_ = getpid();
  }
  if (spawn) {
    // A worker that ended by itself (its ticks stopped from inside) is gone but not joined.
    if (worker_.joinable()) worker_.join();
    worker_ = std::thread(&ClockThread::Run, this);
  } else {
    replan_ = true;
  }
  return true;
}

void ClockThread::Stop(Tick which) {
  Slot& s = slots_[Index(which)];
  if (InsideTick()) {
    std::lock_guard lock(state_);
    s.running = false;
    s.restartPending = false;
    s.restartTick = nullptr;
    return;
  }
  std::lock_guard control(control_);
  ForgetParentsWorker();
  StopFromOutside(s);
}

void ClockThread::ForgetParentsWorker() {
  // A child made by fork has none of its parent's threads: no tick runs here, and a mutex
  // the worker held at the fork stays locked in the copy for ever.
  if (workerPid_ == 0 || workerPid_ == getpid()) return;
  new (&state_) std::mutex;
  for (Slot& s : slots_) {
    new (&s.ticking) std::mutex;
    s.running = false;
    s.restartPending = false;
    s.stopping = false;
  }
  new (&worker_) std::thread;  // the parent's handle, neither joined nor detached here
  workerAlive_ = quit_ = false;
  workerPid_ = 0;
}

void ClockThread::StopFromOutside(Slot& s) {
  {
    std::lock_guard lock(state_);
    s.running = false;
    s.restartPending = false;
    s.restartTick = nullptr;
    s.stopping = true;
  }
  replan_ = true;
  { std::lock_guard ticking(s.ticking); }  // the tick under way ends
  bool join = false;
  {
    std::lock_guard lock(state_);
    s.stopping = false;
    s.tick = nullptr;
    // With no tick left the thread ends; a tick still finishing may not start one again.
    if (!AnyRunning()) quit_ = join = true;
  }
  if (!join) return;
  if (worker_.joinable()) worker_.join();
  std::lock_guard lock(state_);
  quit_ = false;
  workerAlive_ = false;
}

void ClockThread::SetPeriod(int periodMs, Tick which) {
  if (periodMs >= 1) slots_[Index(which)].period = periodMs;
}

void ClockThread::WakeAt(int64_t monotonicNs) {
  if (InsideTick() && tCurrentTick >= 0) slots_[tCurrentTick].wakeAt = monotonicNs;
}

void ClockThread::RunIfDue(int index, int64_t now) {
  Slot& s = slots_[index];
  std::lock_guard ticking(s.ticking);
  bool early = false;
  {
    std::lock_guard lock(state_);
    if (quit_ || !s.running || s.restartPending) return;
    const int64_t wakeAt = s.wakeAt.load();
    if (now < std::min(s.deadline, wakeAt)) return;
    early = wakeAt < s.deadline;
    s.wakeAt = kNoWakeUp;
  }
  tCurrentTick = index;
  s.tick();
  tCurrentTick = -1;
  std::lock_guard lock(state_);
  if (!s.running || s.restartPending || early) return;  // an early tick leaves the deadline where it is
  s.deadline += s.period.load() * kNsPerMs;
  const int64_t after = NowNs();
  if (s.deadline < after) s.deadline = after;
}

void ClockThread::Run() {
  tCurrentClock = this;
  // A thread of normal priority has its sleeps stretched by up to 50 µs to group wake-ups;
  // a clock wants its moments as they are.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  for (;;) {
    int64_t wake = kNoWakeUp;
    {
      std::lock_guard lock(state_);
      if (quit_ || !AnyRunning()) {
        workerAlive_ = false;
        return;
      }
      const int64_t now = NowNs();
      for (Slot& s : slots_) {
        if (s.restartPending) {  // started again from inside a tick: a new grid from now
          s.tick = std::move(s.restartTick);
          s.restartTick = nullptr;
          s.restartPending = false;
          s.wakeAt = kNoWakeUp;
          s.deadline = now + s.period.load() * kNsPerMs;
        }
        if (s.running) wake = std::min({wake, s.deadline, s.wakeAt.load()});
      }
    }
    // Sleep in slices up to the moment, looking between them for a tick started or stopped.
    bool replanned = false;
    for (;;) {
      if (replan_.exchange(false)) {
        replanned = true;
        break;
      }
      const int64_t now = NowNs();
      if (now >= wake) break;
      SleepUntilNs(wake - now > kSliceNs ? now + kSliceNs : wake);
    }
    if (replanned) continue;
    const int64_t now = NowNs();
    for (int i = 0; i < 2; ++i) RunIfDue(i, now);
  }
}

}  // namespace tb::timers
