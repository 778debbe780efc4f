#pragma once
#include <array>
#include <string>
#include <vector>

#include "sound/sound_tables.h"

namespace tb {

// The sound menus' choice: the channel they act on, the first program of the family the
// instrument chooser opened, and, while the remapping window is open, the sound picked for it
// instead of a channel's. While the digital piano opened the chooser, for one of its parts,
// the sound goes straight to that part's channel.
struct SoundChoiceState {
  int SelectedChannel = 1;
  int FamilyFirstProgram = 0;
  bool RemapWindowOpen = false;
  bool PianoSoundChoice = false;
  int PickedProgram = 255, PickedBankMsb = 255;  // 255: nothing picked
  void reset() { *this = SoundChoiceState{}; }
};
SoundChoiceState& SoundChoice();

// The captions of the chooser's 28 family buttons: kind 0 the instrument families, 1 the
// drum kits (the extra pack's kits by its version), each then "USER 1".."USER 12".
std::array<std::string, 28> FamilyCaptions(int kind);

// What the sound menu shows for family button i of the selected channel: the eight sounds'
// names (drum kits on channel 10), which of them carry a check mark, and the extra voices.
struct FamilyMenu {
  std::array<std::string, 8> Captions;
  std::array<bool, 8> Checked{};
  std::vector<ExtraVoiceItem> ExtraVoices;
  int DefaultItem = -1;  // shown bold: 0..7 one of the eight, 8 + k extra voice k; -1 none
};
// Also makes the family's first program the one the menu items count from.
FamilyMenu ChooseFamily(int family);

// The channel editor's menu marks the channel's own sound (program and banks) when it lies
// in the family: one of the eight on bank 0, else the last extra voice with that program and
// banks. The user families mark none.
void MarkChannelSound(FamilyMenu& menu, int family, int program, int bankMsb, int bankLsb);
// The name the channel editor shows for a channel's sound: a melodic bank's own name for a
// program below 128 on a bank other than 0 (on channel 10 too), else the program's table
// name (a kit's on channel 10); empty for a program the tables do not hold.
std::string ChannelSoundName(int channel, int program, int bankMsb, int bankLsb);

// Where the channel editor says a channel sounds: the synth engine (an audio device, or
// "TSE+MIDI" when the MIDI port plays too), the VST instrument, or its MIDI port's device.
enum class ChannelOutputKind { Synth, Vsti, Midi };
struct ChannelOutputLabel {
  ChannelOutputKind Kind = ChannelOutputKind::Midi;
  std::string Caption;
};
ChannelOutputLabel ChannelOutputOf(int channel);

// A chosen item of the sound menu for the selected channel: one of the family's eight
// (BankSound 0..7) or an extra voice (1..128). While the remapping window is open the sound
// is only picked for it.
void ChooseBankSound(int index);
void ChooseExtraVoice(int index);

}  // namespace tb
