#include "platform/scene/self_timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tb {
namespace {

// Runs the event loop until n more ticks arrived or the time is up.
void WaitTicks(const std::vector<Currency>& ticks, size_t n, int ms = 10000) {
  QElapsedTimer clock;
  clock.start();
  const size_t want = ticks.size() + n;
  while (ticks.size() < want && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Each tick's count, and when it arrived by a clock of the test's own.
struct Recorder {
  explicit Recorder(SelfTimer& timer) {
    clock.start();
    QObject::connect(&timer, &SelfTimer::Timer, &timer, [this](Currency s) {
      ticks.push_back(s);
      arrivedMs.push_back(double(clock.nsecsElapsed()) / 1e6);
    });
  }
  void clear() {
    ticks.clear();
    arrivedMs.clear();
  }
  QElapsedTimer clock;
  std::vector<Currency> ticks;
  std::vector<double> arrivedMs;
};

TEST(SelfTimer, NeedsAnIntervalToTick) {
  SelfTimer timer;
  Recorder r(timer);
  timer.SetEnabled(true);
  WaitTicks(r.ticks, 1, 100);
  EXPECT_TRUE(r.ticks.empty());
  EXPECT_FALSE(timer.Running());
}

TEST(SelfTimer, EveryIntervalWriteRestartsTheElapsedCount) {
  SelfTimer timer;
  Recorder r(timer);
  for (int ms : {40, 10, 40}) {
    timer.SetInterval(ms);
    WaitTicks(r.ticks, 3);
    ASSERT_GE(r.ticks.size(), 3u);
    const size_t n = r.ticks.size();
    EXPECT_EQ(r.ticks[n - 3], 0) << ms;
    // A late tick and the next one can land in the same millisecond.
    EXPECT_GE(r.ticks[n - 1], r.ticks[n - 2]) << ms;
    EXPECT_GT(r.ticks[n - 1], r.ticks[n - 3]) << ms;
    // Seconds with four decimals, measured by the clock rather than counted in intervals: a
    // loaded machine delivers a tick late, and the count says so.
    EXPECT_NEAR(double(r.ticks[n - 1] - r.ticks[n - 3]) / 10, r.arrivedMs[n - 1] - r.arrivedMs[n - 3], 10) << ms;
    r.clear();
  }
  // A negative interval only restarts the count.
  timer.SetInterval(-5);
  EXPECT_EQ(timer.Interval(), 40);
  EXPECT_TRUE(timer.Running());
  WaitTicks(r.ticks, 1);
  ASSERT_FALSE(r.ticks.empty());
  EXPECT_EQ(r.ticks[0], 0);
  timer.SetInterval(0);
  EXPECT_FALSE(timer.Running());
}

TEST(SelfTimer, ReenablingKeepsTheStartTime) {
  SelfTimer timer;
  Recorder r(timer);
  timer.SetInterval(10);
  WaitTicks(r.ticks, 2);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Running());
  r.clear();
  timer.SetEnabled(true);
  WaitTicks(r.ticks, 1);
  ASSERT_FALSE(r.ticks.empty());
  EXPECT_GT(r.ticks[0], 0);
}

TEST(SelfTimer, ADestroyedTimerNeverTicksAgain) {
  std::vector<Currency> ticks;
  auto timer = std::make_unique<SelfTimer>();
  QObject context;
  QObject::connect(timer.get(), &SelfTimer::Timer, &context, [&](Currency s) { ticks.push_back(s); });
  timer->SetInterval(5);
  WaitTicks(ticks, 1);
  ASSERT_FALSE(ticks.empty());
  timer.reset();
  const size_t n = ticks.size();
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 50) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(ticks.size(), n);
}

}  // namespace
}  // namespace tb
