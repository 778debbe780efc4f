#include "audio/audio_output_names.h"

#include <vector>

#include "audio/audio_song_state.h"
#include "core/dialog_box.h"
#include "core/program_reset.h"
#include "settings/derived_settings.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// The device part of each entry, kept apart so that a kept entry never collects a second
// side mark.
std::array<std::string, 5>& BareNames() {
  static std::array<std::string, 5> bare;
  return bare;
}

}  // namespace

void ResetAudioOutputNames() {
  AudioOutputNames() = {};
  BareNames() = {};
}
const ProgramStateReset kAudioOutputNamesReset("AudioOutputNames", ResetAudioOutputNames);

std::array<std::string, 5>& AudioOutputNames() {
  static std::array<std::string, 5> names;
  return names;
}

void GetAudioDeviceNames() {
  auto& ctl = Viz3od();
  const auto& o = Settings();
  const int n = ctl.DeviceCount();
  std::vector<std::string> list;
  for (int i = 0; i < n; ++i) {
    const int kind = ctl.DriverKindOf(int16_t(i));
    std::string name = ctl.DeviceName(int16_t(i));
    if (kind == 1) name += "[ASIO]";
    if (kind == 4) name = "[OSX]" + name;
    list.push_back(name);
  }
  list.emplace_back();  // one empty place after the last device
  auto& names = AudioOutputNames();
  auto& bare = BareNames();
  for (int e = 0; e < 5; ++e) {
    const int16_t chosen = AudioOutputDevice(e);
    if (chosen >= 0 && chosen <= n) bare[e] = list[chosen];
    names[e] = bare[e];
    if (o.Rout[e] == 1) names[e] += "(left)";
    if (o.Rout[e] == 2) names[e] += "(right)";
  }
}

bool StartWasapiDevices(int16_t count) {
  auto& ex = Viz3od().Exclusive();
  const auto& o = Settings();
  for (int16_t i = 0; i < count; ++i) {
    const int32_t code = ex.Start(i, 0, 44100, 2, o.WasBuff, o.WasTim);
    if (code == 0) continue;
    const std::string name = ex.Name(i, 0);
    const std::string text =
        code == -184 ? "Device " + name +
                           " failed to start because already started in exclusive mode by another process - "
                           "Do you want to continue?"
                     : "Device " + name + " failed to start due to error " + std::to_string(code) +
                           " - Do you want to continue?";
    if (DialogBox().Query(text, DialogBox().YesNo(), "", 0) == 2) {
      // The program ends only through its exit: the devices started so far are given back
      // and the caller goes on with the shared output.
      for (int16_t k = 0; k < i; ++k) ex.Stop(k, 0, 1);
      return false;
    }
  }
  return true;
}

void StopWasapiDevices() {
  auto& ex = Viz3od().Exclusive();
  int16_t n = 0;
  ex.Count(0, &n);
  for (int16_t i = 0; i < n; ++i) ex.Stop(i, 0, 1);
}

}  // namespace tb
