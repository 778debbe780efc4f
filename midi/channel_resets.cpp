/*
 * Sends the control changes and note-offs that silence or reset the 16 MIDI channels, counted from
 * 1. The three silencing calls for normal use lock EngineMutex() for their whole run, while
 * ResetChannelControllers locks it just to copy what it needs from the channel table. That
 * function is the longest path: it sends per-channel messages first, then lets SendSongStartReset
 * reset the synth or the MIDI outputs.
 */
#include "midi/channel_resets.h"

#include <array>
#include <chrono>
#include <mutex>
#include <thread>

#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Control change status for a channel counted from 1: channel 10 gives 0xB0 + 9 = 0xB9.
uint8_t Cc(int channel) { return static_cast<uint8_t>(0xB0 + channel - 1); }

void Pause(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

void AllSoundOff() {
  std::lock_guard lock(EngineMutex());
  const bool styleRuns = StylePlayerRunning();
  for (int ch = 1; ch <= 16; ++ch) {
    // A running style player owns the drum channel, and All Sound Off here would cut its drums.
    if (ch == 10 && styleRuns) continue;
    SendMidiShort(Cc(ch), 120, 0, false);
  }
}

void ChannelSoundOff(uint8_t channel) {
  std::lock_guard lock(EngineMutex());
  // Outside 1 to 16 the status would become another message: 0 gives 0xAF, 17 gives 0xC0, a
  // program change.
  if (channel < 1 || channel > 16) return;
  SendMidiShort(Cc(channel), 120, 0, false);
}

void PanicAllChannels() {
  for (int ch = 1; ch <= 16; ++ch) {
    SendMidiShort(Cc(ch), 120, 0, true);
    SendMidiShort(Cc(ch), 64, 0, true);
    SendMidiShort(Cc(ch), 121, 0, true);
  }
}

void NotesOffChannel(uint8_t channel) {
  std::lock_guard lock(EngineMutex());
  if (channel < 1 || channel > 16) return;
  ChannelTables& t = Channels();
  for (int note = 0; note < 128; ++note) {
    if (!t.Sounding(channel, note)) continue;
    // A note-on with velocity 0 counts as a note-off in MIDI.
    SendMidiShort(static_cast<uint8_t>(0x90 + channel - 1), static_cast<uint8_t>(note), 0, false);
    t.SetSounding(channel, note, false);
    // Several entries can hold the same note, so the scan goes on after a match; -1 marks an entry
    // as empty.
    for (int16_t& k : t.NoteOnKey[channel]) {
      if (k == note) k = -1;
    }
  }
}

void ResetChannelActivity() {
  for (int ch = 1; ch <= 16; ++ch) {
    Channels().ChannelState[ch].ChannelActivity = false;
    Channels().ChannelState[ch].LastVelocity = 0;
  }
  midi::Raise(&midi::MidiEvents::ActivityDisplaysResetRequested);
}

// Raised at once, also while events are held: the slots are empty before a seek refills them.
void ClearLyricSlots() { emit midi::Events().LyricSlotsClearRequested(); }

void ResetChannelControllers() {
  const ProgramSettings& o = Settings();
  const bool engineOn = o.SoundFonts;
  // The messages, the synth's calls and the pauses go out without the engine mutex.
  std::array<bool, 17> delaySent{};
  {
    std::lock_guard lock(EngineMutex());
    for (int ch = 1; ch <= 16; ++ch) delaySent[ch] = Channels().ChannelState[ch].Controller85 != 0;
  }
  for (int ch = 1; ch <= 16; ++ch) {
    if (engineOn) Synth().SetSynthDrumChannel(ch, ch == 10 ? 1 : 0);
    SendMidiShort(Cc(ch), 64, 0, false);
    SendMidiShort(Cc(ch), 121, 0, false);
    if (delaySent[ch]) SendMidiShort(Cc(ch), 85, 0, false);
    if (o.allowMMout && !engineOn) {
      const int ports = MidiOutPortCount();
      // Every port by its number, 0 included.
      for (int p = 0; p < ports; ++p) {
        SendMidiShortToPort(Cc(ch), 120, 0, static_cast<uint8_t>(p), false);
      }
    }
  }
  // SendSongStartReset tests this flag too; testing it here also saves both pauses.
  if (!Ui().DrummerPanelShown) {
    Pause(o.SysExSleep);
    SendSongStartReset();
    Pause(o.SysExSleep);
  }
  if (o.MIDISYNTHCHRD != 0) Synth().SetSynthFineTuning();
}

void SendSongStartReset() {
  if (Ui().DrummerPanelShown) return;
  const ProgramSettings& o = Settings();
  if (!o.resetGSPrimaDellaSong) return;
  if (o.SoundFonts) {
    Synth().ResetSynthEngine();
  } else if (!o.vstiout) {  // no VST instrument loads on Linux: there is none to reset
    // Mode 1 resets every output, other values just the one configured device.
    if (o.SysexMode == 1) {
      ResetAllMidiOutputs();
    } else {
      SendDeviceReset(o.MidiDevice0ForFirstDefaultWindow);
    }
    midi::Raise(&midi::MidiEvents::ReapplySoundsFlagClearRequested);
  }
}

}  // namespace tb
