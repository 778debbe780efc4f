#include "midi/channel_resets.h"

#include <chrono>
#include <thread>

#include "midi/engine_links.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

uint8_t Cc(int channel) { return static_cast<uint8_t>(0xB0 + channel - 1); }

void Pause(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

void AllSoundOff() {
  const bool styleRuns = Styles().StylePlayerRunning();
  for (int ch = 1; ch <= 16; ++ch) {
    if (ch == 10 && styleRuns) continue;
    SendMidiShort(Cc(ch), 120, 0, false);
  }
}

void ChannelSoundOff(uint8_t channel) {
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
  if (channel < 1 || channel > 16) return;
  ChannelTables& t = Channels();
  for (int note = 0; note < 128; ++note) {
    if (!t.Sounding(channel, note)) continue;
    SendMidiShort(static_cast<uint8_t>(0x90 + channel - 1), static_cast<uint8_t>(note), 0, false);
    t.SetSounding(channel, note, false);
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
  Transport().ResetActivityDisplays();
}

void ClearLyricSlots() { Transport().ClearLyricSlots(); }

void ResetChannelControllers() {
  const ProgramSettings& o = Settings();
  const bool engineOn = o.SoundFonts;
  for (int ch = 1; ch <= 16; ++ch) {
    if (engineOn) Sounds().SetSynthDrumChannel(ch, ch == 10 ? 1 : 0);
    SendMidiShort(Cc(ch), 64, 0, false);
    SendMidiShort(Cc(ch), 121, 0, false);
    if (Channels().ChannelState[ch].Controller85 != 0) SendMidiShort(Cc(ch), 85, 0, false);
    if (o.allowMMout && !engineOn) {
      const int ports = MidiOutPortCount();
      // Every port by its number, 0 included.
      for (int p = 0; p < ports; ++p) {
        SendMidiShortToPort(Cc(ch), 120, 0, static_cast<uint8_t>(p), false);
      }
    }
  }
  if (!Styles().StylePanelShown()) {
    Pause(o.SysExSleep);
    SendSongStartReset();
    Pause(o.SysExSleep);
  }
  if (o.MIDISYNTHCHRD != 0) Sounds().SetSynthFineTuning();
}

void SendSongStartReset() {
  if (Styles().StylePanelShown()) return;
  const ProgramSettings& o = Settings();
  if (!o.resetGSPrimaDellaSong) return;
  if (o.SoundFonts) {
    Sounds().ResetSynthEngine();
  } else if (o.vstiout) {
    Sounds().ResetVstiChannels();
  } else {
    if (o.SysexMode == 1) {
      ResetAllMidiOutputs();
    } else {
      SendDeviceReset(o.MidiDevice0ForFirstDefaultWindow);
    }
    Sounds().ClearReapplySoundsFlag();
  }
}

}  // namespace tb
