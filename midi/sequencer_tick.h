#pragma once
#include <cstdint>

namespace tb {

// Where the clock period that a tick ends began, on MidiClockNs, and how long it lasts:
// the messages of the period carry the moment they are due. Empty: they are due when sent.
struct TickTimeline {
  int64_t startNs = 0;
  double periodNs = 0;
  int64_t At(double fraction) const;  // 0 when empty
};

// One step of MIDI playback: advances the song by one clock period, ends, loops or stops
// it at its stop locator, sends the due events, counts beats and bars and clicks the
// metronome. Takes EngineMutex() for its pass.
void SequencerTick(const TickTimeline& timeline = {});

// Between two ticks the clock thread sends the events as they fall due: `fraction` (0 to 1)
// is how much of the clock period has passed since the last tick. Sends, in slot order, the
// events the next tick would send that fall due before that much of the period; a tempo
// event among them goes out at its own moment and sets the pace of what follows it. Nothing
// goes out while a seek runs, while the clock is stopped, or when the next tick ends, loops
// or stops the song. Returns the fraction at which the next event falls due, 1 when none
// does before the next tick. Takes EngineMutex().
double DispatchEventsDueBy(double fraction, const TickTimeline& timeline = {});

// One metronome note, the accented one on the first beat of a bar, by "metmthd".
void SendMetronomeNote(bool accent);

// One metronome click and beat mark. The caller holds EngineMutex().
void MetronomeClick();
// The metronome on or off, its button told. UI thread.
void SetMetronomeOn(bool on);

}  // namespace tb
