/*
 * Finds a lyrics or subtitle file beside the song and loads it into the shared lyrics. Both
 * readers first locate the text by a marker, in plain bytes or as UTF-16, and empty the model only
 * once that has succeeded, so an unsuitable side file leaves the present lyrics alone. For
 * subtitles, each timing line then gives one timed syllable and one lyric line.
 */
#include "karaoke/lrc_srt_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "audio/mp3_tail_blocks.h"
#include "core/file_helpers.h"
#include "midi/lyric_chord_state.h"
#include "settings/picture_helpers.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Both limits are inclusive and count bytes from the marker to the end of the file.
constexpr int64_t kShortestText = 11;
constexpr int64_t kLongestText = 63999;
// One below the number of lyric lines, because subtitle i is stored in line i + 1 and the last one
// must still fit.
constexpr int32_t kMostSubtitles = kLyricLineCount - 1;

// length is the size of the whole file, so the text itself takes length - start bytes.
struct SideText {
  std::string path;
  int64_t start = 0;  // from 0
  int64_t length = 0;
  bool utf16 = false;
};

// The side file and where its text starts; nothing when it is missing or of no sensible size.
std::optional<SideText> FindSideText(const std::string& songPath, const std::string& extension, const std::string& marker,
                                     bool utf16FromFirstByte) {
  // The last three characters are cut off as the extension: "song.mp3" is looked up as "song."
  // plus the new one.
  if (songPath.size() <= 3) return std::nullopt;
  const std::optional<std::string> path = FindCompanionFile(songPath.substr(0, songPath.size() - 3), extension);
  if (!path) return std::nullopt;
  SideText t{*path};
  std::error_code ec;
  t.length = static_cast<int64_t>(std::filesystem::file_size(t.path, ec));
  if (ec) return std::nullopt;
  // Positions count from 1 and 0 means not found, hence the - 1 when start is set.
  int64_t at = FindTextInFile(t.path, marker, 1, 0);
  if (at == 0) {
    std::string wide;
    // Each character is followed by a zero byte, the low-byte-first UTF-16 form: "[0" is searched
    // as 5B 00 30 00.
    for (const char c : marker) wide += std::string{c, '\0'};
    at = FindTextInFile(t.path, wide, 1, 0);
    t.utf16 = utf16FromFirstByte ? at > 0 : at > 1;
  }
  if (at == 0) return std::nullopt;
  t.start = at - 1;
  const int64_t size = t.length - t.start;
  if (size < kShortestText || size > kLongestText) return std::nullopt;
  return t;
}

void EmptySyllablesAndLines(KaraokeLyrics& k) {
  std::fill(k.Syllable.begin(), k.Syllable.end(), std::string());
  std::fill(k.SyllableMs.begin(), k.SyllableMs.end(), 0);
  std::fill(k.LyricLine.begin(), k.LyricLine.end(), std::string());
}

// The offset is dropped when it would bring the time to 0 or below: with -500, 800 becomes 300 but
// 300 stays 300. The sum is made in 64 bits so that it can't overflow before the clamp.
int32_t WithOffset(int64_t ms) {
  const int64_t offset = Settings().OFFSETKAR;
  const int64_t t = ms + offset > 0 ? ms + offset : ms;
  return static_cast<int32_t>(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
}

// A decimal field: leading blanks skipped, read as far as it is a number, 0 when it is none.
double Field(std::string_view s) {
  // strtod needs a closing NUL, which a string_view doesn't promise, so the field is copied.
  const std::string text(s);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  return std::isfinite(v) ? v : 0;
}

}  // namespace

// "00:01:02,500" gives 60000 + 2000 + 500 = 62500. The digits after the comma count as whole
// milliseconds, and a field that is no number counts as 0.
int32_t ParseSrtTime(std::string_view text) {
  const size_t comma = text.find(',');
  const std::string_view clock = text.substr(0, comma);
  const double fraction = comma == std::string_view::npos ? 0 : Field(text.substr(comma + 1));
  std::vector<std::string_view> parts;
  // Even an empty clock adds one part before the loop ends, so parts[n - 1] below always exists.
  for (size_t from = 0;;) {
    const size_t colon = clock.find(':', from);
    parts.push_back(clock.substr(from, colon - from));
    if (colon == std::string_view::npos) break;
    from = colon + 1;
  }
  // hh:mm:ss; fewer fields are the later ones.
  double h = 0, m = 0, s = 0;
  const size_t n = parts.size();
  s = Field(parts[n - 1]);
  if (n >= 2) m = Field(parts[n - 2]);
  if (n >= 3) h = Field(parts[n - 3]);
  const double ms = std::nearbyint(h) * 3600000.0 + std::nearbyint(m) * 60000.0 + std::nearbyint(s) * 1000.0 +
                    std::nearbyint(fraction);
  // The sum stays a double until here, since huge fields would overflow an int32_t.
  return static_cast<int32_t>(std::clamp(ms, double(INT32_MIN), double(INT32_MAX)));
}

void ReadLrcFile(const std::string& songPath) {
  const std::optional<SideText> t = FindSideText(songPath, "lrc", "[0", false);
  if (!t) return;
  KaraokeLyrics& k = Lyrics();
  EmptySyllablesAndLines(k);
  ReadFileRangeText(t->path, t->start, t->length, false, t->utf16);
  k.SyllablesTimed = true;
}

void ReadSrtFile(const std::string& songPath) {
  const std::optional<SideText> t = FindSideText(songPath, "srt", "1", true);
  if (!t) return;
  KaraokeLyrics& k = Lyrics();
  EmptySyllablesAndLines(k);
  std::string text = ReadFileRangeText(t->path, t->start, t->length, true, t->utf16);
  std::vector<std::string> lines;
  for (size_t from = 0; from <= text.size();) {
    size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(from, end - from));
    // CR LF must count as one break. Taken as two, it would put an empty line after each timing
    // line, and that would be stored as the subtitle.
    from = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  int32_t i = 0;
  for (size_t l = 0; l < lines.size() && i < kMostSubtitles; ++l) {
    const size_t arrow = lines[l].find("-->");
    // Subtitle numbers, blank lines and text have no arrow and are passed over; only the time
    // before the arrow is used.
    if (arrow == std::string::npos) continue;
    const int32_t ms = WithOffset(ParseSrtTime(std::string_view(lines[l]).substr(0, arrow)));
    k.SyllableMs[size_t(i)] = ms;
    k.SingStartTimes[size_t(i)] = ms;
    // A timing on the very last line has no text after it. Its time is written, but i doesn't
    // advance, so it isn't counted.
    if (l + 1 < lines.size()) {
      k.Syllable[size_t(i)] = "\n" + lines[l + 1];
      k.LyricLine[size_t(i) + 1] = lines[l + 1];
      ++i;
    }
  }
  k.SyllableCount = i;
  k.SyllablesTimed = true;
}

}  // namespace tb
