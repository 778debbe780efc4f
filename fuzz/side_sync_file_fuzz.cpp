// A song file or side sync file given the input: its lyric sync block and its chord block
// are read into the lyric model and the chord list, which must stay within their tables.
#include <string>

#include "fuzz/fuzz_support.h"
#include "karaoke/side_sync_file.h"
#include "midi/lyric_chord_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tb::fuzz::ScratchPath("input.ttx");
  tb::fuzz::WriteFile(path, data, size);
  tb::Lyrics().reset();
  tb::Chords().reset();
  tb::LoadSideSyncFile("", path);
  TB_FUZZ_CHECK(tb::Lyrics().SyllableCount >= 0 && tb::Lyrics().SyllableCount < tb::kLyricLineCount);
  TB_FUZZ_CHECK(tb::Chords().ChordCount >= 0 && tb::Chords().ChordCount <= tb::kMaxChords);
  return 0;
}
