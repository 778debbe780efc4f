#pragma once
#include <map>
#include <string>
#include <utility>

#include "platform/synth/memory_soundfont.h"

namespace tb::synth {

// Every preset name of a SoundFont file, keyed by (bank, preset number); bank 128 holds the
// drum kits. Empty when the file cannot be read as a SoundFont.
using PresetNames = std::map<std::pair<int, int>, std::string>;
PresetNames ReadSoundFontPresets(const std::string& path);
// The same of a SoundFont held in memory.
PresetNames ReadSoundFontPresets(const SoundFontBytes& bytes);
// Ends the synth the reads share (some 1.4 MB, kept between reads because making one for each
// costs more than the read): once a run of reads is over, as the start's. The next read makes
// it again.
void EndSoundFontPresetReads();

}  // namespace tb::synth
