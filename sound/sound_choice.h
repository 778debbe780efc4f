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
};
// Also makes the family's first program the one the menu items count from.
FamilyMenu ChooseFamily(int family);

// A chosen item of the sound menu for the selected channel: one of the family's eight
// (BankSound 0..7) or an extra voice (1..128). While the remapping window is open the sound
// is only picked for it.
void ChooseBankSound(int index);
void ChooseExtraVoice(int index);

}  // namespace tb
