#pragma once
#include <string>

namespace tb {

// The General MIDI names of the melodic programs 0..127 and of the drum kits. A program
// outside the tables (128 and above, the "none" program 254, a negative one) has the name "-".
std::string MelodicVoiceName(int program);
std::string DrumKitName(int program);

}  // namespace tb
