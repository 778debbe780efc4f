#pragma once
#include <atomic>
#include <cstdint>

namespace tb {

// Values worked out from Settings() for the engines, each in this one place so that every
// engine that needs one reads the same.

// The sequencer clock's period and the song time one tick advances at tempo 1, ms:
// "RisTimer", at least 1.
int32_t ClockPeriodMs();

// The device of audio output 0 to 4: the synth streams ("TSE device"), the song players
// ("Audio device 0 for default"), the cue player ("Audio device Sec -1 for NoUse", -1 not
// used), the second track ("2ndtrak audio") and the fourth output ("4thOut"). Its routing
// is Settings().Rout[output].
int16_t AudioOutputDevice(int output);

// The part of the background picture cut away, percent: the crop table's entry for
// "ImageCrop", 0 past the table.
int32_t BackgroundCropPercent();

// The level a multitrack song's tracks count as full: "BaseMtkVol", 75 when not set.
int BaseMultitrackLevel();

// What the MIDI input thread and the output router read of the options. Those threads take
// no engine mutex, so they never read Settings(), which a reload of the options rewrites under
// that mutex: they read these copies, set by DeriveRoutingSettings() at every reload and
// every reset of the settings. A window that changes one of them derives them again.
struct RoutingSettings {
  std::atomic<uint8_t> KeySens{0};        // the velocity curve of the MIDI input
  std::atomic<bool> SoundFonts{false};    // our synth plays the MIDI
  std::atomic<bool> midiTse{false};       // the MIDI port plays it as well
  std::atomic<bool> vstiout{false};       // the VST instrument output
  std::atomic<int16_t> SelectedPort{0};   // "MidiDevice0ForFirstDefaultWindow"
};
const RoutingSettings& Routing();
void DeriveRoutingSettings();

}  // namespace tb
