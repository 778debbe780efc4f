/*
 * Carries out what the channel editor asks of a MIDI channel and prepares what its panel shows.
 * Slider moves go through TargetOf, which names the field, the controller and the lock flag of a
 * slider; volume and key are handled apart, as they need more than a byte stored. Table writes are
 * made under EngineMutex(), while controller messages and synth calls follow after it is released.
 * The text and colour helpers depend on their arguments alone.
 */
#include "midi/channel_editor_state.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/text_conversions.h"
#include "midi/channel_mixing.h"
#include "midi/engine_interfaces.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {

// The number that starts a name equals its index. A longer list needs the 25 here and in the
// header and the limit of 24 in ChooseChannelMfx changed together.
const char* const kChannelMfxNames[25] = {
    "No MFX", "1 Light Distortion", "2 Warm Distortion", "3 Overdrive", "4 Classic Distortion",
    "5 Hi Distortion", "6 Heavy metal", "7 Contour", "8 Detune", "9 Sim Phaser", "10Light Compressor",
    "11Medium Compressor", "12Dynamic for Drums", "13Stack Compressor", "14Bass emphasis",
    "15Mid range emphasis 1", "16Mid range emphasis 2", "17Attenuate bass range", "18Phaser + Emphasis",
    "19Dist + Compressor", "20Bass + Compressor", "21Phaser + Compressor", "22Brilliance 1", "23Brilliance 2",
    "24Brilliance 3"};

namespace {

bool ValidChannel(int c) { return c >= 1 && c <= 16; }
ChannelEntry& Entry(int c) { return Channels().ChannelState[size_t(c)]; }

// Describes a slider by pointers to members, so one piece of code can write them all. A null flag
// means that moving the slider locks nothing.
struct SliderTarget {
  uint8_t ChannelEntry::*field;
  int controller;  // -1 none
  bool ChannelEntry::*flag;
};

// Volume and key come back with a null field, which must not be dereferenced; ChannelSliderScroll
// deals with both before it asks.
SliderTarget TargetOf(ChannelSlider s) {
  switch (s) {
    case ChannelSlider::Pan: return {&ChannelEntry::ChannelPan, 10, &ChannelEntry::PanLock};
    case ChannelSlider::Reverb: return {&ChannelEntry::ReverbSend, 91, &ChannelEntry::ReverbLock};
    case ChannelSlider::Chorus: return {&ChannelEntry::ChorusSend, 93, &ChannelEntry::ChorusLock};
    case ChannelSlider::Delay: return {&ChannelEntry::Controller85, 85, &ChannelEntry::Controller85Lock};
    case ChannelSlider::Timbre: return {&ChannelEntry::Timbre, 71, nullptr};
    case ChannelSlider::Cutoff: return {&ChannelEntry::Cutoff, 74, nullptr};
    case ChannelSlider::Attack: return {&ChannelEntry::AttackTime, 73, nullptr};
    case ChannelSlider::Release: return {&ChannelEntry::ReleaseTime, 72, nullptr};
    case ChannelSlider::Decay: return {&ChannelEntry::DecayTime, 75, nullptr};
    case ChannelSlider::Mod: return {&ChannelEntry::VibratoDepth, 77, nullptr};
    case ChannelSlider::ModRate: return {&ChannelEntry::VibratoRate, 76, nullptr};
    // Has no controller: the velocity offset is stored and nothing is sent.
    case ChannelSlider::Dyn: return {&ChannelEntry::VelocityOffset, -1, nullptr};
    case ChannelSlider::Volume:
    case ChannelSlider::Key: break;
  }
  return {nullptr, -1, nullptr};
}

// The low half of the status byte counts channels from 0, so channel 3 sends 0xB2.
void SendControl(int c, int controller, int v) {
  SendMidiShort(static_cast<uint8_t>(0xB0 + c - 1), static_cast<uint8_t>(controller), static_cast<uint8_t>(v), false);
}

}  // namespace

std::optional<int> ChannelSliderDefault(ChannelSlider s) {
  switch (s) {
    case ChannelSlider::Reverb:
    case ChannelSlider::Chorus: return std::nullopt;
    case ChannelSlider::Volume: return 100;
    case ChannelSlider::Delay:
    case ChannelSlider::Key: return 0;
    // 64 is the middle of 0..127. A slider added to the enum lands here unless it gets a case of
    // its own.
    default: return 64;
  }
}

void ChannelSliderScroll(int c, ChannelSlider s, int v) {
  if (!ValidChannel(c)) return;
  if (s == ChannelSlider::Volume) {
    // Whole-number division drops the fraction: with a base of 75, 100 gives 75, 151 gives 113 and
    // 1 gives 0. The clamp to 255 keeps the result within the byte it is stored in.
    const int fader = std::clamp(v * Settings().BaseMidiVol / 100, 0, 255);
    int value = 0;
    {
      std::lock_guard lock(EngineMutex());
      Entry(c).ChannelVolumePercent = static_cast<uint8_t>(fader);
      // Taken under the lock together with the new percent, then sent once the lock is free, so
      // sending does not hold up the clock thread.
      value = ChannelVolumeValue(c, 1.0);
    }
    SendControl(c, 7, value);
    return;
  }
  if (s == ChannelSlider::Key) {
    std::lock_guard lock(EngineMutex());
    ReleaseChannelNotes(static_cast<uint8_t>(c));  // the notes of the old shift end first
    // One octave at most either way: 20 becomes 12.
    Entry(c).KeyShift = std::clamp(v, -12, 12);
    return;
  }
  const SliderTarget t = TargetOf(s);
  // Clamped before the cast, otherwise -1 would wrap to 255; it becomes 0, and 130 becomes 127.
  const auto value = static_cast<uint8_t>(std::clamp(v, 0, 127));
  {
    std::lock_guard lock(EngineMutex());
    ChannelEntry& e = Entry(c);
    e.*t.field = value;
    // Moving the slider sets the lock; nothing in this routine clears it again.
    if (t.flag) e.*t.flag = true;
  }
  if (t.controller >= 0) SendControl(c, t.controller, value);
}

void ToggleChannelKeyLock(int c) {
  if (!ValidChannel(c)) return;
  std::lock_guard lock(EngineMutex());
  Entry(c).NoTranspose = !Entry(c).NoTranspose;
  // Under the same lock as the switch, so no note started with the old setting is left sounding
  // beside the new one.
  ReleaseChannelNotes(static_cast<uint8_t>(c));
}

void ChooseChannelMfx(int c, int preset) {
  // A preset outside the list leaves the channel's preset, its lock and the synth untouched.
  if (!ValidChannel(c) || preset < 0 || preset > 24) return;
  {
    std::lock_guard lock(EngineMutex());
    Entry(c).MfxPreset = static_cast<uint8_t>(preset);
    Entry(c).MfxLock = true;
  }
  // The synth is given the channel counted from 0, so channel 6 goes out as 5.
  Synth().ApplyChannelMfx(c - 1, preset);
}

void ChooseChannelOutput(int c, int k) {
  if (!ValidChannel(c) || k < 0 || k > 16) return;
  std::lock_guard lock(EngineMutex());
  // For channel 6, 0 stores 6 and 9 stores 9.
  Entry(c).OutputChannel = static_cast<uint8_t>(k == 0 ? c : k);
}

void SendEnteredSound(int c, int program, int bankMsb, int bankLsb, bool store) {
  if (!ValidChannel(c)) return;
  const auto pc = static_cast<uint8_t>(std::clamp(program, 0, 127));
  const auto msb = static_cast<uint8_t>(std::clamp(bankMsb, 0, 127));
  const auto lsb = static_cast<uint8_t>(std::clamp(bankLsb, 0, 127));
  // Both bank selects have to go before the program change: a MIDI device applies a bank when the
  // next program arrives.
  SendControl(c, 0, msb);
  SendControl(c, 32, lsb);
  SendMidiShort(static_cast<uint8_t>(0xC0 + c - 1), pc, 0, false);
  // Without store the sound is sent but the table keeps the old program and banks, so the panel
  // still shows those.
  if (!store) return;
  std::lock_guard lock(EngineMutex());
  ChannelEntry& e = Entry(c);
  // The clamped values are stored, the same ones that were sent: a typed 200 is kept as 127.
  e.ChannelProgram = pc;
  e.BankMsb = msb;
  e.BankLsb = lsb;
  e.ProgramLock = true;
}

void SendSoundTestNote(int c, bool on) {
  // The end is a note-on at velocity 0, which MIDI treats as a note-off.
  if (ValidChannel(c)) SendMidiShort(static_cast<uint8_t>(0x90 + c - 1), 66, on ? 120 : 0, false);
}

int EntryBoxValue(const std::string& text, int lo, int hi) {
  // The fraction is cut towards zero, so 12.9 gives 12. Clamping as a double comes before the
  // cast, so a huge number cannot overflow the int. lo must not be above hi.
  return static_cast<int>(std::clamp(std::trunc(LeadingValue(text)), double(lo), double(hi)));
}

ChannelPanelValues ReadChannelPanelValues(int c) {
  ChannelPanelValues v;
  if (!ValidChannel(c)) return v;
  std::lock_guard lock(EngineMutex());
  const ChannelEntry& e = Entry(c);
  // Undoes the slider's scaling, with a second loss of fraction: at a base of 75, slider 151 is
  // stored as 113 and reads back as 150. A base of 0 is taken as 1 to avoid dividing by zero.
  v.volumePercent = 100 * e.ChannelVolumePercent / std::max<int>(1, Settings().BaseMidiVol);
  // At 150 percent a song volume of 127 would give about 190, so it is held to 127; at 100 percent
  // the song's own value comes back.
  v.midiVolume = std::min(127, static_cast<int>(std::nearbyint(v.volumePercent / 100.0 * e.ChannelVolume)));
  v.pan = e.ChannelPan, v.reverb = e.ReverbSend, v.chorus = e.ChorusSend, v.delay = e.Controller85;
  v.keyShift = e.KeyShift;
  v.timbre = e.Timbre, v.cutoff = e.Cutoff, v.attack = e.AttackTime, v.release = e.ReleaseTime;
  v.decay = e.DecayTime, v.mod = e.VibratoDepth, v.modRate = e.VibratoRate, v.dyn = e.VelocityOffset;
  v.muted = e.ChannelMute, v.noTranspose = e.NoTranspose;
  v.mfx = e.MfxPreset;
  v.program = e.ChannelProgram, v.bankMsb = e.BankMsb, v.bankLsb = e.BankLsb;
  v.outputChannel = e.OutputChannel;
  return v;
}

std::string ChannelKindText(int c, int program, bool multitrack) {
  // Tested first, so a multitrack song gives this label on channel 10 too.
  if (multitrack) return "Multitrack";
  if (c == 10) return program > 127 ? "USER KIT" : "Drum Kit";
  return "Normal Channel";
}

std::string SoundInfoText(int program, int bankMsb, int bankLsb, bool pcFrom1) {
  // 255 is the first value shown as empty; 254 is still printed as a number.
  if (program > 254) return "Empty";
  return std::to_string(pcFrom1 ? program + 1 : program) + " , " + std::to_string(bankMsb) + " ," +
         std::to_string(bankLsb);
}

uint32_t VolumeWarningColour(int percent) {
  // Each bound belongs to the cooler colour: 119 is still grey, and 130 and 131 differ.
  if (percent <= 119) return 0xE0E0E0;
  if (percent <= 130) return 0xFFFFC0;
  if (percent <= 140) return 0xFFC080;
  return 0xFC6367;
}

int TickChannelActivity(int c) {
  if (!ValidChannel(c)) return 0;
  ChannelEntry& e = Entry(c);
  int level = e.LastVelocity;
  level = level < 11 ? 0 : level - 10;
  // The hold only raises the level: with a note sounding, 100 still falls to 90, while 25 would
  // fall to 15 and is shown as 20.
  if (e.ChannelActivity && !TransportFlags().Paused) level = std::max(level, 20);
  e.LastVelocity = static_cast<uint8_t>(level);
  return level;
}

}  // namespace tb
