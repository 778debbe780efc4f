#pragma once
#include <string>

namespace tb {

// The General MIDI names of the melodic programs 0..127 and of the drum kits. A program
// outside the tables (128 and above, the "none" program 254, a negative one) has the name "-".
std::string MelodicVoiceName(int program);
std::string DrumKitName(int program);

// The voice text of channel 1..16 as the mixer shows it: the kit name on channel 10, the
// melodic name elsewhere; with bankNumbers "(program,MSB,LSB)" in front (the program counted
// from 1 with "PCfrom1"); "*" in front of all when the remap table replaced the program.
std::string ChannelVoiceText(int channel, bool bankNumbers);

}  // namespace tb
