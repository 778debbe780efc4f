/*
 * Turns an export quality into a channel mode and a constant bit rate, and sets a LAME encoder to
 * them.
 */
#include "audio/mp3_export_quality.h"

#include <lame/lame.h>

#include <array>

namespace tb {
namespace {

constexpr std::array<Mp3QualityRow, 9> kRows{{{true, 16},
                                             {true, 32},
                                             {false, 48},
                                             {true, 64},
                                             {false, 96},
                                             {false, 128},
                                             {false, 192},
                                             {false, 256},
                                             {false, 320}}};

}  // namespace

Mp3QualityRow Mp3QualitySetting(int quality) {
  // Replacing an unknown quality here keeps the index below within the nine rows.
  if (quality < 1 || quality > 9) quality = 6;
  return kRows[static_cast<size_t>(quality - 1)];
}

// Must run before lame_init_params, which is where LAME takes its settings into use.
void ConfigureLameForQuality(lame_global_struct* lame, int quality) {
  const Mp3QualityRow row = Mp3QualitySetting(quality);
  lame_set_VBR(lame, vbr_off);
  lame_set_brate(lame, row.kbps);
  lame_set_mode(lame, row.mono ? MONO : JOINT_STEREO);
}

}  // namespace tb
