/*
 * Works out the levels of both sides of a crossfade from the running preset, which starts as a
 * copy of the standard one and can be replaced through its reference.
 */
#include "audio/mix_curves.h"

#include <cmath>

namespace tb {
namespace {

// The curve interpolated linearly between its points, p within 0..100.
double CurveAt(const std::array<int32_t, 5>& curve, int32_t p) {
  if (p <= 0) return curve[0];
  // p must be below 100, or the next point would lie past the array; both callers return earlier
  // for that. 60 gives segment 2 and 0.4 within it.
  const int segment = p / 25;
  const double within = (p - segment * 25) / 25.0;
  return curve[size_t(segment)] + (curve[size_t(segment) + 1] - curve[size_t(segment)]) * within;
}

}  // namespace

const MixPreset& StandardMixPreset() {
  static const MixPreset preset{"MixStd", {100, 75, 50, 25, 0}, {0, 25, 50, 75, 100}, 3000};
  return preset;
}

MixPreset& CurrentMixPreset() {
  static MixPreset preset = StandardMixPreset();
  return preset;
}

int32_t FadeOutCurveValue(int32_t p) {
  if (p >= 100) return 100;
  return static_cast<int32_t>(std::lround(100 - CurveAt(CurrentMixPreset().FadeOutCurve, p)));
}

int32_t FadeInCurveValue(int32_t p) {
  if (p >= 100) return 0;
  return static_cast<int32_t>(std::lround(100 - CurveAt(CurrentMixPreset().FadeInCurve, p)));
}

}  // namespace tb
