#pragma once
#include <cstdint>

namespace tb {

// Automatic multi-effect presets by program + 1 and bank MSB; 0 means none.
using AutoMfxTableType = uint8_t[257][257];
AutoMfxTableType& AutoMfxTable();
void InitAutoMfxTable();

// Passes a channel's preset (0..15) to the library's channel effects; while multi-effects
// are unavailable the caller's preset becomes 0.
void ApplyChannelMfx(uint8_t channel, uint8_t& preset);
void ApplyChannelCompressor(uint8_t channel, int16_t value);
void ApplyChannelFilter(uint8_t channel, int16_t value);

}  // namespace tb
