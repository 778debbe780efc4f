/*
 * Sets the channels' programs from a cover style or from the song, lets the automatic
 * multi-effects follow them, and labels the mixer strips with their outputs. A style change
 * gathers its program changes under the engine mutex, sends them after releasing it, and stores
 * each program in its channel. The effect step comes last because it reads those stored programs.
 * The labels are worked out separately from the settings, the multitrack state and the channels'
 * ports.
 */
#include "sound/default_channel_sounds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "audio/audio_output_names.h"
#include "audio/audio_song_state.h"
#include "core/cp1252.h"
#include "core/text_conversions.h"
#include "core/ui_state.h"
#include "midi/engine_interfaces.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// The programs of styles 1 to 10 on channels 1 to 16.
constexpr uint8_t kCoverPrograms[10][16] = {
    {0, 32, 25, 67, 71, 24, 25, 49, 5, 8, 4, 24, 0, 11, 107, 0},          // Unplugged
    {1, 32, 25, 71, 73, 26, 24, 49, 11, 32, 26, 27, 0, 11, 26, 0},        // Jazz
    {2, 33, 2, 29, 31, 26, 90, 48, 28, 16, 29, 28, 2, 83, 18, 0},         // Rock
    {7, 38, 2, 81, 82, 88, 90, 51, 54, 25, 4, 28, 2, 83, 80, 2},          // Dance
    {1, 32, 2, 0, 0, 11, 48, 0, 48, 0, 0, 0, 2, 45, 1, 2},                // Piano
    {1, 35, 4, 17, 0, 13, 48, 16, 42, 0, 4, 0, 2, 45, 17, 11},            // Vintage
    {13, 32, 11, 79, 0, 13, 54, 16, 52, 0, 10, 25, 2, 77, 17, 105},       // Melodies
    {4, 34, 4, 87, 2, 7, 50, 51, 89, 8, 5, 0, 26, 30, 27, 29},            // Live band
    {1, 33, 25, 22, 66, 25, 3, 50, 27, 32, 4, 24, 0, 26, 4, 27},          // Blues
    {2, 87, 7, 81, 80, 24, 93, 98, 89, 127, 100, 104, 0, 85, 108, 0},     // Electro Music
};

using ProgramChange = std::pair<uint8_t, uint8_t>;  // status, program

// The song's program changes up to the song position and the first one beyond it.
std::vector<ProgramChange> SongProgramChanges() {
  // Reads the song's events, so the caller holds EngineMutex(). The break comes after the push, so
  // the event that first passes the position is still taken when it is a program change: at
  // position 500 a change at 600 is taken and one at 700 is not.
  std::vector<ProgramChange> out;
  const SongModel& m = Song();
  const int32_t last = EventCountInSlots();
  for (int32_t i = 0; i <= last; ++i) {
    const SongEvent& e = m.SongEventList[i];
    if ((e.EventStatus & 0xF0) == 0xC0) out.emplace_back(e.EventStatus, e.EventData1);
    if (e.EventTime > m.SongPosition) break;
  }
  return out;
}

}  // namespace

// A style outside 0..10 leaves the list empty and the locks as they are; the effect loop at the
// end still runs.
void SendDefaultChannelSounds(int style) {
  std::vector<ProgramChange> changes;
  if (style >= 0 && style <= 10) {
    std::lock_guard lock(EngineMutex());
    for (int c = 1; c <= 16; ++c) Channels().ChannelState[c].ProgramLock = style != 0;
    if (style == 0) {
      changes = SongProgramChanges();
    } else {
      // Style 8 on channel 4 gives status 0xC3 with program 87, from row 7, column 3 of the table.
      for (int c = 1; c <= 16; ++c)
        changes.emplace_back(static_cast<uint8_t>(0xC0 + c - 1), kCoverPrograms[style - 1][c - 1]);
    }
  }
  // The mutex is taken afresh for each store and is not held here during the send. The status's
  // low four bits are the channel from 0, so 0xCF stores into channel 16.
  for (const auto& [status, program] : changes) {
    SendMidiShort(status, program, 0, false);
    std::lock_guard lock(EngineMutex());
    Channels().ChannelState[(status & 0x0F) + 1].ChannelProgram = program;
  }
  for (int c = 1; c <= 16; ++c) ApplyChannelSound(c);
}

void ApplyChannelSound(int channel) {
  const ProgramSettings& o = Settings();
  if (channel < 1 || channel > 16 || channel == 10 || !o.SoundFonts || !o.mfxAuto) return;
  int preset = 0;
  {
    // The preset is chosen and stored under the mutex, then carried out of the block so that the
    // synth call runs after its release.
    std::lock_guard lock(EngineMutex());
    ChannelEntry& c = Channels().ChannelState[channel];
    preset = Synth().AutoMfxPreset(c.ChannelProgram, c.BankMsb);
    c.MfxPreset = static_cast<uint8_t>(preset);
  }
  // The synth call counts channels from 0, the table from 1.
  Synth().ApplyChannelMfx(channel - 1, preset);
}

void RefreshDeviceOutLabels() {
  const ProgramSettings& o = Settings();
  const auto show = [](int strip, const std::string& caption, const std::string& tip) {
    midi::Raise(&midi::MidiEvents::DeviceOutLabelShown, strip, caption, tip);
  };
  // The order of the branches is the order of precedence: multitrack, synth, instrument, then MIDI
  // port. The lock is looked at in the last case alone.
  for (int i = 1; i <= 16; ++i) {
    if (AudioState().MultitrackLoaded) {
      // TrackOutput counts from 0 and the caption from 1. The index into the names and ASIO
      // channels stops at 4, though the caption shows n itself.
      const int n = MultitrackTrack()[size_t(i - 1)].TrackOutput + 1;
      std::string tip = "Audio out device :" + AudioOutputNames()[size_t(std::min(n, 4))];
      if (o.AsioDriver) {
        // The stored first channel counts from 0, so 4 is shown as (5-6).
        const int first = o.Asout[size_t(std::min(n, 4))];
        tip += "(" + std::to_string(first + 1) + "-" + std::to_string(first + 2) + ")";
      }
      show(i, "OUT :" + std::to_string(n), tip);
    } else if (o.SoundFonts && o.midiTse) {
      show(i, "TSE+MIDI", "'Tamboro Vivod Engine' + Midi Out");
    } else if (o.SoundFonts) {
      show(i, "TSE", "Midi out device 'Tamboro Vivod Engine' on Default Audio Device");
    } else if (o.vstiout) {
      show(i, "VSTi", "VSTi " + o.vstiDLL);
    } else if (!Ui().CheckLock) {
      // Port p is device p, listed as entry p + 1; port 0 is the default.
      const uint8_t port = Channels().ChannelState[size_t(i)].OutputPort.load();
      const std::string name = port != 0 ? MidiOutDeviceText(port + 1) : std::string();
      // An empty name, from port 0 or from an entry without text, gets the default label.
      // Otherwise the caption keeps 7 characters of the name and the tip has it whole.
      if (name.empty()) show(i, "-", "Midi out device : Default Midi Out Port");
      else show(i, Utf8Left(TrimSpaces(name), 7), "Midi out device " + name);
    }
  }
}

}  // namespace tb
