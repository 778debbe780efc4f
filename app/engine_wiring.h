#pragma once

namespace tb {

// Registers, once at start-up, every engine's implementation of the pure interfaces that
// other engines call. Windows register their own when they load.
void WireEngines();

// The machine's devices behind the engines: the ALSA MIDI ports and inputs, and the synth as
// the MIDI output it plays. Tests put null backends in their place.
void InstallDeviceBackends();

}  // namespace tb
