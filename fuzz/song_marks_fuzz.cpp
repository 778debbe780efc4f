// The quick edit's marks of a song's Karaoke text and its booking key box: any text gives
// marks that write and read back the same, and a key shift within an octave either way.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "songdb/quick_edit_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tb::SongMarks marks = tb::ReadSongMarks(text);
  TB_FUZZ_CHECK(tb::ReadSongMarks(tb::SongMarksText(marks)) == marks);
  const int32_t key = tb::KeyTransposeValue(text);
  TB_FUZZ_CHECK(key >= -12 && key <= 12);
  TB_FUZZ_CHECK(tb::WithoutApostrophes(text).find('\'') == std::string::npos);
  return 0;
}
