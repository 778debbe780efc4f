#pragma once
#include <array>
#include <cstdint>

namespace tb {

bool& DrumNoteEditsActive();

// Band tables of the library's equaliser.
struct SynthEqBandTable {
  uint8_t count = 0;
  std::array<int16_t, 10> frequencies{}, widths{};
};
SynthEqBandTable& SynthEqBands();

// One message to the SoundFont synth's stream, due at dueNs of the monotonic clock (0: at
// once); the caller's bytes travel on its own stack, so threads never share a message.
void SendSoundFontMidi(uint8_t status, uint8_t data1, uint8_t data2, int64_t dueNs = 0);
void SetSynthDrumChannel(int16_t channel, int32_t drum);
void ResetSynthEngine();
void ApplySynthReverbChorus();
void SetSynthFineTuning();
void SetupSynthEqBands();
void SetSynthReverbType(int16_t type);
void SetSynthDelayType(int16_t type);

}  // namespace tb
