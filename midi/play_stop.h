#pragma once
#include <atomic>
#include <cstdint>

namespace tb {

// The transport flags of MIDI playback. Read by the clock thread, so atomics.
struct TransportState {
  // Set by every StopSong; the main window's key timer clears it after about two seconds.
  std::atomic<bool> JustStopped{false};
  std::atomic<bool> Paused{false};
  // True after ResetPlayer until PlayMidi has finished its start.
  std::atomic<bool> Stopped{true};
  // Tick count (ms) when LoadSong began; 0 once the start delay has been served.
  std::atomic<int64_t> StartLoadTick{0};
  void reset();
};
TransportState& TransportFlags();

// The one stop of the whole player, safe at any time. UI thread.
void StopSong();
// Starts the loaded MIDI song from its loop start; with noClockStart everything is
// prepared but the clock is left for the caller to start. UI thread.
void PlayMidi(bool noClockStart);
// Brings the sequencer back to rest.
void ResetPlayer();
// Closes the MIDI outputs, the synth's stream and the MIDI inputs (panic, exit).
void CloseMidiDevices();

}  // namespace tb
