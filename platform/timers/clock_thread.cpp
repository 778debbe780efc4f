#include "platform/timers/clock_thread.h"

#include <sys/prctl.h>
#include <time.h>

#include <algorithm>
#include <cerrno>

namespace tb::timers {
namespace {

constexpr int64_t kNsPerMs = 1000000;
constexpr int64_t kNsPerSecond = 1000000000;
// Sleeps are cut into slices so that a stop never waits for a long period to run out.
constexpr int64_t kSliceNs = 5 * kNsPerMs;

thread_local const ClockThread* tCurrentClock = nullptr;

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

ClockThread::~ClockThread() { Stop(); }

bool ClockThread::InsideTick() const { return tCurrentClock == this; }

bool ClockThread::Start(int periodMs, std::function<void()> tick) {
  if (periodMs < 1 || !tick) return false;
  if (InsideTick()) {
    std::lock_guard lock(state_);
    // Only a Stop from inside this tick may be overridden; one from outside has the last word.
    if (wakeUp_.load()) return false;
    period_ = periodMs;
    restartTick_ = std::move(tick);
    restartPending_ = true;
    stopRequested_ = false;
    running_ = true;
    return true;
  }
  std::lock_guard control(control_);
  JoinWorker();
  {
    std::lock_guard lock(state_);
    stopRequested_ = false;
    restartPending_ = false;
    restartTick_ = nullptr;
  }
  wakeUp_ = false;
  wakeAt_ = kNoWakeUp;
  period_ = periodMs;
  running_ = true;
  worker_ = std::thread(&ClockThread::Run, this, std::move(tick));
  return true;
}

void ClockThread::Stop() {
  if (InsideTick()) {
    std::lock_guard lock(state_);
    stopRequested_ = true;
    restartPending_ = false;
    restartTick_ = nullptr;
    running_ = false;
    return;
  }
  std::lock_guard control(control_);
  JoinWorker();
}

void ClockThread::JoinWorker() {
  {
    std::lock_guard lock(state_);
    stopRequested_ = true;
    restartPending_ = false;
    restartTick_ = nullptr;
    running_ = false;
    wakeUp_ = true;
  }
  if (worker_.joinable()) worker_.join();
}

void ClockThread::SetPeriod(int periodMs) {
  if (periodMs >= 1) period_ = periodMs;
}

void ClockThread::WakeAt(int64_t monotonicNs) { wakeAt_ = monotonicNs; }

void ClockThread::Run(std::function<void()> tick) {
  tCurrentClock = this;
  // A thread of normal priority has its sleeps stretched by up to 50 µs to group wake-ups;
  // a clock wants its moments as they are.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  int64_t deadline = NowNs() + period_.load() * kNsPerMs;
  for (;;) {
    const int64_t wake = std::min(deadline, wakeAt_.exchange(kNoWakeUp));
    // Sleep in slices up to the absolute moment, looking for a stop between them.
    for (;;) {
      if (wakeUp_.load()) return;
      const int64_t now = NowNs();
      if (now >= wake) break;
      SleepUntilNs(wake - now > kSliceNs ? now + kSliceNs : wake);
    }
    {
      std::lock_guard lock(state_);
      if (stopRequested_) return;
    }
    tick();
    {
      std::lock_guard lock(state_);
      if (stopRequested_) return;
      if (restartPending_) {
        tick = std::move(restartTick_);
        restartTick_ = nullptr;
        restartPending_ = false;
        wakeAt_ = kNoWakeUp;
        deadline = NowNs() + period_.load() * kNsPerMs;
        continue;
      }
    }
    if (wake < deadline) continue;  // an early tick leaves the deadline where it is
    deadline += period_.load() * kNsPerMs;
    const int64_t now = NowNs();
    if (deadline < now) deadline = now;
  }
}

}  // namespace tb::timers
