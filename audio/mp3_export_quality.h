#pragma once
#include <cstdint>

struct lame_global_struct;

namespace tb {

// What an MP3 conversion makes of an export quality (1 to 9).
struct Mp3QualityRow {
  bool mono;
  int kbps;
};
// Qualities outside 1..9 give the middle row (6).
Mp3QualityRow Mp3QualitySetting(int quality);

// Sets a LAME encoder to the quality's constant bit rate and channel mode.
void ConfigureLameForQuality(lame_global_struct* lame, int quality);

}  // namespace tb
