// A MIDI file through the chord detector: its notes read, named per measure and half
// measure, and printed. Every record has its fields and ends with ";".
#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tools/chord_analysis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = tb::fuzz::ScratchPath("song.mid");
  tb::fuzz::WriteFile(path, data, size);
  const auto song = tb::tbc::ReadSongNotes(path);
  if (!song) return 0;
  for (bool half : {false, true}) {
    tb::tbc::DetectOptions o;
    o.TwoPerMeasure = half;
    o.Detailed = half;
    const auto spans = tb::tbc::DetectChords(*song, o);
    const std::string records = tb::tbc::FormatRecords(spans, o.Detailed);
    TB_FUZZ_CHECK(std::count(records.begin(), records.end(), ';') == static_cast<long>(spans.size()));
    TB_FUZZ_CHECK(records.empty() || records.back() == ';');
    for (const auto& s : spans) TB_FUZZ_CHECK(!s.Name.empty() && s.Position >= 0);
  }
  return 0;
}
