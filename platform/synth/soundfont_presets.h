#pragma once
#include <map>
#include <string>
#include <utility>

namespace tb::synth {

// Every preset name of a SoundFont file, keyed by (bank, preset number); bank 128 holds the
// drum kits. Empty when the file cannot be read as a SoundFont.
using PresetNames = std::map<std::pair<int, int>, std::string>;
PresetNames ReadSoundFontPresets(const std::string& path);

}  // namespace tb::synth
