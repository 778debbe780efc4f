#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace tb::karaoke {

// Doubles a CD+G frame (300 x 248, bytes blue, green, red, 0) to 600 x 496: each pixel a
// 2 x 2 block whose corners are softened where two like neighbours meet. animate turns the
// background colour (backgroundRgb: red, green, blue) into a slowly hue-cycling gradient;
// scanlines lays a flickering row pattern over it. out is resized to the doubled frame.
void UpscaleCdgFrame(const std::vector<uint8_t>& frame, std::vector<uint8_t>& out, std::array<uint8_t, 3> backgroundRgb,
                     bool animate, bool scanlines);
// The animation's hue phase, kept across calls and songs.
float CdgHue();

// Hue in degrees, saturation and value 0..1, into red, green and blue 0..255.
void HsvToRgb(float hue, float saturation, float value, int32_t& red, int32_t& green, int32_t& blue);

}  // namespace tb::karaoke
