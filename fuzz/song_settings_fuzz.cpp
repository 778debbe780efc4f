// A song's playing settings as the database row holds them, into the record of its ".tls"
// file in both layouts. The input: two doubles (the chosen tempo and the file's own), a
// flags byte, the transposition and the volume as 32-bit numbers, then the text fields
// separated by NUL. Whatever the row holds, the record has its layout's size, the older
// layout holds nothing past the first 72 bytes, and the linked file's name is whole UTF-16.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "songdb/song_settings_file.h"
#include "fuzz/fuzz_support.h"

namespace {

// The linked file's place, 72 to 2119, as UTF-16 code units up to the first 0.
bool WholeUtf16(const std::vector<uint8_t>& bytes) {
  bool high = false;
  for (size_t at = 72; at < 2120; at += 2) {
    const uint16_t unit = uint16_t(bytes[at] | bytes[at + 1] << 8);
    if (unit == 0) break;
    const bool isHigh = unit >= 0xD800 && unit < 0xDC00;
    const bool isLow = unit >= 0xDC00 && unit < 0xE000;
    if (isLow != high) return false;
    high = isHigh;
  }
  return !high;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  tb::StoredSongSettings s;
  const auto chosen = tb::fuzz::Take<double>(input);
  s.Tempo = tb::fuzz::Take<double>(input);
  const auto flags = tb::fuzz::Take<uint8_t>(input);
  s.midiOrKar = flags & 1;
  if (flags & 2) s.TempoP = chosen;
  s.transposition = tb::fuzz::Take<int32_t>(input);
  const auto volume = tb::fuzz::Take<int32_t>(input);
  if (flags & 4) s.volume = volume;
  for (std::string* field : {&s.TrackVol, &s.TrackPCG, &s.trackBANK, &s.TrackPan, &s.TrackRev, &s.TrackCho,
                             &s.ChOff, &s.linkedMedia, &s.linkedText}) {
    *field = tb::fuzz::TakeUntilNul(input);
  }
  const tb::SongSettingsRecord record = tb::SongSettingsFromStored(s);
  const std::vector<uint8_t> current = tb::SongSettingsBytes(record, false);
  const std::vector<uint8_t> older = tb::SongSettingsBytes(record, true);
  TB_FUZZ_CHECK(current.size() == 6360 && older.size() == 2120);
  TB_FUZZ_CHECK(std::equal(older.begin(), older.begin() + 72, current.begin()));
  TB_FUZZ_CHECK(std::all_of(older.begin() + 72, older.end(), [](uint8_t b) { return b == 0; }));
  TB_FUZZ_CHECK(WholeUtf16(current));
  TB_FUZZ_CHECK(record.linkedFile.find('/') == std::string::npos);
  return 0;
}
