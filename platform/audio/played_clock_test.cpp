#include "platform/audio/played_clock.h"

#include <gtest/gtest.h>

namespace tb::audio {
namespace {

using std::chrono::milliseconds;

// A block of 441 frames (10 ms) from 1000 ms of the source at speed 1 and 2: the position
// between marks moves at the source's pace, reaches back by the latency and waits at the end
// of what was rendered.
TEST(PlayedClock, HeardPositionBetweenTheMarks) {
  struct Case {
    double speed, latencyMs;
    int afterMs;
    double want;
  } cases[] = {
      {1, 0, 5, 1005}, {1, 0, 50, 1010}, {1, 20, 5, 985}, {2, 0, 5, 1010}, {2, 0, 50, 1020}, {2, 30, 10, 960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " latency " << c.latencyMs << " after " << c.afterMs);
    PlayedClock clock;
    EXPECT_EQ(clock.HeardMs(0), -1) << "nothing rendered yet";
    const auto before = PlayedClock::Clock::now();
    clock.Mark(1000, c.speed * 1000.0 / 44100, 441, 44100);
    const auto after = PlayedClock::Clock::now();
    const double markSpread = std::chrono::duration<double, std::milli>(after - before).count() * c.speed;
    const double heard = clock.HeardMs(c.latencyMs, after + milliseconds(c.afterMs));
    EXPECT_GE(heard, c.want - 1e-6);
    EXPECT_LE(heard, c.want + markSpread + 1e-6);
    clock.Silent();
    EXPECT_EQ(clock.HeardMs(0), -1);
  }
}

}  // namespace
}  // namespace tb::audio
