#include "bench/synth_onsets.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace tb::bench {
namespace {

// Stereo sound of this length with a short click, decaying within a few ms, at each moment.
std::vector<float> Clicks(const std::vector<double>& atMs, double lengthMs) {
  std::vector<float> sound(size_t(lengthMs * kPullRate / 1000) * 2);
  for (double ms : atMs) {
    const size_t first = size_t(std::lround(ms * kPullRate / 1000));
    for (size_t i = 0; i < size_t(kPullRate) / 200 && first + i < sound.size() / 2; ++i) {
      const float v = std::exp(-float(i) * 1000 / kPullRate) * (i % 2 ? -1.0f : 1.0f);
      sound[2 * (first + i)] = sound[2 * (first + i) + 1] = v;
    }
  }
  return sound;
}

// An onset is a rise after 40 ms of quiet; the stream begins in silence, so a click in its
// first 40 ms is one too, and one that follows another closer than that is not.
TEST(SynthOnsetsTest, OnsetsAreRisesAfterQuietFromTheStreamsStartOn) {
  struct Case {
    std::vector<double> clicksMs, onsetsMs;
  };
  const Case cases[] = {
      {{10, 240.77, 471.54}, {10, 240.77, 471.54}},
      {{0, 100}, {0, 100}},
      {{100, 120, 400}, {100, 400}},
  };
  for (const Case& c : cases) {
    const std::vector<float> sound = Clicks(c.clicksMs, 700);
    const std::vector<double> found = FindOnsetsMs(sound, sound.size() / 2);
    ASSERT_EQ(found.size(), c.onsetsMs.size()) << ::testing::PrintToString(c.clicksMs);
    for (size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], c.onsetsMs[i], 0.02) << c.clicksMs[0];
  }
}

}  // namespace
}  // namespace tb::bench
