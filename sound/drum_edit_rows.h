#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "songdb/drum_note_map.h"

namespace tb {

// The channel editor's drum editing: rows 1..8 of the song's drum edit table (from note, to
// note, percentage 1..200), which ApplyDrumEditTable puts into the drum notes the sequencer
// plays. Every change is made under EngineMutex(). UI thread.
constexpr int kDrumEditRows = 8;

// Row's from note chosen: the row becomes (note, note, 100), every drum note goes back to
// itself at 100 %, and another row that named the note is emptied to (0, 0, 100).
void ChooseDrumFromNote(int row, int note);
void ChooseDrumToNote(int row, int note);
// The percentage held to 1..200.
void SetDrumPercent(int row, int percent);
// The rows from the first eight notes (1..127) that the song uses, each to itself at 100 %;
// rows left over become (1, 1, 100).
void ResetDrumRows(const std::array<bool, 128>& used);

// Row 1..8 as it stands (from note, to note, percentage).
DrumEditRow DrumEditRowAt(int row);

// The notes of the loaded song's channel-10 note-ons.
std::array<bool, 128> CollectSongDrumNotes();

// A row's note heard as it is: channel 10, velocity the percentage (at most 127), then off.
void PreviewDrumNote(int note, int percent);

// One line of the drum view: the name of the note that song note n now plays, red while it
// has just played, yellow when remapped, grey otherwise; 13 pixels apart in columns of 8
// lines 130 pixels wide. Reading the lines clears every note's activity flag.
struct DrumViewLine {
  int X = 0, Y = 0;
  std::string Name;
  uint32_t Rgb = 0;  // 0xRRGGBB
};
std::vector<DrumViewLine> DrumViewLines(const std::array<bool, 128>& used);

}  // namespace tb
