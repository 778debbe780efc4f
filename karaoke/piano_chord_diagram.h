#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace tb {

// Where a marker goes on the two-octave keyboard picture, in pixels from its top-left corner.
struct PianoKeyMark {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PianoKeyMark&) const = default;
};

constexpr int32_t kPianoKeyboardWidth = 140;
constexpr int32_t kPianoKeyboardHeight = 48;

// Keys 0..11 are C..B of the lower octave, 12..23 of the upper one.
const std::array<PianoKeyMark, 24>& PianoKeyTable();
void BuildPianoKeyTable();

// The markers of a chord index (root x 16 + class), root first, in the order of the class's
// tones; none when the root is outside 0..11 or the class has no tones.
std::optional<std::vector<PianoKeyMark>> GetPianoChordKeys(int32_t chordIndex);

}  // namespace tb
