#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tb {

// Display names of the synth's device (0) and of song outputs 1..4, marked with the driver
// kind and the one-sided routing.
std::array<std::string, 5>& AudioOutputNames();
void ResetAudioOutputNames();  // all entries empty, as at start

void GetAudioDeviceNames();
// Starts exclusive-mode devices 0..count-1; a device that fails asks whether to go on. No
// gives back the devices already started: false, and the players take the shared output.
bool StartWasapiDevices(int16_t count);
void StopWasapiDevices();

}  // namespace tb
