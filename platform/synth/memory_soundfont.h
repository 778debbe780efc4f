#pragma once
#include <memory>
#include <string>

typedef struct _fluid_synth_t fluid_synth_t;

namespace tb::synth {

// A SoundFont's whole file held in memory (a bank unpacked from its package).
using SoundFontBytes = std::shared_ptr<const std::string>;

// Where a synth takes one SoundFont from: the bytes when they are set, else the file.
struct SoundFontSource {
  std::string path;
  SoundFontBytes bytes;
};

// Whether the bytes begin as a SoundFont 2 file does (a RIFF form of type "sfbk").
bool LooksLikeSoundFont(const std::string& bytes);

// Gives a new synth our loader with memory callbacks (the synth owns and frees it), before
// FluidSynth's own file loader.
void AddMemoryLoader(fluid_synth_t* synth);

// Loads the bytes into a synth that has our loader, never through a file; the bytes need
// to live only for the call. The synth's SoundFont id, or -1
// when they are no SoundFont FluidSynth reads.
int LoadSoundFontBytes(fluid_synth_t* synth, const std::string& bytes, int resetPresets);

}  // namespace tb::synth
