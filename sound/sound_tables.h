#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tb {

// One sound of a bank other than 0: its name (24 characters; empty when it starts with NUL),
// program and bank.
struct ExtraSound {
  std::string Name;
  uint8_t Program = 0, BankMsb = 0, BankLsb = 0;
  bool Empty() const { return Name.empty() || Name[0] == '\0'; }
};

// The sounds beyond bank 0, by family: 0 the drum kits, f = 1..16 the General MIDI group of
// programs 8(f-1) to 8(f-1)+7; entries 1..128 of each (entry 0 unused).
// The families live on the heap: a constant-initialised array of 2,193 strings crashes clang 14.
struct SoundTableState {
  std::vector<std::array<ExtraSound, 129>> ExtraSounds = std::vector<std::array<ExtraSound, 129>>(17);
  void reset() { *this = SoundTableState{}; }
};
SoundTableState& SoundTables();

// The name of preset `preset` in bank `bank` of one of the synth's sound banks (0 the melodic
// bank, 1 the drum kits, 2 the supplementary bank, 3 the extra pack's), empty when it has none.
using PresetNameQuery = std::function<std::string(int soundBank, int preset, int bank)>;

// Families 1..16 from banks 1..16 of the melodic bank (the supplementary bank where it has no
// such preset) and, with the extra pack in use, from its banks 64..96.
void BuildExtraSoundsFromSynth(const PresetNameQuery& presetName);
// The table rebuilt: cleared, then filled from the synth's banks when the synth engine is the
// sound source and skipSynthNames is false.
void LoadSoundTables(bool skipSynthNames);

// The 24-character name of a melodic sound of a bank other than 0 from the table; else (and
// always for a drum kit) "@_" and the 24 characters of the program's bank-0 name.
std::string GetInstrumentName(int program, uint8_t bankMsb, uint8_t bankLsb, bool isDrum);

// The voice text of channel 1..16 as the mixer shows it: on a bank other than 0 the bank's
// own name, else the bank-0 name of the program (the kit name on channel 10); with
// bankNumbers "(program,MSB,LSB)" in front (the program counted from 1 with "PCfrom1");
// "*" in front of all when the remap table replaced the program.
std::string ChannelVoiceText(int channel, bool bankNumbers);

}  // namespace tb
