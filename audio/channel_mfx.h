#pragma once
#include <cstdint>

namespace tb {

// Automatic multi-effect presets by program + 1 and bank MSB; 0 means none.
using AutoMfxTableType = uint8_t[257][257];
AutoMfxTableType& AutoMfxTable();
void InitAutoMfxTable();

constexpr uint8_t kMfxChannelSlots = 16;  // slots 0-15 are MIDI channels 1-16
// Passes a channel's preset to the library's channel effects; while multi-effects are
// unavailable the caller's preset becomes 0. A slot past the sixteen channels is refused.
void ApplyChannelMfx(uint8_t channel, uint8_t& preset);
void ApplyChannelCompressor(uint8_t channel, int16_t value);
void ApplyChannelFilter(uint8_t channel, int16_t value);

}  // namespace tb
