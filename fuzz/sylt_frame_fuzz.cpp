// An ID3v2 tag with a SYLT frame: the frame found and decoded, then the audio song's
// syllables and lines built from it and split at their line breaks.
#include "fuzz/fuzz_support.h"
#include "karaoke/audio_song_lyrics.h"
#include "karaoke/sylt_frame.h"
#include "midi/lyric_chord_state.h"
#include "settings/program_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.mp3");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto frame = tb::FindSyltFrame(bytes);
  if (frame) TB_FUZZ_CHECK(frame->encoding <= 3);
  tb::ParseSyltBody(bytes);
  tb::fuzz::WriteFile(path, data, size);
  tb::Settings().syltPry = size % 2;
  tb::Lyrics().reset();
  tb::ReadMp3SyltLyrics(path, true);
  const tb::KaraokeLyrics& k = tb::Lyrics();
  TB_FUZZ_CHECK(k.SyllableCount >= 0 && k.SyllableCount <= tb::kMaxSyllables);
  TB_FUZZ_CHECK(k.CurrentLine >= 0 && k.CurrentLine < tb::kLyricLineCount);
  tb::SplitSyllableLineBreaks();
  TB_FUZZ_CHECK(k.SyllableCount >= 0 && k.SyllableCount < tb::kLyricLineCount);
  TB_FUZZ_CHECK(k.Syllable.size() == size_t(tb::kLyricLineCount));
  return 0;
}
