#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/numbered_kinds.h"

namespace tb {

// What the windows read of the song, its lyrics and chords, and ask of them. The clock thread steps the song under
// EngineMutex(): each routine here takes it itself for its own short pass, so a window never
// holds it and never sees a value torn by a tick.

// The song at one moment, copied in one pass.
struct SongSnapshot {
  SongKind kind = kNoSong;
  double position = 0;
  int32_t playIndex = 0;
  double playIndexTime = 0;  // the time of the event at playIndex
  double lastEventTime = 0;  // the time of the last event in the table
  int32_t eventCount = 0;
  int32_t bar = 0, beat = 0;
  int numerator = 4, denominator = 4;
  int32_t ppqn = 480;
  double bpm = 120;
  double tempoRatio = 1.0;
  double quarter = 0;  // the current tempo entry's quarter note, in song time
  int32_t transpose = 0;
  uint8_t masterVolume = 100;
  bool metronomeOn = false;
  bool msTimeBase = false;
  bool multiTrackFile = false;
  double msPerTick = 0;  // at the song's average tempo
  double unitsPerMs = 1.0;
  double initialMsPerTick = 0;  // the file's first tempo
  double firstBpm = 0;  // the tempo map's first entry
  uint8_t queuedLocator = 0;  // a locator jump waiting for its bar; 0 for none
  bool linkedMidi = false;  // the song's texts come with a MIDI file of their own
  std::string keyText;  // the key the song's texts name
  bool ownSyncLyrics = false;  // its lyrics come timed in its own SysEx messages
};
SongSnapshot ReadSongSnapshot();
SongKind PlayingSongKind();

// Master volume of the MIDI song, clamped to 0..100.
void SetMasterMidiVolume(int level);
// The file's own tempo again; returns the song's tempo.
double ResetSongTempo();
// Every note released and the file's own key again.
void ResetSongKey();
// A song about to load: stopped, its own tempo, every drum part on.
void ResetSongForLoad();
// The MIDI level the sequencer raises and the display lowers: it falls from peak (as read)
// to level, unless the sequencer set a new one since (an atomic: no lock).
uint8_t MidiPeakLevel();
void LowerMidiPeakLevel(uint8_t peak, int32_t level);
void SetVisualMetronomeOn(bool on);
// What a collection appended to the song just loaded: dropped, or made part of the song.
void DropAppendedEvents();
void KeepAppendedEvents();
// True once for each beat the visual metronome has not shown yet.
bool TakeBeatMark(int beat);

// The lyrics' and chords' facts at one moment.
struct LyricFacts {
  bool controllerSync = false;  // the song carries its own timing marks
  bool syllablesTimed = false;
  bool hasChords = false;
  int32_t syllableCount = 0;
  int32_t currentLine = 0, audioCurrentLine = 0;
};
LyricFacts ReadLyricFacts();
void SetControllerSync(bool on);
// Every screen slot of the lyrics is drawn again.
void RedrawLyricSlots();

// A chord or syllable with its index and time, copied for drawing.
struct TimedEntry {
  int32_t index = 0, time = 0;
  std::string text;
};
// The chords (1 to ChordCount) and the syllables (0 to SyllableCount, their times less offset)
// whose time inWindow accepts.
std::vector<TimedEntry> ChordsIn(const std::function<bool(int32_t)>& inWindow);
std::vector<TimedEntry> SyllablesIn(int32_t offset, const std::function<bool(int32_t)>& inWindow);

// The beat table: the index of the first beat at or after position (the table's size when
// none), and up to count beat times from first on.
int32_t FirstBeatFrom(double position);
// The last beat at or before position (-1 when none), the scan stopping at an unfilled
// entry: then past is true, the position lying beyond the song's last beat.
struct BeatReached {
  int32_t last = -1;
  bool past = false;
};
BeatReached LastBeatUpTo(double position);
std::vector<int32_t> BeatTimes(int64_t first, int64_t count);

}  // namespace tb
