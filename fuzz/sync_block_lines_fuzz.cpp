// An MP3's own lyric sync block: its syllables and the lyric lines built from them stay
// within the lyric model's tables.
#include <string>

#include "fuzz/fuzz_support.h"
#include "karaoke/audio_song_lyrics.h"
#include "midi/lyric_chord_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.mp3");
  tb::fuzz::WriteFile(path, data, size);
  tb::Lyrics().reset();
  tb::LoadLinesFromSyncBlock(path);
  const tb::KaraokeLyrics& k = tb::Lyrics();
  TB_FUZZ_CHECK(k.SyllableCount >= 0 && k.SyllableCount <= tb::kMaxSyllables);
  TB_FUZZ_CHECK(k.CurrentLine >= 0 && k.CurrentLine < tb::kLyricLineCount);
  TB_FUZZ_CHECK(k.Syllable.size() == size_t(tb::kLyricLineCount));
  return 0;
}
