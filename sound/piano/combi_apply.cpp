/*
 * Brings the synth into line with the current COMBI by updating the shared channel state and
 * sending the matching MIDI messages. Choosing a slot copies it from the bank into CurrentCombi,
 * silences the channels and then calls ApplyCombi. That function checks the values, rewrites the
 * channel state under EngineMutex, sends each part's sound and finally signals the panel. Edits
 * made to CurrentCombi are lost on a slot change unless they were stored in the bank first.
 */
#include "sound/piano/combi_apply.h"

#include <algorithm>
#include <mutex>

#include "midi/channel_resets.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"
#include "sound/piano/combi.h"
#include "sound/sound_events.h"

namespace tb {
namespace {

bool OnChannel(int part) {
  const uint8_t ch = CurrentCombi().Channel[part];
  return ch >= 1 && ch <= 16;
}

// Needs OnChannel to hold for the part. Channel 16 turns kind 0xB0 into status 0xBF, but channel 0
// would give 0xAF, which is another kind of message.
void SendOnPart(int part, uint8_t kind, uint8_t data1, uint8_t data2) {
  SendMidiShort(static_cast<uint8_t>(kind + CurrentCombi().Channel[part] - 1), data1, data2, true);
}

// False when a value of the COMBI has no place on the panel or in a MIDI message.
bool CombiFits(const Combi& c) {
  // The fields are unsigned, so only the upper limit needs a test. Channels are not checked here,
  // since OnChannel skips a part without one.
  const auto data = [](int v) { return v <= 127; };
  if (c.MidiInChannel > 16 || c.MfxPreset >= kCombiMfxPresets || !data(c.DelaySend) || !data(c.CombiVolume) ||
      !data(c.OrganRevFreq))
    return false;
  for (int p = 0; p < kCombiParts; ++p) {
    for (const Combi::Parts* field :
         {&c.KeyFrom, &c.KeyTo, &c.VelFrom, &c.VelTo, &c.Transpose, &c.Volume, &c.Program, &c.BankMsb, &c.BankLsb,
          &c.Pan, &c.Reverb, &c.Chorus, &c.Resonance, &c.Cutoff, &c.Attack, &c.Release, &c.Portamento, &c.Detune})
      if (!data((*field)[p])) return false;
  }
  return true;
}

void ChooseSlot(int number) {
  CurrentCombiNumber() = static_cast<uint8_t>(number);
  CurrentCombi() = CombiBank()[number];
  // Silencing comes before applying, so that controllers it resets are set again by the new COMBI.
  SilenceCombiChannels();
  ApplyCombi();
}

}  // namespace

void SilenceCombiChannels() {
  std::lock_guard lock(EngineMutex());
  if (Settings().SoundFonts)
    PanicAllChannels();
  else
    ResetChannelControllers();
}

int PartVolumeLabel(int part) {
  // The factor 1.27 stretches a volume of 100 to 127. The result is cut to a whole number and not
  // limited: volume 120 at master 100 shows 152.
  return static_cast<int>(Song().MasterMidiVolume / 100.0 * CurrentCombi().Volume[part] * 1.27);
}

void SendPartVolume(int part) {
  if (!OnChannel(part)) return;
  const Combi& c = CurrentCombi();
  // With master 50, part volume 100 and CombiVolume 127 this is 63.5, sent as 63. The limit of 127
  // is applied before the narrowing to a byte.
  const int v = static_cast<int>(Song().MasterMidiVolume / 100.0 * c.Volume[part] * 1.27 * c.CombiVolume / 127.0);
  SendOnPart(part, 0xB0, 7, static_cast<uint8_t>(std::min(v, 127)));
}

void SendPartFineTune(int value, int part) {
  if (!OnChannel(part)) return;
  // Controllers 101 and 100 select the parameter that controller 6 then sets, so they must go
  // first.
  SendOnPart(part, 0xB0, 101, 0);
  SendOnPart(part, 0xB0, 100, 1);
  SendOnPart(part, 0xB0, 6, static_cast<uint8_t>(std::clamp(value, 0, 127)));
}

void ApplyCombi(bool noRetry) {
  Combi& c = CurrentCombi();
  if (!CombiFits(c)) {
    if (noRetry) return;
    // The reset writes into the same object that c refers to. Passing true below limits the
    // recursion to one further call.
    ResetCombi(PianoMode());
    ApplyCombi(true);
    return;
  }
  {
    std::lock_guard lock(EngineMutex());
    // All 16 channels go back to neutral first, so a channel that no part uses any more keeps
    // nothing of the previous COMBI. Where two parts share a channel, the later one overwrites the
    // earlier.
    for (int ch = 1; ch <= 16; ++ch) {
      ChannelEntry& e = Channels().ChannelState[ch];
      e.ChannelPan = 64;
      e.ReverbSend = e.ChorusSend = 0;
      e.Timbre = e.Cutoff = e.AttackTime = e.ReleaseTime = e.DecayTime = e.VibratoDepth = 64;
      e.FineTuning = 64;
      e.PortamentoTime = 0;
      e.ChannelVolume = 127;
    }
    for (int p = 0; p < kCombiParts; ++p) {
      if (!OnChannel(p)) continue;
      ChannelEntry& e = Channels().ChannelState[c.Channel[p]];
      e.ChannelPan = c.Pan[p];
      e.ReverbSend = c.Reverb[p];
      e.ChorusSend = c.Chorus[p];
      e.Timbre = c.Resonance[p];
      e.Cutoff = c.Cutoff[p];
      e.AttackTime = c.Attack[p];
      e.ReleaseTime = c.Release[p];
      e.PortamentoTime = c.Portamento[p];
      e.FineTuning = c.Detune[p];
      e.ChannelVolume = c.Volume[p];
    }
  }
  PianoMode() = DetectCombiMode(c);
  for (int p = 0; p < kCombiParts; ++p) {
    if (!OnChannel(p)) continue;
    // Both bank controllers must precede the program change below, because a synth picks the
    // program from the bank selected last.
    const struct { uint8_t controller, value; } sends[] = {
        {10, c.Pan[p]},    {72, c.Release[p]}, {71, c.Resonance[p]}, {91, c.Reverb[p]},
        {93, c.Chorus[p]}, {74, c.Cutoff[p]},  {73, c.Attack[p]},    {0, c.BankMsb[p]},
        {32, c.BankLsb[p]}};
    for (const auto& s : sends) SendOnPart(p, 0xB0, s.controller, s.value);
    SendOnPart(p, 0xC0, c.Program[p], 0);
    SendOnPart(p, 0xB0, 5, c.Portamento[p]);
    SendOnPart(p, 0xB0, 65, c.Portamento[p] != 0 ? 127 : 0);
    int fineTuning = 64;
    {
      std::lock_guard lock(EngineMutex());
      ChannelEntry& e = Channels().ChannelState[c.Channel[p]];
      e.BankMsb = c.BankMsb[p];
      e.BankLsb = c.BankLsb[p];
      e.ChannelProgram = c.Program[p];
      // Read back from the channel state, not from the part: if parts with Detune 60 and 70 share
      // a channel, both send 70.
      fineTuning = e.FineTuning;
    }
    SendPartFineTune(fineTuning, p);
  }
  // Goes out once, on channel 1, whichever channels the parts use.
  SendMidiShort(0xB0, 85, c.DelaySend, true);
  for (int p = 0; p < kCombiParts; ++p) SendPartVolume(p);
  for (int ch = 0; ch < 16; ++ch) SendMidiShort(static_cast<uint8_t>(0xB0 + ch), 123, 0, true);
  // Emitted with no EngineMutex lock of this function held, after all the messages are out.
  emit sound::Events().CombiApplied();
}

void COMBI_CHANGE(int number) {
  // Songs and events pass a stored byte unchecked: only the bank's own slots are chosen.
  if (number < 0 || number >= kCombiBankSize) return;
  ChooseSlot(number);
}

// The sum is an int, so slot 127 gives 128 and is held at 127 without wrapping; COMBI_DOWN
// likewise turns -1 into 0.
void COMBI_UP() { ChooseSlot(std::min(CurrentCombiNumber() + 1, kCombiBankSize - 1)); }

void COMBI_DOWN() { ChooseSlot(std::max(CurrentCombiNumber() - 1, 0)); }

}  // namespace tb
