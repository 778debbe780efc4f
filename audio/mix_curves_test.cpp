/*
 * Checks the crossfade levels for the standard preset and for an uneven one.
 */
#include "audio/mix_curves.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(MixCurves, TheStandardPresetRaisesTheIncomingSideAsTheOutgoingOneFalls) {
  // The running preset is shared by the whole process, so it is set here and put back after the
  // next test.
  CurrentMixPreset() = StandardMixPreset();
  struct Case { int p, in, out; };
  for (auto c : {Case{0, 0, 100}, Case{1, 1, 99}, Case{3, 3, 97}, Case{50, 50, 50}, Case{99, 99, 1},
                 Case{100, 100, 0}, Case{101, 100, 0}}) {
    EXPECT_EQ(FadeOutCurveValue(c.p), c.in) << c.p;
    EXPECT_EQ(FadeInCurveValue(c.p), c.out) << c.p;
  }
}

TEST(MixCurves, AnotherPresetIsInterpolatedBetweenItsPoints) {
  CurrentMixPreset() = MixPreset{"Late", {100, 100, 100, 50, 0}, {0, 0, 20, 60, 100}, 2000};
  // Position 25 falls exactly on the second point, 100, so the level is 100 - 100.
  EXPECT_EQ(FadeOutCurveValue(25), 0);
  EXPECT_EQ(FadeOutCurveValue(60), 20);   // 100 - (100 - 50 x 10/25)
  EXPECT_EQ(FadeInCurveValue(60), 64);    // 100 - (20 + 40 x 10/25)
  CurrentMixPreset() = StandardMixPreset();
}

}  // namespace
}  // namespace tb
