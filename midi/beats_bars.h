#pragma once
#include <cstdint>
#include <functional>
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
// The same on a beat time and fraction of one's own, by a beat of unit song units.
void AdvanceBeat(int32_t& nextBeatTime, double& beatFraction, double unit);

// A song position as "bar:beat", with " +<n>ms" (the milliseconds past the beat's start)
// unless barBeatOnly or the position is on the beat; a song that is not MIDI gives the
// position and " ms". Takes EngineMutex() itself.
std::string FormatSongPosition(int32_t position, bool barBeatOnly);

// Bars of metronome clicks before a song starts, one beat at a time from a timer of the UI
// thread, so that the window keeps working; done runs when the count-in is over, in time
// for the song to start on its own beat. Escape ends it early and done runs at once; so it
// does during a crossfade, which plays no count-in. The first click goes out before CountIn
// returns. A new count-in or CancelCountIn drops the one running, without its done.
void CountIn(uint8_t bars, float tempo, std::function<void()> done);
void CancelCountIn();

}  // namespace tb
