// What the chord detector prints ("position|name;" records), read into the song's chords.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "karaoke/chord_detector.h"
#include "midi/lyric_chord_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int32_t count = tb::ParseExtractedChords(std::string_view(reinterpret_cast<const char*>(data), size));
  TB_FUZZ_CHECK(count >= 0 && count <= tb::kMaxChords);
  TB_FUZZ_CHECK(tb::Chords().ChordTime[count + 1] == tb::kChordEndTime || count == 0);
  return 0;
}
