// The Lyrics3 lyrics and the CHORDS block at the end of an audio file, read from the file
// and parsed as texts of their own.
#include <string>

#include "audio/mp3_tail_blocks.h"
#include "fuzz/fuzz_support.h"
#include "midi/lyric_chord_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.mp3");
  tb::fuzz::WriteFile(path, data, size);
  tb::ReadLyrics3Lyrics(path);
  TB_FUZZ_CHECK(tb::Lyrics().SyllableCount >= 0 && tb::Lyrics().SyllableCount <= tb::kLyricLineCount);
  tb::ReadChordsBlock(path);
  TB_FUZZ_CHECK(tb::Chords().ChordCount >= 0 && tb::Chords().ChordCount <= tb::kMaxChords);
  const std::string text(reinterpret_cast<const char*>(data), size);
  tb::ParseLyrics3Text(text);
  TB_FUZZ_CHECK(tb::Lyrics().SyllableCount <= tb::kLyricLineCount);
  tb::ParseChordsText(text);
  TB_FUZZ_CHECK(tb::Chords().ChordCount <= tb::kMaxChords);
  const long at = std::stol(tb::FindPatternInFile(path, "TAG", 0));
  TB_FUZZ_CHECK(at == 0 || (at >= 1 && size_t(at) + 2 <= size && text.compare(size_t(at) - 1, 3, "TAG") == 0));
  return 0;
}
