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

constexpr int kNameTableSize = 258;
constexpr int kUnknownSoundIndex = 256, kBlankSoundIndex = 257;
using SoundFamily = std::array<ExtraSound, 129>;

// The program's names of its sounds. SoundNameTable and DrumKitNameTable, 24 characters each:
// 0..127 the programs and kits of bank 0, 128..223 the user sounds and kits 1..96, 256
// "* UNKNOWN", 257 blanks. ExtraSounds: the sounds beyond bank 0 by family, 0 the drum kits,
// f = 1..16 the General MIDI group of programs 8(f-1) to 8(f-1)+7; entries 1..128 of each
// (entry 0 unused). The families live on the heap: a constant-initialised array of 2,193
// strings crashes clang 14.
struct SoundTableState {
  std::vector<std::string> SoundNameTable, DrumKitNameTable;
  std::vector<SoundFamily> ExtraSounds = std::vector<SoundFamily>(17);
  SoundTableState();
  void reset() { *this = SoundTableState{}; }
};
SoundTableState& SoundTables();

// A name as the tables keep it: cut or padded with blanks to 24 characters.
std::string Fixed24(std::string name);

// The name of preset `preset` in bank `bank` of one of the synth's sound banks (0 the melodic
// bank, 1 the drum kits, 2 the supplementary bank, 3 the extra pack's), empty when it has none.
using PresetNameQuery = std::function<std::string(int soundBank, int preset, int bank)>;

// Families 1..16 from banks 1..16 of the melodic bank (the supplementary bank where it has no
// such preset) and, with the extra pack in use, from its banks 64..96; kit names 1..128 from
// the supplementary bank's kits (the extra pack's where it has none).
void BuildExtraSoundsFromSynth(const PresetNameQuery& presetName);
// The name tables from the built-in lists, or the synth's presets when the synth engine is
// the sound source and skipSynthNames is false, then the user sounds and kits; the extra
// sounds from the synth or, for another sound set, from ExtraSND.texv.
void LoadSoundTables(bool skipSynthNames);
void LoadSoundTables(bool skipSynthNames, const PresetNameQuery& presetName);
// With the synth's own sound set the extra sounds are the synth's; else ExtraSND.texv is read.
void InitExtraVoices();
// The synth engine plays its built-in sound set ("CSF2" empty or Ro_d2.ide).
bool BuiltInSoundSet();

// One item of the sound menu's extra voices.
struct ExtraVoiceItem {
  std::string Caption;
  bool Visible = false, Checked = false;
};
// Items 1..128 for a family: an empty entry hidden, an extra pack's sound (bank 64 and up)
// checked; a family above 16 hides all.
std::vector<ExtraVoiceItem> FillExtraVoiceMenu(int family);

// The whole extra sound table to and from a voice list (ExtraSND.texv, .tbvl). A failure
// shows its message; a load that fails, or finds no file, leaves the table as it was.
bool SaveExtraSounds(const std::string& path);
bool LoadExtraSounds(const std::string& path);
std::string ExtraSoundsFilePath();
// The file dialogs around them; a cancel or a "No" to overwriting does nothing.
void ExportVoiceList();
void ImportVoiceList();

// The 24-character name of a melodic sound of a bank other than 0 from the table; else (and
// always for a drum kit) "@_" and the 24 characters of the program's name.
std::string GetInstrumentName(int program, uint8_t bankMsb, uint8_t bankLsb, bool isDrum);
// The table name of a program (a kit on channel 10), "-" where the tables have none.
std::string ProgramName(int program, bool isDrum);

// The voice text of channel 1..16 as the mixer shows it: on a bank other than 0 the bank's
// own name, else the table name of the program (the kit name on channel 10); with
// bankNumbers "(program,MSB,LSB)" in front (the program counted from 1 with "PCfrom1");
// "*" in front of all when the remap table replaced the program.
std::string ChannelVoiceText(int channel, bool bankNumbers);

}  // namespace tb
