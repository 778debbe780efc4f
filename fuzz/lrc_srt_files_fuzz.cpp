// An LRC and an SRT file beside an audio song, read into its timed lines; and the text as one
// SRT time.
#include "fuzz/fuzz_support.h"
#include "karaoke/lrc_srt_files.h"
#include "midi/lyric_chord_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string song = tb::fuzz::ScratchPath("song.mp3");
  static const std::string lrc = tb::fuzz::ScratchPath("song.lrc");
  static const std::string srt = tb::fuzz::ScratchPath("song.srt");
  tb::fuzz::WriteFile(lrc, data, size);
  tb::fuzz::WriteFile(srt, data, size);
  tb::Lyrics().reset();
  tb::ReadLrcFile(song);
  const tb::KaraokeLyrics& k = tb::Lyrics();
  TB_FUZZ_CHECK(k.SyllableCount >= 0 && k.SyllableCount <= tb::kLyricLineCount);
  tb::ReadSrtFile(song);
  TB_FUZZ_CHECK(k.SyllableCount >= 0 && k.SyllableCount < tb::kLyricLineCount);
  TB_FUZZ_CHECK(k.Syllable.size() == size_t(tb::kLyricLineCount) && k.LyricLine.size() == size_t(tb::kLyricLineCount));
  tb::ParseSrtTime(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
