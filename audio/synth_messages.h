#pragma once
#include <array>
#include <cstdint>

namespace tb {

// The three bytes of the last message each thread handed the SoundFont synth: every thread
// has its own, so the sequencer and the interface never overwrite each other's message.
std::array<uint8_t, 3>& SoundFontMidiBuffer();
bool& DrumNoteEditsActive();

// Band tables of the library's equaliser.
struct SynthEqBandTable {
  uint8_t count = 0;
  std::array<int16_t, 10> frequencies{}, widths{};
};
SynthEqBandTable& SynthEqBands();

void SendSoundFontMidi(uint8_t status, uint8_t data1, uint8_t data2);
void SetSynthDrumChannel(int16_t channel, int32_t drum);
void ResetSynthEngine();
void ApplySynthReverbChorus();
void SetSynthFineTuning();
void SetupSynthEqBands();
void SetSynthReverbType(int16_t type);
void SetSynthDelayType(int16_t type);

}  // namespace tb
