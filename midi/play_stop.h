#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

namespace tb {

// The transport flags of MIDI playback. Read by the clock thread, so atomics.
struct TransportState {
  // Set by every StopSong; the main window's key timer clears it after about two seconds.
  std::atomic<bool> JustStopped{false};
  // A song's players started since the last StopSong: their end is the song's own, even in
  // the quiet time after the stop.
  std::atomic<bool> StartedSinceStop{false};
  std::atomic<bool> Paused{false};
  // True after ResetPlayer until PlayMidi has finished its start.
  std::atomic<bool> Stopped{true};
  // Tick count (ms) when LoadSong began; 0 once the start delay has been served.
  std::atomic<int64_t> StartLoadTick{0};
  void reset();
};
TransportState& TransportFlags();

// The played-songs log: the royalty line of the song that plays and the songs started since
// the program began. UI thread.
struct PlayedSongs {
  // One CSV line per played song, each ended by CR LF.
  std::string RoyaltyList;
  // The line of the song that plays, without its duration; LogPlayedSong opens it.
  std::string PendingRoyaltyLine;
  // Tick count when that song began; 0 while no line is open.
  int64_t RoyaltyStartTick = 0;
  // Database IDs of the songs started.
  std::unordered_set<int32_t> PlayedSongIds;
  // 255 once the song has been started, else 0.
  uint8_t PlayedSongMark(int32_t id) const { return PlayedSongIds.count(id) ? 255 : 0; }
  void reset();
};
PlayedSongs& PlayedSongLog();

// Milliseconds of a monotonic clock: the start-load tick, the start delay and the royalty
// line count in it. A test puts its own clock in; nullptr gives the monotonic clock back.
int64_t GetTickCount();
void SetTickCountSource(int64_t (*source)());
// With the debug option on, the tick count and the mark as a line of the debug box.
void DebugMark(const std::string& mark);

// The one stop of the whole player, safe at any time; it also drops a start that still
// waits. UI thread.
void StopSong();
// Starts the loaded MIDI song from its loop start; with noClockStart everything is
// prepared but the clock is left for the caller to start. The start delay, the pauses and
// the count-in wait on timers of the UI thread, so the start may finish after PlayMidi has
// returned (Stopped stays true until then); a new PlayMidi drops the start that waits.
void PlayMidi(bool noClockStart);
// The song's picture, a random one or the default background on the main window and the
// monitor as a start puts it (nothing with a linked video); then runs once it is shown, which
// the lyric view's animation may delay on a timer of the UI thread that StopSong drops.
void ShowStartBackground(std::function<void()> then);
// Brings the sequencer back to rest. Stops the clock: never call it while holding
// EngineMutex().
void ResetPlayer();
// Closes the MIDI outputs, the synth's stream and the MIDI inputs (panic, exit).
void CloseMidiDevices();
// The video lyric strips hidden on the main window and, unless the overlay window is
// unloaded in their place, on the karaoke monitor.
void HideVideoLogos(bool unloadOverlay);

}  // namespace tb
