#pragma once
// For tests only: proof that a clock's thread has gone round while a test holds that a tick
// did not run.
#include <atomic>
#include <chrono>

#include "platform/timers/clock_thread.h"
#include "testing/wait_until.h"

namespace tb::timers::testing {

// A second tick beside the one a test stops. The two take turns on the clock's one thread,
// so once it has had a few turns more, a stopped first tick that still ran would have had
// its turns among them. Stops itself when it goes.
class TickWitness {
 public:
  TickWitness(ClockThread& clock, int periodMs) : clock_(clock) {
    started_ = clock_.Start(periodMs, [this] { ++turns_; }, ClockThread::Tick::Second);
  }
  ~TickWitness() { clock_.Stop(ClockThread::Tick::Second); }
  TickWitness(const TickWitness&) = delete;
  TickWitness& operator=(const TickWitness&) = delete;

  // True once it has ticked `more` times since the call.
  bool Turns(int more = 10) {
    const int from = turns_.load();
    return started_ && tb::testing::WaitUntil([&] { return turns_.load() >= from + more; }, std::chrono::seconds(10));
  }

 private:
  ClockThread& clock_;
  std::atomic<int> turns_{0};
  bool started_ = false;
};

}  // namespace tb::timers::testing
