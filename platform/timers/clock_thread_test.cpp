#include "platform/timers/clock_thread.h"
#include "platform/timers/clock_thread_test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace tb::timers {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::TickWitness;

// Waits up to a few seconds for a condition that a tick makes true.
template <class F>
bool WaitFor(F done) {
  const auto until = Clock::now() + 5s;
  while (!done()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

int MsSince(Clock::time_point t) {
  return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

TEST(ClockThread, TicksAtThePeriodOnAverage) {
  ClockThread clock;
  std::atomic<int> ticks{0};
  const auto started = Clock::now();
  ASSERT_TRUE(clock.Start(10, [&] { ++ticks; }));
  EXPECT_TRUE(clock.IsRunning());
  ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 30; }));
  clock.Stop();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
  EXPECT_FALSE(clock.IsRunning());
  // Deadlines are absolute and never pulled earlier, so there can be no more than one tick a
  // period, however late the thread wakes.
  EXPECT_LE(ticks.load(), int(ms.count() / 10) + 1);
}

// The tick's thread sleeps to its moments without the 50 µs of slack a thread gets by
// default, and the thread that started the clock keeps its own.
TEST(ClockThread, TickThreadHasNoTimerSlack) {
  ClockThread clock;
  std::atomic<long> slack{-1};
  ASSERT_TRUE(clock.Start(1, [&] { slack = prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL); }));
  ASSERT_TRUE(WaitFor([&] { return slack.load() >= 0; }));
  clock.Stop();
  EXPECT_EQ(slack.load(), 1);
  EXPECT_GT(prctl(PR_GET_TIMERSLACK, 0UL, 0UL, 0UL, 0UL), 1);
}

TEST(ClockThread, StopWaitsForTheRunningTickAndEndsTheTicks) {
  ClockThread clock;
  std::atomic<int> entered{0}, finished{0};
  ASSERT_TRUE(clock.Start(2, [&] {
    ++entered;
    std::this_thread::sleep_for(60ms);
    ++finished;
  }));
  ASSERT_TRUE(WaitFor([&] { return entered.load() > 0; }));
  clock.Stop();
  EXPECT_EQ(entered.load(), finished.load());
  const int after = entered.load();
  TickWitness witness(clock, 2);
  ASSERT_TRUE(witness.Turns());
  EXPECT_EQ(entered.load(), after) << "no tick may follow the stop";
  clock.Stop();  // stopping a stopped clock does nothing
  EXPECT_FALSE(clock.IsRunning());
}

TEST(ClockThread, StopsFromSeveralThreadsAtOnce) {
  ClockThread clock;
  std::atomic<int> ticks{0};
  ASSERT_TRUE(clock.Start(1, [&] { ++ticks; }));
  ASSERT_TRUE(WaitFor([&] { return ticks.load() > 3; }));
  std::thread a([&] { clock.Stop(); });
  std::thread b([&] { clock.Stop(); });
  a.join();
  b.join();
  const int after = ticks.load();
  TickWitness witness(clock, 1);
  ASSERT_TRUE(witness.Turns());
  EXPECT_EQ(ticks.load(), after) << "no tick may follow the stops";
}

TEST(ClockThread, RejectsBadArgumentsAndRestartsWhenStartedAgain) {
  ClockThread clock;
  EXPECT_FALSE(clock.Start(0, [] {}));
  EXPECT_FALSE(clock.Start(5, nullptr));
  EXPECT_FALSE(clock.IsRunning());

  std::atomic<int> first{0}, second{0};
  ASSERT_TRUE(clock.Start(2, [&] { ++first; }));
  ASSERT_TRUE(WaitFor([&] { return first.load() > 0; }));
  ASSERT_TRUE(clock.Start(2, [&] { ++second; }));  // the old tick is gone once Start returns
  const int firstAfter = first.load();
  ASSERT_TRUE(WaitFor([&] { return second.load() > 2; }));
  EXPECT_EQ(first.load(), firstAfter);
  EXPECT_EQ(clock.Period(), 2);
}

TEST(ClockThread, PeriodChangeTakesEffectWhileRunning) {
  ClockThread clock;
  std::atomic<int> ticks{0};
  const auto started = Clock::now();
  ASSERT_TRUE(clock.Start(100, [&] { ++ticks; }));
  ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 2; }));
  const int slow = ticks.load();
  EXPECT_LE(slow, MsSince(started) / 100 + 1);
  clock.SetPeriod(0);  // ignored
  EXPECT_EQ(clock.Period(), 100);
  const auto changed = Clock::now();
  clock.SetPeriod(5);
  // Up to one old period passes before the first short one; the old period could never
  // give this many ticks in the time they took.
  ASSERT_TRUE(WaitFor([&] { return ticks.load() - slow >= 40; }));
  clock.Stop();
  const int fast = ticks.load() - slow;
  const int ms = MsSince(changed);
  EXPECT_GT(fast, ms / 100 + 1);
  EXPECT_LE(fast, ms / 5 + 1);
}

TEST(ClockThread, StopFromInsideTheTickEndsTheClock) {
  ClockThread clock;
  std::atomic<int> ticks{0};
  ASSERT_TRUE(clock.Start(2, [&] {
    if (++ticks == 3) clock.Stop();
  }));
  ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 3; }));
  {
    TickWitness witness(clock, 2);
    ASSERT_TRUE(witness.Turns());
  }
  EXPECT_EQ(ticks.load(), 3) << "no fourth tick may come";
  EXPECT_FALSE(clock.IsRunning());
  // The ended clock starts again from outside.
  ASSERT_TRUE(clock.Start(2, [&] { ++ticks; }));
  ASSERT_TRUE(WaitFor([&] { return ticks.load() > 5; }));
  clock.Stop();
}

TEST(ClockThread, StopAndStartFromInsideTheTickRestarts) {
  ClockThread clock;
  std::atomic<int> firstTicks{0}, secondTicks{0};
  std::function<void()> second = [&] { ++secondTicks; };
  ASSERT_TRUE(clock.Start(2, [&] {
    ++firstTicks;
    clock.Stop();
    EXPECT_FALSE(clock.IsRunning());
    EXPECT_TRUE(clock.Start(3, second));
  }));
  ASSERT_TRUE(WaitFor([&] { return secondTicks.load() > 3; }));
  EXPECT_EQ(firstTicks.load(), 1);
  EXPECT_TRUE(clock.IsRunning());
  EXPECT_EQ(clock.Period(), 3);
  clock.Stop();
  const int after = secondTicks.load();
  TickWitness witness(clock, 3);
  ASSERT_TRUE(witness.Turns());
  EXPECT_EQ(secondTicks.load(), after) << "no tick may follow the stop";
}

TEST(ClockThread, OutsideStopWinsOverARestartInsideTheTick) {
  ClockThread clock;
  std::atomic<int> ticks{0};
  std::function<void()> tick;
  tick = [&] {
    ++ticks;
    std::this_thread::sleep_for(1ms);
    clock.Stop();
    clock.Start(1, tick);
  };
  ASSERT_TRUE(clock.Start(1, tick));
  ASSERT_TRUE(WaitFor([&] { return ticks.load() > 5; }));
  clock.Stop();
  const int after = ticks.load();
  TickWitness witness(clock, 1);
  ASSERT_TRUE(witness.Turns());
  EXPECT_EQ(ticks.load(), after) << "no restart may follow the outside stop";
  EXPECT_FALSE(clock.IsRunning());
}

TEST(ClockThread, EarlyWakeUpsComeWhenAskedAndLeaveTheDeadlinesAlone) {
  ClockThread clock;
  std::vector<int64_t> at;  // written by the tick, read once Stop has joined it
  std::atomic<int> ticks{0};
  const auto nowNs = [] {
    const auto since = Clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(since).count();
  };
  // Every bound below holds however late the thread wakes, except the last, which holds
  // while the fourth tick wakes less than half a period later than the first did.
  constexpr int64_t kPeriodMs = 400, kPeriod = kPeriodMs * 1000000;
  const int64_t started = nowNs();
  ASSERT_TRUE(clock.Start(int(kPeriodMs), [&] {
    at.push_back(nowNs());
    switch (at.size()) {
      case 1: clock.WakeAt(at.back() + kPeriod / 2); break;
      case 2: clock.WakeAt(0); break;  // a moment already past: at once
      case 3: clock.WakeAt(at.back() + 2 * kPeriod); break;  // after the deadline: lapses
    }
    ++ticks;
  }));
  ASSERT_TRUE(WaitFor([&] { return ticks.load() >= 4; }));
  clock.Stop();
  ASSERT_GE(at.size(), 4u);
  EXPECT_GE(at[1] - at[0], kPeriod / 2);  // never before the moment asked for
  EXPECT_GE(at[3] - started, 2 * kPeriod);  // the fourth tick waited for the second deadline
  // The fourth tick is the regular one, a period after the first: the early ticks moved no
  // deadline (that would make it 1.5 periods), the tick asked at once came before it (else
  // it would be the deadline's and the fourth two periods on) and the lapsed request did
  // not hold it back (2.5).
  EXPECT_LT(at[3] - at[0], kPeriod * 3 / 2);
}

}  // namespace
}  // namespace tb::timers

namespace tb::timers {
namespace {

using Tick = ClockThread::Tick;

// Two ticks of their own periods on one thread: they never overlap, stopping one leaves the
// other on its grid, and after the last one stopped the next start ticks again.
TEST(ClockThread, TwoTicksShareTheThreadAndStopApart) {
  ClockThread clock;
  std::atomic<int> first{0}, second{0}, inside{0}, overlaps{0};
  std::atomic<std::thread::id> firstThread{}, secondThread{};
  const auto body = [&](std::atomic<int>& count, std::atomic<std::thread::id>& thread) {
    return [&] {
      if (inside.fetch_add(1) != 0) ++overlaps;
      thread = std::this_thread::get_id();
      ++count;
      --inside;
    };
  };
  ASSERT_TRUE(clock.Start(2, body(first, firstThread)));
  ASSERT_TRUE(clock.Start(3, body(second, secondThread), Tick::Second));
  EXPECT_EQ(clock.Period(Tick::Second), 3);
  ASSERT_TRUE(WaitFor([&] { return first.load() > 10 && second.load() > 10; }));
  EXPECT_EQ(firstThread.load(), secondThread.load());
  EXPECT_EQ(overlaps.load(), 0);

  clock.Stop(Tick::Second);
  EXPECT_FALSE(clock.IsRunning(Tick::Second));
  EXPECT_TRUE(clock.IsRunning());
  const int secondAfter = second.load();
  const int firstNow = first.load();
  ASSERT_TRUE(WaitFor([&] { return first.load() > firstNow + 10; }));
  EXPECT_EQ(second.load(), secondAfter);

  clock.Stop();
  EXPECT_FALSE(clock.IsRunning());
  ASSERT_TRUE(clock.Start(2, body(second, secondThread), Tick::Second));
  ASSERT_TRUE(WaitFor([&] { return second.load() > secondAfter + 3; }));
  clock.Stop(Tick::Second);
}

// What a tick does to the other one takes effect without waiting: the first tick stops the
// second, and later starts it again with a new function; the old one never runs again.
TEST(ClockThread, ATickStopsAndStartsTheOtherFromInside) {
  ClockThread clock;
  std::atomic<int> oldSecond{0}, newSecond{0}, oldAtStop{-1};
  ASSERT_TRUE(clock.Start(2, [&] { ++oldSecond; }, Tick::Second));
  ASSERT_TRUE(clock.Start(1, [&] {
    if (oldAtStop.load() < 0) {
      if (oldSecond.load() < 3) return;
      clock.Stop(Tick::Second);
      EXPECT_FALSE(clock.IsRunning(Tick::Second));
      oldAtStop = oldSecond.load();
    } else if (!clock.IsRunning(Tick::Second)) {
      EXPECT_TRUE(clock.Start(1, [&] { ++newSecond; }, Tick::Second));
    }
  }));
  ASSERT_TRUE(WaitFor([&] { return newSecond.load() > 3; }));
  clock.Stop();
  clock.Stop(Tick::Second);
  EXPECT_EQ(oldSecond.load(), oldAtStop.load());
}

// A tick that stops itself from inside leaves the other running; once both stopped so, the
// thread ends by itself and a start from outside brings it back.
TEST(ClockThread, TicksThatStopThemselvesEndTheThread) {
  ClockThread clock;
  std::atomic<int> first{0}, second{0};
  ASSERT_TRUE(clock.Start(1, [&] {
    if (++first == 3) clock.Stop();
  }));
  ASSERT_TRUE(clock.Start(1, [&] {
    if (++second == 6) clock.Stop(Tick::Second);
  }, Tick::Second));
  ASSERT_TRUE(WaitFor([&] { return second.load() >= 6 && first.load() >= 3; }));
  EXPECT_FALSE(clock.IsRunning());
  EXPECT_FALSE(clock.IsRunning(Tick::Second));
  EXPECT_EQ(first.load(), 3);
  ASSERT_TRUE(clock.Start(1, [&] { ++first; }));
  ASSERT_TRUE(WaitFor([&] { return first.load() > 5; }));
  clock.Stop();
  EXPECT_EQ(second.load(), 6);
}

// A child made by fork while a tick runs has no worker: its stop does not wait for the
// parent's tick, and its own start ticks.
TEST(ClockThread, AForkedChildStopsAndStartsAClockOfItsOwn) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the thread sanitizer does not follow a fork of a threaded process";
#endif
  ClockThread clock;
  // The fourth tick holds until the parent has forked, so the fork comes inside a tick.
  std::atomic<int> ticks{0};
  std::atomic<bool> inTick{false}, forked{false};
  ASSERT_TRUE(clock.Start(1, [&] {
    if (++ticks != 4) return;
    inTick = true;
    while (!forked.load()) std::this_thread::yield();
  }));
  ASSERT_TRUE(WaitFor([&] { return inTick.load(); }));
  const pid_t child = fork();
  if (child != 0) forked = true;
  ASSERT_GE(child, 0);
  if (child == 0) {
    clock.Stop();
    std::atomic<int> own{0};
    const bool ok = clock.Start(1, [&] { ++own; }) && WaitFor([&] { return own.load() > 3; });
    clock.Stop();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  const bool ended = WaitFor([&] { return waitpid(child, &status, WNOHANG) == child; });
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  clock.Stop();
  EXPECT_TRUE(ended);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace tb::timers
