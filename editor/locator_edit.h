#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/numbered_kinds.h"
#include "songdb/song_state.h"

namespace tb {

// Where the loaded song stands, in the unit of its locators (its player's position). A song
// that no player plays, or a web video, has none.
std::optional<int32_t> LocatorPlayPosition();

// The end of the song in the unit of its locators: a MIDI song's last event, else the
// length the editor knows.
int32_t LocatorSongEnd(SongKind kind, int32_t songLengthMs);

// Locator n (1 to 10) takes the position and the name "Mkr<n>"; a position of 0 becomes 1.
// Its jump, loop and count stay.
void RecordLocator(LocatorState& s, int n, int32_t position);
// The first locator not yet set takes the position and the name "Mrk<n>"; gives its number,
// 11 when all ten are set (then nothing changes).
int RecAtFreeLocator(LocatorState& s, int32_t position);
// Moves locator n by delta, not below 1 and not past the song end.
void StepLocator(LocatorState& s, int n, int32_t delta, int32_t songEnd);
// Position and name cleared; jump, loop and count stay.
void ClearLocator(LocatorState& s, int n);

// The marker menu's choices: 0 to 9 a target digit, 99 "Delete\Remove", 100 nothing chosen.
constexpr int kMarkerRemove = 99, kMarkerNoChoice = 100;
void SetLocatorJump(LocatorState& s, int n, int choice);
// countChoice: 0 a continuous loop, 1 to 8 that many repeats, below 0 the count menu closed.
void SetLocatorLoop(LocatorState& s, int n, int choice, int countChoice);

// The position text of the grid: bar:beat for a MIDI song unless raw, else the number;
// empty for an unset locator. Takes EngineMutex() itself for a MIDI song.
std::string LocatorPositionText(SongKind kind, int32_t position, bool raw);

// The rules of the grid's cell editor for one entry.
struct CellEntryRules {
  bool Numeric = false;
  double Max = 0, Min = 0;
  bool WholeNumber = false;
  bool EmptyAllowed = true;
  int32_t OldValue = 0;
};
// The entry checked against its rules: an empty one kept or replaced by the old value, a
// number made whole and held within its bounds.
std::string CheckCellEntry(const CellEntryRules& rules, std::string text);
// The leading decimal number of a text, 0 without one.
double LeadingNumber(const std::string& text);
// A "bar:beat" entry as a MIDI position ("3" is bar 3, beat 1); nothing when it lies before
// the song or past its last beat. Takes EngineMutex() itself.
std::optional<int32_t> BarBeatPosition(const std::string& text, int beatsPerBar);

}  // namespace tb
