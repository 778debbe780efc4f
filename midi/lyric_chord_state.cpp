#include "midi/lyric_chord_state.h"

namespace tb {
namespace {

const std::string kNoLine;

}  // namespace

KaraokeLyrics& Lyrics() {
  static KaraokeLyrics lyrics;
  return lyrics;
}

ChordList& Chords() {
  static ChordList chords;
  return chords;
}

const std::string& KaraokeLyrics::Line(int32_t n) const {
  if (n < 0 || n >= kLyricLineCount) return kNoLine;
  return LyricLine[n];
}

std::string* KaraokeLyrics::LineRef(int32_t n) {
  if (n < 0 || n >= kLyricLineCount) return nullptr;
  return &LyricLine[n];
}

}  // namespace tb
