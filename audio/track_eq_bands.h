#pragma once
#include <array>

namespace tb {

// The three equaliser bands every track player gets, and that an export replays offline:
// centre in Hz, width in semitones.
struct TrackEqBand {
  float centre, width;
};
inline constexpr std::array<TrackEqBand, 3> kTrackEqBands{{{80, 36}, {1500, 24}, {10000, 24}}};

}  // namespace tb
