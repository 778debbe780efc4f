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

// Notes that each start at the synth's block nearest to their moment read within half a block,
// though three in four of them fall early in their blocks (the median of the offsets would
// count the others as 1.2 ms late); one a block late reads late.
TEST(SynthOnsetsTest, DeviationsCountPlacementAsHalfABlockAtMost) {
  constexpr double kBlockMs = 2 * kSynthPlacementMs, kConstantMs = 7.3, kAttackMs = 0.4;
  std::vector<double> momentsMs, onsetsMs;
  for (int k = 0; k < 80; ++k) {
    momentsMs.push_back(k * 160 * kBlockMs + (k % 4 ? 0.6 : -0.6) + 0.01 * (k % 7));
    onsetsMs.push_back(std::round((momentsMs.back() + kConstantMs) / kBlockMs) * kBlockMs + kAttackMs);
  }
  for (int late : {-1, 0, 1, 2}) {
    std::vector<double> onsets = onsetsMs;
    if (late >= 0) onsets[size_t(late) * 30] += kBlockMs;
    const std::vector<double> deviation = DeviationsFromPlacement(momentsMs, MatchOnsets(momentsMs, onsets, 80));
    ASSERT_EQ(deviation.size(), momentsMs.size());
    for (size_t k = 0; k < deviation.size(); ++k) {
      if (late >= 0 && k == size_t(late) * 30)
        EXPECT_GT(deviation[k], kSynthPlacementMs) << k;
      else
        EXPECT_LE(deviation[k], kSynthPlacementMs + 0.01) << late << " " << k;
    }
  }
  EXPECT_GT(Percentile(DeviationsFromMedian(MatchOnsets(momentsMs, onsetsMs, 80).offsetMs), 1.0), kSynthPlacementMs + 0.15);
}

// As a device plays the stream: a block's onset at its place on the schedule whenever it was
// rendered; a note that came after its block was due sounds in the first block due after it.
TEST(SynthOnsetsTest, OnsetsOnTheScheduleLeaveTheSoundThreadsOversleepingOut) {
  constexpr double kBlock = BlockPuller::kBlockMs, kStart = 1000, kAttack = 0.5;
  struct Case {
    double onsetMs, noteMs, heardMs;
  } cases[] = {
      {3 * kBlock + kAttack, kStart + 2.5 * kBlock, kStart + 3 * kBlock},      // came before its block was due
      {3 * kBlock + kAttack, kStart + 3.2 * kBlock, kStart + 4 * kBlock},      // after: the next block due
      {3 * kBlock + kAttack, kStart + 5.5 * kBlock, kStart + 6 * kBlock},      // long after: the first due after it
      {3 * kBlock + 2 + kAttack, kStart + 2.9 * kBlock, kStart + 3 * kBlock + 2},  // within its block
  };
  for (const Case& c : cases)
    EXPECT_NEAR(OnsetOnScheduleMs(kStart, c.onsetMs, kAttack, c.noteMs), c.heardMs, 1e-9) << c.noteMs - kStart;
}

}  // namespace
}  // namespace tb::bench
