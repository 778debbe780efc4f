#pragma once

namespace tb {

// One step of MIDI playback: advances the song by one clock period, ends, loops or stops
// it at its stop locator, sends the due events, counts beats and bars and clicks the
// metronome. Takes EngineMutex() for its pass.
void SequencerTick();

// One metronome click and beat mark. The caller holds EngineMutex().
void MetronomeClick();

}  // namespace tb
