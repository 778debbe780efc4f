/*
 * Turns a pick in the sound menus into MIDI messages and channel state, and supplies the captions
 * and labels those menus show. ChooseFamily stores the first program of a family in the shared
 * SoundChoice state, and ChooseBankSound and ChooseExtraVoice count from it, so the family has to
 * be chosen before an item. Both hand their sound to Choose, which keeps it for the remapping
 * window or sends it to the selected channel. The program and banks of a channel are written under
 * EngineMutex, while the MIDI sends happen outside the lock.
 */
#include "sound/sound_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "audio/audio_output_names.h"
#include "audio/audio_song_state.h"
#include "audio/synth_engine.h"
#include "audio/synth_messages.h"
#include "core/program_reset.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "sound/default_channel_sounds.h"
#include "sound/user_sounds.h"

namespace tb {
namespace {

constexpr std::array<const char*, 16> kInstrumentFamilies{
    "Piano", "Chrom.", "Organ", "Guitar", "Bass", "Strings", "Ensemble", "Brass",
    "Reed",  "Pipe",   "S.Lead", "S.Pad", "S.Efx", "Ethnic", "Perc.", "Pure Efx"};
// Slots 12 and 13 stay blank here because FamilyCaptions fills them in for the drum kits.
constexpr std::array<const char*, 16> kKitFamilies{
    "Std. Kit", "Room Kit.", "Power Kit", "Elec. Kit", "Jazz Kit", "Brush Kit", "Orchestra", "Sfx Kit",
    "Legacy",   "FM-XG",     "XG-Extra",  "-",         "",          "",          "-",         "-"};

bool ExtraPackInUse() {
  return AudioRun().ExtraPackInstalled && Settings().SoundFonts && !Settings().nimbusoff;
}

// The name is taken by value because it is upper-cased in place; the unsigned char parameter keeps
// toupper defined for bytes above 127.
bool ContainsUnknown(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return name.find("UNKNOWN") != std::string::npos;
}

// The sound on the selected channel, as the sound menus send it.
void SendChosenSound(int program, uint8_t msb, uint8_t lsb) {
  // Channels count from 1 and index ChannelState directly, while the MIDI status bytes carry ch -
  // 1: channel 10 sends 0xB9 and 0xC9.
  const int ch = SoundChoice().SelectedChannel;
  if (ch < 1 || ch > 16) return;
  // A user sound goes through SendUserSound instead of a plain program change. Its number there is
  // the program less 127, so program 130 is passed as 3.
  if (program >= kFirstUserProgram) {
    {
      std::lock_guard lock(EngineMutex());
      Channels().ChannelState[size_t(ch)].ChannelProgram = program;
    }
    SendUserSound(ch, program - 127);
  } else {
    const uint8_t port = Channels().ChannelState[size_t(ch)].OutputPort.load();
    // Without the synth the sound needs an open MIDI port. Leaving here, before the first send,
    // also keeps the channel's stored program and banks as they were.
    if (!Settings().SoundFonts && GetMidiOutState(port) != "OPEN") return;
    const uint8_t control = static_cast<uint8_t>(0xB0 + ch - 1);
    // Both bank select halves go out before the program change, since a MIDI receiver applies a
    // new bank only with the next program change.
    SendMidiShort(control, 0, msb, false);
    SendMidiShort(control, 32, lsb, false);
    SendMidiShort(static_cast<uint8_t>(0xC0 + ch - 1), static_cast<uint8_t>(program), 0, false);
    std::array<std::pair<uint8_t, uint8_t>, 7> stored;
    {
      // The new sound is stored and the channel's controller values are copied in one locked step;
      // they are sent from the copy, so the lock is not held during the sends.
      std::lock_guard lock(EngineMutex());
      ChannelEntry& c = Channels().ChannelState[size_t(ch)];
      c.ChannelProgram = program;
      c.BankMsb = msb;
      c.BankLsb = lsb;
      stored = {{{71, c.Timbre}, {74, c.Cutoff}, {73, c.AttackTime}, {72, c.ReleaseTime},
                 {75, c.DecayTime}, {77, c.VibratoDepth}, {76, c.VibratoRate}}};
    }
    for (const auto& [controller, value] : stored) SendMidiShort(control, controller, value, false);
    if (ch == 10) {
      ResetDrumNoteEdits();
      DrumNoteEditsActive() = false;
    }
    ApplyChannelSound(ch);
  }
  Channels().ChannelState[size_t(ch)].ChannelActivity = false;
}

// A piano part's sound: bank select and program change only, direct like all the piano
// sends; the piano's status timer takes them from the channel state into its COMBI.
void SendPianoSound(int program, uint8_t msb, uint8_t lsb) {
  const int ch = SoundChoice().SelectedChannel;
  // User programs, from 128 up, are dropped here: a program change carries only 0 to 127.
  if (ch < 1 || ch > 16 || program < 0 || program > 127) return;
  const uint8_t control = static_cast<uint8_t>(0xB0 + ch - 1);
  SendMidiShort(control, 0, msb, true);
  SendMidiShort(control, 32, lsb, true);
  SendMidiShort(static_cast<uint8_t>(0xC0 + ch - 1), static_cast<uint8_t>(program), 0, true);
  std::lock_guard lock(EngineMutex());
  ChannelEntry& c = Channels().ChannelState[size_t(ch)];
  c.ChannelProgram = program;
  c.BankMsb = msb;
  c.BankLsb = lsb;
}

// The remapping window is tested first, so it wins over the piano. It keeps the program and bank
// MSB but not the LSB, and nothing is sent or stored in a channel.
void Choose(int program, uint8_t msb, uint8_t lsb) {
  SoundChoiceState& s = SoundChoice();
  if (s.RemapWindowOpen) {
    s.PickedProgram = program;
    s.PickedBankMsb = msb;
    return;
  }
  if (s.PianoSoundChoice)
    SendPianoSound(program, msb, lsb);
  else
    SendChosenSound(program, msb, lsb);
}

}  // namespace

SoundChoiceState& SoundChoice() {
  static SoundChoiceState state;
  return state;
}
const ProgramStateReset kSoundChoiceReset("SoundChoice", [] { SoundChoice().reset(); });

std::array<std::string, 28> FamilyCaptions(int kind) {
  std::array<std::string, 28> captions;
  const auto& families = kind == 1 ? kKitFamilies : kInstrumentFamilies;
  for (size_t i = 0; i < 16; ++i) captions[i] = families[i];
  if (kind == 1) {
    const bool inUse = ExtraPackInUse();
    // The version text is compared as a number; the small tolerance lets exactly 1.10 pass despite
    // rounding. Text that atof cannot read gives 0, hence the single kit caption.
    const bool twoKits = inUse && std::atof(SynthEngine().ExtraPackVersion.c_str()) >= 1.10 - 1e-9;
    captions[12] = twoKits ? "NIMBUS Kit 1" : inUse ? "NIMBUS Kit" : "-";
    captions[13] = twoKits ? "NIMBUS Kit 2" : "-";
  }
  for (size_t i = 16; i < 28; ++i) captions[i] = "USER " + std::to_string(i - 15);
  return captions;
}

FamilyMenu ChooseFamily(int family) {
  FamilyMenu menu;
  SoundChoiceState& s = SoundChoice();
  // The clamp keeps all eight names inside the tables: family 27 starts at program 216 and ends at
  // 223.
  s.FamilyFirstProgram = std::clamp(family, 0, 27) * 8;
  const bool drums = s.SelectedChannel == 10;
  const auto& names = drums ? SoundTables().DrumKitNameTable : SoundTables().SoundNameTable;
  // Check marks appear only for kits from program 96 up, which is family 12, and only where the
  // name no longer reads as unknown.
  const bool marks = drums && ExtraPackInUse() && s.FamilyFirstProgram >= 96;
  for (int k = 0; k < 8; ++k) {
    menu.Captions[size_t(k)] = names[size_t(s.FamilyFirstProgram + k)];
    menu.Checked[size_t(k)] = marks && !ContainsUnknown(menu.Captions[size_t(k)]);
  }
  // List 0 holds channel 10's voices and family f uses list f + 1. User families give 17 or more,
  // for which the menu comes back with blank items.
  menu.ExtraVoices = FillExtraVoiceMenu(drums ? 0 : s.FamilyFirstProgram / 8 + 1);
  return menu;
}

void MarkChannelSound(FamilyMenu& menu, int family, int program, int bankMsb, int bankLsb) {
  menu.DefaultItem = -1;
  if (family < 0 || family >= 16 || program < 0 || program / 8 != family) return;
  if (bankMsb == 0 && bankLsb == 0) {
    // On bank 0 the item is the position in the family: program 42 in family 5 marks item 2.
    menu.DefaultItem = program % 8;
    return;
  }
  const int list = SoundChoice().SelectedChannel == 10 ? 0 : family + 1;
  const SoundFamily& voices = SoundTables().ExtraSounds[size_t(list)];
  for (int k = 1; k <= 127; ++k) {
    const ExtraSound& e = voices[size_t(k)];
    if (e.Program == program && e.BankMsb == bankMsb && e.BankLsb == bankLsb) menu.DefaultItem = 8 + k;
  }
}

std::string ChannelSoundName(int channel, int program, int bankMsb, int bankLsb) {
  if (program < 0 || program >= kNameTableSize) return {};
  if ((bankMsb != 0 || bankLsb != 0) && program < 128) {
    // The false makes the lookup search the extra voices even for channel 10; without a match the
    // result is the melodic table name prefixed with "@_".
    return GetInstrumentName(program, uint8_t(bankMsb), uint8_t(bankLsb), false);
  }
  const auto& names = channel == 10 ? SoundTables().DrumKitNameTable : SoundTables().SoundNameTable;
  return names[size_t(program)];
}

ChannelOutputLabel ChannelOutputOf(int channel) {
  const ProgramSettings& o = Settings();
  if (channel < 1 || channel > 16) return {};
  const uint8_t port = Channels().ChannelState[size_t(channel)].OutputPort.load();
  // The synth is tested first, so its label wins even when the VST output is also switched on.
  if (o.SoundFonts) {
    return {ChannelOutputKind::Synth, o.midiTse ? "TSE+MIDI" : AudioOutputNames()[std::min<size_t>(port, 4)]};
  }
  if (o.vstiout) return {ChannelOutputKind::Vsti, "VSTi device out"};
  return {ChannelOutputKind::Midi, MidiOutDeviceText(port + 1)};
}

void ChooseBankSound(int index) {
  if (index < 0 || index > 7) return;
  Choose(SoundChoice().FamilyFirstProgram + index, 0, 0);
}

void ChooseExtraVoice(int index) {
  if (index < 1 || index > 128) return;
  const SoundChoiceState& s = SoundChoice();
  const int family = s.SelectedChannel == 10 ? 0 : s.FamilyFirstProgram / 8 + 1;
  // The user families have no extra voice list: family 16 gives 17 here and stops.
  if (family > 16) return;
  const ExtraSound e = SoundTables().ExtraSounds[size_t(family)][size_t(index)];
  Choose(e.Program, e.BankMsb, e.BankLsb);
}

}  // namespace tb
