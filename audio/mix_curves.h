#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// A mixing preset: the two five-point curves of a crossfade (at 0, 25, 50, 75 and 100 % of
// it) and its mix time.
struct MixPreset {
  std::string Name;
  std::array<int32_t, 5> FadeOutCurve{};
  std::array<int32_t, 5> FadeInCurve{};
  int32_t MixTimeMs = 3000;
};

// The built-in preset "MixStd": the incoming song rises as the outgoing one falls, linearly.
const MixPreset& StandardMixPreset();
// The preset the crossfades follow; the standard one until another is chosen.
MixPreset& CurrentMixPreset();

// The level (0..100) of the incoming side at p % of the crossfade (p from 1): 100 less the
// first curve at p; 100 from p = 100 on.
int32_t FadeOutCurveValue(int32_t p);
// The level of the outgoing side: 100 less the second curve at p; 0 from p = 100 on.
int32_t FadeInCurveValue(int32_t p);

}  // namespace tb
