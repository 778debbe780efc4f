/*
 * Keeps the program's single lyric state and single chord list, each built on first use, registers
 * their resets and clears the tables of both together.
 */
#include "midi/lyric_chord_state.h"

#include "core/program_reset.h"

#include <algorithm>

namespace tb {
namespace {

// Line returns a reference, so an index out of range needs a string that outlives the call.
const std::string kNoLine;

}  // namespace

KaraokeLyrics& Lyrics() {
  static KaraokeLyrics lyrics;
  return lyrics;
}
const ProgramStateReset kLyricsReset("Lyrics", [] { Lyrics().reset(); });

ChordList& Chords() {
  static ChordList chords;
  return chords;
}
const ProgramStateReset kChordsReset("Chords", [] { Chords().reset(); });

const std::string& KaraokeLyrics::Line(int32_t n) const {
  if (n < 0 || n >= kLyricLineCount) return kNoLine;
  return LyricLine[n];
}

std::string* KaraokeLyrics::LineRef(int32_t n) {
  // Out of range gives null here, not an empty line, so callers must test the result.
  if (n < 0 || n >= kLyricLineCount) return nullptr;
  return &LyricLine[n];
}

void ClearLinesAndChords() {
  KaraokeLyrics& k = Lyrics();
  for (auto& line : k.LyricLine) line.clear();
  std::fill(k.LineStartTime.begin(), k.LineStartTime.end(), 0);
  ChordList& c = Chords();
  for (auto& name : c.ChordName) name.clear();
  std::fill(c.ChordTime.begin(), c.ChordTime.end(), 0);
  std::fill(c.ChordLine.begin(), c.ChordLine.end(), 0);
  std::fill(c.ChordColumn.begin(), c.ChordColumn.end(), 0);
}

}  // namespace tb
