#pragma once
#include <cstdint>

namespace tb {

// Pad i plays on player i + 2 of the main audio control.
inline constexpr int16_t PadPlayer(int pad) { return static_cast<int16_t>(pad + 2); }

// True while a pad's text or picture is on screen.
bool& SamplerDisplayActive();
// True while the sampler panel shows: the digit keys play its pads then.
bool& SamplerVisible();

// An audio pad: its file loaded afresh into its player and started (looped when the pad
// says so). With "SampleMono" every pad stops first; an empty pad only stops its player.
void PlayPad(int pad);
// The pad's volume to its player, scaled as every player's level is.
void ApplyPadVolume(int pad);
// Every pad player stops, fading over 1000 ms with "smpfade", and is left without a fade.
void StopAllPads();
// "SampleComp": the compressor of every pad player follows it.
void ApplySampleComp(bool on);

}  // namespace tb
