/*
 * Turns raw option fields into values the engines can use, with a fallback for those out of range.
 * The clock, device, crop and level functions read Settings() at each call and so follow a change
 * at once. Routing() hands out copies that stay as they are until DeriveRoutingSettings() runs
 * again.
 */
#include "settings/derived_settings.h"

#include <algorithm>

#include "settings/program_settings.h"

namespace tb {

int32_t ClockPeriodMs() { return std::max<int32_t>(1, Settings().RisTimer); }

int16_t AudioOutputDevice(int output) {
  const ProgramSettings& s = Settings();
  switch (output) {
    case 0: return s.TSEDevice;
    case 1: return s.AudioDevice0ForDefault;
    case 2: return s.AudioDeviceSec1ForNoUse;
    case 3: return s.n2ndtrakAudio;
    case 4: return s.n4thOut;
    default: return -1;
  }
}

int32_t BackgroundCropPercent() {
  const ProgramSettings& s = Settings();
  return s.ImageCrop < s.ImageCropTable.size() ? s.ImageCropTable[s.ImageCrop] : 0;
}

int BaseMultitrackLevel() {
  const int base = Settings().BaseMtkVol;
  // Zero and negative levels both count as not set: -3 gives 75, while 1 stays 1.
  return base < 1 ? 75 : base;
}

namespace {
RoutingSettings& MutableRouting() {
  static RoutingSettings routing;
  return routing;
}
}  // namespace

const RoutingSettings& Routing() { return MutableRouting(); }

void DeriveRoutingSettings() {
  const ProgramSettings& s = Settings();
  RoutingSettings& r = MutableRouting();
  // Each store is atomic by itself, the group is not: a thread reading meanwhile can see the new
  // KeySens beside the old SelectedPort.
  r.KeySens = s.KeySens;
  r.SoundFonts = s.SoundFonts;
  r.midiTse = s.midiTse;
  r.vstiout = s.vstiout;
  r.SelectedPort = s.MidiDevice0ForFirstDefaultWindow;
}

}  // namespace tb
