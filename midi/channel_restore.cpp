/*
 * Brings one channel back to its defaults and then to what the song has set by the play position.
 * The defaults are written first and the song is scanned over them, both under the engine mutex,
 * while the resulting messages wait in a list until it is released. After sending, the fader and
 * sound controllers follow, and a second locked section settles delay, transpose and MFX from the
 * program and bank just found.
 */
#include "midi/channel_restore.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "midi/channel_mixing.h"
#include "midi/engine_interfaces.h"
#include "midi/note_release.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// A short message held back until the mutex is free; a program change leaves data2 at 0.
struct Message {
  uint8_t status, data1, data2;
};

void ResetUserSettings(ChannelEntry& e, int c) {
  e.ProgramLock = e.MfxLock = false;
  // Each bank byte has its own lock, so one can be cleared while the other stays.
  if (!e.BankMsbFixed) e.BankMsb = 0;
  if (!e.BankLsbFixed) e.BankLsb = 0;
  e.ChannelVolumePercent = static_cast<uint8_t>(Settings().BaseMidiVol);
  e.ChannelPan = 64;
  e.ReverbSend = e.ChorusSend = e.Controller85 = 0;
  e.Cutoff = e.Timbre = e.AttackTime = e.DecayTime = e.ReleaseTime = 64;
  e.VibratoDepth = e.VelocityOffset = e.VibratoRate = 64;
  e.KeyShift = 0;
  e.ChannelVolume = 127;
  e.OutputChannel = static_cast<uint8_t>(c);
}

// The song's own sound and mix messages for channel c from its start to the play position,
// applied to the channel as they are collected.
std::vector<Message> ChaseSongMessages(ChannelEntry& e, int c) {
  const SongModel& m = Song();
  const auto program = static_cast<uint8_t>(0xC0 + c - 1), control = static_cast<uint8_t>(0xB0 + c - 1);
  // The synth's drum channel keeps its own effects.
  const bool drumEffectsKept = c == 10 && Settings().SoundFonts && Settings().drmeffmode != 0;
  std::vector<Message> out;
  // Slots are read from 1. The smaller bound wins: EventCount 10 with 8 list entries gives 7, and
  // an empty list gives -1, so the loop does not run.
  const int32_t last = std::min<int32_t>(m.EventCount, int32_t(m.SongEventList.size()) - 1);
  for (int32_t i = 1; i <= last; ++i) {
    const SongEvent& ev = m.SongEventList[size_t(i)];
    // Stopping here relies on events sorted by time; an event exactly at the position still
    // counts.
    if (ev.EventTime > m.SongPosition) break;
    if (ev.EventStatus == program) {
      e.ChannelProgram = ev.EventData1;
      out.push_back({program, ev.EventData1, 0});
      continue;
    }
    if (ev.EventStatus != control) continue;
    const uint8_t v = ev.EventData2;
    bool send = true;
    switch (ev.EventData1) {
      // The comma keeps the order: send is decided first, then the bank takes v or keeps its fixed
      // value.
      case 0: send = !e.BankMsbFixed, e.BankMsb = send ? v : e.BankMsb; break;
      case 32: send = !e.BankLsbFixed, e.BankLsb = send ? v : e.BankLsb; break;
      case 7: e.ChannelVolume = v; break;
      case 10: e.ChannelPan = v; break;
      // The value is stored even when the message is held back.
      case 91: e.ReverbSend = v, send = !drumEffectsKept; break;
      case 93: e.ChorusSend = v, send = !drumEffectsKept; break;
      default: send = false; break;
    }
    if (send) out.push_back({control, ev.EventData1, v});
  }
  return out;
}

}  // namespace

void RestoreChannel(int c) {
  if (c < 1 || c > 16) return;
  const auto control = static_cast<uint8_t>(0xB0 + c - 1);
  std::vector<Message> chased;
  {
    std::lock_guard lock(EngineMutex());
    ChannelEntry& e = Channels().ChannelState[size_t(c)];
    ResetUserSettings(e, c);
    chased = ChaseSongMessages(e, c);
  }
  for (const Message& m : chased) SendMidiShort(m.status, m.data1, m.data2, false);
  // The sliders' own defaults, as their double clicks give them.
  SetChannelFaderFromBase(c, 100);
  // These controllers rest at 64, the value their fields received in ResetUserSettings.
  for (uint8_t controller : {71, 74, 73, 72, 75, 77, 76}) SendMidiShort(control, controller, 64, false);
  uint8_t mfx = 0;
  {
    std::lock_guard lock(EngineMutex());
    ReleaseChannelNotes(static_cast<uint8_t>(c));  // the key's reset: the notes of the old shift end
    ChannelEntry& e = Channels().ChannelState[size_t(c)];
    e.Controller85 = 0;
    e.Controller85Lock = true;  // the delay slider's reset holds the song's delay off
    e.NoTranspose = false;
    // Channel 10 and a disabled automatic choice leave the preset at 0.
    if (Settings().SoundFonts && Settings().mfxAuto && c != 10) {
      mfx = static_cast<uint8_t>(Synth().AutoMfxPreset(e.ChannelProgram, e.BankMsb));
    }
    e.MfxPreset = mfx;
  }
  SendMidiShort(control, 85, 0, false);
  {
    std::lock_guard lock(EngineMutex());
    ReleaseChannelNotes(static_cast<uint8_t>(c));
  }
  // This call counts channels from 0, so channel 10 goes out as 9.
  Synth().ApplyChannelMfx(c - 1, mfx);
}

}  // namespace tb
