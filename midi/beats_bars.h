#pragma once
#include <cstdint>
#include <string>

namespace tb {

struct SongModel;

// The start of every beat of the loaded song in BeatTable. -1 clears and fills the whole
// table (returns 0); n > 0 fills up to beat n and returns its time; 0 fills beat 1 and
// returns 1. The caller holds EngineMutex().
int32_t BuildBeatTable(int32_t n);

// Moves the next beat time on by one beat (BeatLength x BeatUnit), carrying the part of a
// unit the beat does not fill into later beats.
void AdvanceNextBeat(SongModel& m);

// A song position as "bar:beat", with " +<n>ms" (the milliseconds past the beat's start)
// unless barBeatOnly or the position is on the beat; a song that is not MIDI gives the
// position and " ms". The caller holds EngineMutex().
std::string FormatSongPosition(int32_t position, bool barBeatOnly);

// Bars of metronome clicks before a song starts, holding the calling (UI) thread; the
// song then starts on its own beat. Escape ends it.
void CountIn(uint8_t bars, float tempo);

}  // namespace tb
