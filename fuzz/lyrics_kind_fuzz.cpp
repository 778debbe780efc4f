// The quick look at a song file's bytes that tells which lyrics it carries, for a MIDI
// song and for an audio song.
#include <string>

#include "fuzz/fuzz_support.h"
#include "karaoke/lyric_kind.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.song");
  tb::fuzz::WriteFile(path, data, size);
  TB_FUZZ_CHECK(tb::GetMidiLyricsKind(path) <= 3);
  TB_FUZZ_CHECK(tb::GetAudioLyricsKind(path) <= 6);
  return 0;
}
