#include "audio/mp3_tail_blocks.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/ui_state.h"
#include "midi/lyric_chord_state.h"
#include "platform/os/input_file.h"
#include "settings/picture_helpers.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int64_t kLargestSearchedFile = 99'999'999;
constexpr int32_t kShortestBlock = 36;

// Two digits at 1-based positions pos and pos + 1 of the line.
std::optional<int32_t> TwoDigits(std::string_view line, size_t pos) {
  if (line.size() < pos + 1) return std::nullopt;
  const char a = line[pos - 1], b = line[pos];
  if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
  return (a - '0') * 10 + (b - '0');
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The karaoke offset is added unless the time would not stay above 0.
int32_t WithOffset(int32_t ms) {
  const int32_t offset = Settings().OFFSETKAR;
  return ms + offset > 0 ? ms + offset : ms;
}

std::vector<std::string> Split(std::string_view text, std::string_view at) {
  std::vector<std::string> pieces;
  size_t from = 0;
  for (size_t hit; (hit = text.find(at, from)) != std::string_view::npos; from = hit + at.size()) {
    pieces.emplace_back(text.substr(from, hit - from));
  }
  pieces.emplace_back(text.substr(from));
  return pieces;
}

std::string Without(std::string text, std::string_view chars) {
  text.erase(std::remove_if(text.begin(), text.end(), [&](char c) { return chars.find(c) != std::string_view::npos; }),
             text.end());
  return text;
}

std::string TrimSpaces(const std::string& s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A lyric line's time tag [mm:ss], fractions ignored.
std::optional<int32_t> LineTime(std::string_view line) {
  const auto mm = TwoDigits(line, 2), ss = TwoDigits(line, 5);
  if (!mm || !ss) return std::nullopt;
  return *mm * 60000 + *ss * 1000;
}

// The words of a line: from position 8, less what is left of a fractional time tag.
std::string LineWords(const std::string& line) {
  std::string words = line.size() > 7 ? line.substr(7) : std::string();
  if (!words.empty() && IsDigit(words[0])) {
    if (words.size() >= 3 && words[2] == ']') {
      words.erase(0, 3);
    } else if (words.size() >= 4 && words[3] == ']') {
      words.erase(0, 4);
    }
  }
  return TrimSpaces(Without(words, std::string_view("\0", 1)));
}

// The pieces of a lyric text: its lines, or its tagged runs when it has no line breaks.
std::vector<std::string> LyricPieces(const std::string& text) {
  std::vector<std::string> pieces = Split(text, "\r\n");
  if (pieces.size() < 3) pieces = Split(text, "\n");
  if (pieces.size() < 3) pieces = Split(text, "\r");
  if (pieces.size() < 3) {
    pieces = Split(text, "[");
    for (std::string& p : pieces) {
      if (p.empty() || p[0] != '[') p = "[" + p;
    }
  }
  std::vector<std::string> kept;
  for (const std::string& p : pieces) {
    if (p.size() <= 5 || p.rfind("<#", 0) == 0) continue;
    kept.push_back(Without(p, "\r\n"));
  }
  if (kept.size() > static_cast<size_t>(kLyricLineCount)) kept.resize(kLyricLineCount);
  return kept;
}

// Inline time tags leave the line: each later piece loses the rest of its tag (mm:ss]).
std::string WithoutInlineTags(const std::string& line) {
  const std::vector<std::string> pieces = Split(line, "[");
  std::string joined = pieces[0];
  for (size_t i = 1; i < pieces.size(); ++i) joined += pieces[i].size() >= 6 ? pieces[i].substr(6) : pieces[i];
  return joined;
}

void ShowReadError(const std::string& path) {
  DialogBox().Query("Error reading the file " + path, DialogBox().OKOnly(), "", 0);
}

}  // namespace

void ParseLyrics3Text(const std::string& text) {
  KaraokeLyrics& k = Lyrics();
  const std::vector<std::string> lines = LyricPieces("[00:00]Start Karaoke\r\n" + text);
  std::fill(k.SingStartTimes.begin(), k.SingStartTimes.end(), 0);
  const int32_t offset = Settings().OFFSETKAR;
  const int n = static_cast<int>(lines.size());
  int read = 0;      // lines whose time was read
  int tagged = 0;    // lines holding a further tag
  for (int i = 0; i < n; ++i) {
    const std::optional<int32_t> t = LineTime(lines[size_t(i)]);
    if (!t) break;  // the lines read so far stay; the count tells how many
    k.SyllableMs[size_t(i)] = WithOffset(*t);
    if (i < kMaxSyllables) k.SingStartTimes[size_t(i)] = k.SyllableMs[size_t(i)] - offset;
    read = i + 1;
    if (i + 1 < n) {
      const std::string words = LineWords(lines[size_t(i) + 1]);
      k.LyricLine[size_t(i) + 1] = words;
      k.Syllable[size_t(i) + 1] = "\n" + words;
      if (words.find('[') != std::string::npos) ++tagged;
    }
  }
  k.SyllableCount = read;
  if (tagged < 6) return;
  for (int l = 1; l < read; ++l) {
    std::string& line = k.LyricLine[size_t(l)];
    if (line.empty() || line[0] == '&' || line.find('[', 1) == std::string::npos) continue;
    line = WithoutInlineTags(line);
    k.Syllable[size_t(l)] = "\n" + line;
  }
}

void ReadLyrics3Lyrics(const std::string& path) {
  const int32_t marker = FindTextInFile(path, "LYRICSBEGIN", 1, 0);
  if (marker == 0) return;
  KaraokeLyrics& k = Lyrics();
  const int32_t start = FindTextInFile(path, "[", marker, 0) - 1;
  if (start <= 0) {
    k.SyllablesTimed = false;
    return;
  }
  const int32_t end = FindTextInFile(path, "LYRICS200", 1, 0);
  if (end - start < kShortestBlock) {
    k.SyllablesTimed = false;
    return;
  }
  ReadFileRangeText(path, start, end - 7, false, false);
  k.SyllablesTimed = true;
}

bool ParseChordsText(const std::string& text) {
  ChordList& c = Chords();
  std::fill(c.ChordLine.begin(), c.ChordLine.end(), 0);
  std::vector<std::string> pieces = Split(text, "\r\n");
  // A last line without its line break is a chord like the others.
  if (pieces.back().empty()) pieces.pop_back();
  // Chord n's time and name share slot n, so slots 1 to the count hold every chord; the
  // line walk reads the time of the slot after.
  const int u = std::min(static_cast<int>(pieces.size()), kMaxChords - 2);
  for (int i = 0; i < u; ++i) {
    const std::string& line = pieces[size_t(i)];
    const auto mm = TwoDigits(line, 2), ss = TwoDigits(line, 5), cc = TwoDigits(line, 8);
    if (!mm || !ss || !cc) return false;
    c.ChordTime[size_t(i) + 1] = WithOffset(*mm * 60000 + *ss * 1000 + *cc * 10);
    c.ChordName[size_t(i) + 1] = line.size() > 10 ? line.substr(10) : std::string();
  }
  c.ChordCount = u;

  // The start time of every lyric line, S(1), S(2), ...
  const KaraokeLyrics& k = Lyrics();
  std::vector<int32_t> lineStart(kLyricLineCount + 1, 0);
  size_t s = 1;
  for (int slot = 0; slot < kLyricLineCount && s < lineStart.size(); ++slot) {
    if (k.Syllable[size_t(slot)].find('\n') != std::string::npos) lineStart[s++] = k.SyllableMs[size_t(slot)];
  }
  // The walk ends after the last line start: a chord past it is on the last line.
  const int lastStart = std::min(static_cast<int>(s) - 1, kLyricLineCount - 2);
  int j = 1;
  for (int m = 1; m <= u + 2; ++m) {
    c.ChordLine[size_t(m)] = j - 1;
    while (j <= lastStart && c.ChordTime[size_t(m) + 1] > lineStart[size_t(j)]) ++j;
  }
  return true;
}

bool ReadChordsBlock(const std::string& path) {
  const int32_t marker = FindTextInFile(path, "CHORDSBEGIN", 1, 0);
  if (marker == 0) return false;
  const int32_t start = FindTextInFile(path, "[", marker, 0) - 1;
  if (start <= 0) return false;
  const int32_t end = FindTextInFile(path, "CHORDS200", start, 0);
  if (end - start < kShortestBlock) return false;
  return ParseChordsText(ReadFileRangeText(path, start, end - 7, true, false));
}

std::vector<uint8_t> ReadFileRangeBytes(const std::string& path, int64_t start, int64_t end) {
  if (start < 0 || end <= start) return {};
  if (end - start > kLargestSearchedFile) {
    ShowReadError(path);
    return {};
  }
  // Only what the file holds is read; a range past its end is told and comes back zero-filled.
  os::InputFile in(path);
  const std::string got = in.Read(start, static_cast<size_t>(end - start));
  if (got.size() != static_cast<size_t>(end - start)) ShowReadError(path);
  std::vector<uint8_t> buffer(got.begin(), got.end());
  buffer.resize(static_cast<size_t>(end - start), 0);
  return buffer;
}

std::string ReadFileRangeText(const std::string& path, int64_t start, int64_t end, bool leaveUnparsed, bool dropNul) {
  const std::vector<uint8_t> bytes = ReadFileRangeBytes(path, start, end);
  std::string text(bytes.begin(), bytes.end());
  if (dropNul) text = Without(std::move(text), std::string_view("\0", 1));
  if (!leaveUnparsed) ParseLyrics3Text(text);
  return text;
}

std::string FindPatternInFile(const std::string& path, const std::string& pattern, int64_t start) {
  os::InputFile in(path);
  if (!in.ok()) {
    if (Ui().DebugMode) DialogBox().Query("Error #checkfilename " + path, DialogBox().OKOnly(), "", 0);
    return "0";
  }
  const int64_t size = in.size();
  if (size <= 0 || size > kLargestSearchedFile) return "0";
  std::string buffer;
  try {
    buffer = in.Read(0, static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    DialogBox().Query("FileERROR #2 - memoria insufficiente" + path, DialogBox().OKOnly(), "", 0);
    return "0";
  }
  const std::string bytes = Utf8ToCp1252(pattern);
  const size_t from = static_cast<size_t>(std::max<int64_t>(start, 0));
  if (bytes.empty() || from >= buffer.size()) return "0";
  const size_t hit = buffer.find(bytes, from);
  return hit == std::string::npos ? "0" : std::to_string(hit + 1);
}

}  // namespace tb
