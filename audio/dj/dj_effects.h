#pragma once
#include <cstdint>

namespace tb {

// The sound of the DJ decks (players 0 and 1): equaliser bands used as filter and resonance,
// the flanger the effect pad drives.

// All fourteen bands of both decks set up with bandwidth 24 and gain 0.
void ResetDjEqualizer();
// The current deck's filter bands from the pad's Y and, for X of 0 or more, its resonance
// bands from X (both -1500..1500).
void ApplyDjPadEffect(int32_t y, int32_t x);
// The current deck's flanger from the left-hand pad amount; a negative one changes nothing.
void SetDjFlangerDepth(int32_t amount);
// Both decks' flangers at rest, switched on or off.
void ResetDjFlanger(bool on);

// The resonance values r0, r1, r2 of a pad X, whole numbers as the bands take them.
struct ResonanceValues { int32_t r0, r1, r2; };
ResonanceValues DjResonance(int32_t x);

}  // namespace tb
