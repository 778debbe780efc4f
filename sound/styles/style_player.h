#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "sound/styles/style_file.h"

namespace tb {

// The style player's state. The style clock's tick and the MIDI engine's sequencer tick run
// on their own threads beside the UI thread: every value is one atomic written whole. The
// MIDI engine reads the tempo and the MIDI sync through StyleBarLines.
struct StylePlayerState {
  std::atomic<double> Position{0};  // ticks into the pattern; 0 at a pattern start
  std::atomic<int32_t> EventIndex{0};
  std::atomic<uint8_t> BarBeats{4};
  std::atomic<uint8_t> Beat{1};
  std::atomic<uint8_t> Section{1};    // the channel whose notes sound: 1, 2, 5, 7 or 9
  std::atomic<uint8_t> Variation{1};  // 1 standard, 2 variation
  std::atomic<bool> PercOn{false}, FillOn{false}, FillCarry{false}, FillStarted{false};
  std::atomic<bool> IntroRequest{false}, IntroPlaying{false}, EndingRequest{false}, EndingPlaying{false};
  std::atomic<bool> Running{false};
  std::atomic<int32_t> Bpm{120};
  std::atomic<bool> MidiSync{false};  // the song follows Bpm and the style the song's bars
  std::atomic<int16_t> Dynamics{0};  // -64..64, added to the sections' velocities
  std::atomic<bool> PendingChange{false};
  std::atomic<bool> BeatLed{false}, KitPending{false}, TempoLock{false};
  std::atomic<bool> StyleSyncWait{false}, BarSynced{false}, SynthStreamReady{false};
  std::atomic<int32_t> TimerPeriod{10};  // ms; 2 while a song is rendered into a file
  std::string StyleName;                 // UI thread only
  void reset();
};
StylePlayerState& StylePlayer();

// The style loaded: its events, resolution and time signature, read from the style clock's
// thread while the UI loads the next one beside it.
const StyleEvents& LoadedStyle();
int32_t StyleEventCount();
int32_t StylePpqn();
int32_t StyleTimeSigNum();
int32_t StyleTimeSigDen();
bool StyleLongBar();

// Loads a style file (a full path). The bar beats, name and tempo come from the table entry
// of the panel's selection (group, slot); myStyBars and myStyTempo override them when not 0.
// The file is read beside the style that plays: while the player runs the new one takes over
// at the next pattern start, else at once. A refused file says why and leaves silence.
void Load_Style(const std::string& filename, int group, int slot, uint8_t myStyBars = 0, int32_t myStyTempo = 0,
                bool skipPcg = false);
// A style the menu chose while the player runs: read now, played from the next pattern start.
void QueuePendingStyle(const std::string& filename, int group, int slot);

// Starts the player from the pattern start; STOP_ stops the clock and leaves the position.
void START_();
void STOP_();
// START_ without going back to the pattern start.
void ResumeStyle();
// One pass of the player. nowNs is the pass's moment of the monotonic clock; the notes it
// sends are due within the period after it, at their place in the pattern (0: at once).
void StyleTick(int64_t nowNs = 0);
// One wake-up of the clock thread at nowNs (MidiClockNs): the ticks of the periods passed
// since the clock started, each at its moment on that grid, then the port messages that
// have come due; they wait for their moment, a port plays what it gets at once. Returns
// when the next one is due, or the next tick.
int64_t StyleClockPass(int64_t nowNs);

// The MIDI engine's bar lines reach the player here (registered at start-up).
void RegisterStyleBarLines();

}  // namespace tb
