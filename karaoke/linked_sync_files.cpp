#include "karaoke/linked_sync_files.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/file_helpers.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr size_t kLyricRecordBytes = 36;
constexpr size_t kChordRecordBytes = 20;
constexpr int32_t kLastSyllable = kLyricLineCount - 1;  // 4096

// The file's records, rounded to the nearest whole number (halves to the even one); the
// missing bytes of a last partial record read as 0.
struct Records {
  std::vector<uint8_t> bytes;
  size_t size;
  size_t count;
  Records(const std::string& path, size_t recordBytes) : size(recordBytes) {
    LoadFileToByteArray(path, bytes);
    bytes.pop_back();  // the loader's closing 0 element
    const size_t whole = bytes.size() / size, rest = bytes.size() % size;
    count = whole + (2 * rest > size || (2 * rest == size && whole % 2 == 1));
    bytes.resize(count * size, 0);
  }
  int32_t Time(size_t k) const {
    const uint8_t* b = &bytes[k * size];
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
  }
  // Up to its first NUL, or the whole field when it has none.
  std::string Text(size_t k) const {
    const std::string_view field(reinterpret_cast<const char*>(&bytes[k * size + 4]), size - 4);
    return std::string(field.substr(0, field.find('\0')));
  }
};

}  // namespace

void ReadLinkedLyricsFile(const std::string& path) {
  const Records r(path, kLyricRecordBytes);
  std::lock_guard lock(EngineMutex());
  KaraokeLyrics& k = Lyrics();
  std::fill(k.Syllable.begin(), k.Syllable.end(), std::string());
  std::fill(k.SyllableMs.begin(), k.SyllableMs.end(), 0);
  // Records past the last syllable slot have no room and are left out.
  const auto n = int32_t(std::min<size_t>(r.count, size_t(kLastSyllable) + 1));
  int32_t line = 0;
  for (int32_t i = 0; i < n; ++i) {
    const auto at = size_t(i);
    k.SyllableMs[at] = r.Time(at);
    std::string text = r.Text(at);
    if (text.find('\r') == std::string::npos) {
      k.LyricLine[size_t(line)] += text;
    } else {
      std::replace(text.begin(), text.end(), '\r', '\n');
      line = std::min(line + 1, kLastSyllable);
    }
    if (text != "\n" && i < kMaxSyllables) k.SingStartTimes[at] = r.Time(at) - Settings().OFFSETKAR;
    k.Syllable[at] = std::move(text);
  }
  k.SyllableCount = n;
  k.SyllablesTimed = true;
}

void ReadLinkedChordsFile(const std::string& path) {
  const Records r(path, kChordRecordBytes);
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  std::fill(c.ChordName.begin(), c.ChordName.end(), std::string());
  std::fill(c.ChordTime.begin(), c.ChordTime.end(), 0);
  // Chord 1 stays empty; the end time needs the slot after the last chord.
  const auto n = int32_t(std::min<size_t>(r.count, size_t(kMaxChords) - 1));
  for (int32_t k = 1; k <= n; ++k) {
    c.ChordTime[size_t(k) + 1] = r.Time(size_t(k) - 1);
    c.ChordName[size_t(k) + 1] = r.Text(size_t(k) - 1);
  }
  c.ChordCount = n + 1;
  c.ChordTime[size_t(n) + 2] = kChordEndTime;
  c.HasChords = true;
}

}  // namespace tb
