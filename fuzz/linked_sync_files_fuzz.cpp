// A file read as a linked lyrics file and as a linked chords file of an older version.
#include "fuzz/fuzz_support.h"
#include "karaoke/linked_sync_files.h"
#include "midi/lyric_chord_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.ttl");
  tb::fuzz::WriteFile(path, data, size);
  tb::Lyrics().reset();
  tb::Chords().reset();
  tb::ReadLinkedLyricsFile(path);
  const tb::KaraokeLyrics& k = tb::Lyrics();
  TB_FUZZ_CHECK(k.SyllableCount >= 0 && k.SyllableCount <= tb::kLyricLineCount);
  TB_FUZZ_CHECK(k.Syllable.size() == size_t(tb::kLyricLineCount) && k.LyricLine.size() == size_t(tb::kLyricLineCount));
  tb::ReadLinkedChordsFile(path);
  const tb::ChordList& c = tb::Chords();
  TB_FUZZ_CHECK(c.ChordCount >= 1 && c.ChordCount <= tb::kMaxChords);
  TB_FUZZ_CHECK(c.ChordTime[size_t(c.ChordCount) + 1] == tb::kChordEndTime);
  return 0;
}
