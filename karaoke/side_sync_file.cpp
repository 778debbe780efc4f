#include "karaoke/side_sync_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "karaoke/file_search.h"
#include "karaoke/lyric_model.h"
#include "midi/song_model.h"

namespace tb {
namespace {

constexpr size_t kTagLength = 10;

}  // namespace

std::optional<std::vector<std::string>> ReadOwnBlock(const std::string& path, std::string_view tag, size_t limit) {
  const std::string bytes = ReadSearchable(path);
  const size_t p = FindPattern(bytes, tag, 0);
  if (p == 0) return std::nullopt;
  const size_t s = p + kTagLength;
  const size_t e = FindPattern(bytes, "/" + std::string(tag), s);
  if (e == 0 || e < s + 2) return std::nullopt;
  const size_t n = e - 1 - s;
  if (n < 1 || n > limit) return std::nullopt;
  const std::string body = Cp1252ToUtf8(std::string_view(bytes).substr(s - 1, n));
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t bar; (bar = body.find('|', from)) != std::string::npos; from = bar + 1)
    parts.push_back(body.substr(from, bar - from));
  parts.push_back(body.substr(from));
  return parts;
}

int32_t OwnBlockTime(const std::string& field) {
  size_t i = 0;
  std::string number;
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) number += field[i++];
  while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) number += field[i++];
  if (i < field.size() && field[i] == '.') {
    number += field[i++];
    while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) number += field[i++];
  }
  if (number.find_first_of("0123456789") == std::string::npos) return 0;
  const double v = std::strtod(number.c_str(), nullptr);
  return static_cast<int32_t>(std::nearbyint(std::clamp(v, -2147483648.0, 2147483647.0)));
}

namespace {

std::string ChordNameOf(std::string text) {
  text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '%' || c == '\n'; }), text.end());
  return text;
}

void BuildLyricLines(KaraokeLyrics& k) {
  int32_t line = 0;
  for (int32_t i = 0; i <= k.SyllableCount && i < kLyricLineCount; ++i) {
    std::string& text = k.Syllable[i];
    std::replace(text.begin(), text.end(), '\r', '\n');
    const size_t feed = text.find('\n');
    if (feed != std::string::npos) line += static_cast<int32_t>(feed) + 1;
    if (line >= kLyricLineCount) break;
    std::string shown = text;
    shown.erase(std::remove(shown.begin(), shown.end(), '\n'), shown.end());
    k.LyricLine[line] += shown;
  }
}

}  // namespace

bool ReadSyncBlockFromFile(const std::string& path) {
  const auto parts = ReadOwnBlock(path, "<TB5SYNCT>", 64000);
  if (!parts) return false;
  std::lock_guard lock(EngineMutex());
  KaraokeLyrics& k = Lyrics();
  std::fill(k.Syllable.begin(), k.Syllable.end(), std::string());
  std::fill(k.SyllableMs.begin(), k.SyllableMs.end(), 0);
  int32_t n = 0;
  for (size_t e = 0; 2 * e < parts->size() && n < kLyricLineCount - 1; ++e) {
    n = static_cast<int32_t>(e) + 1;
    k.SyllableMs[n] = OwnBlockTime((*parts)[2 * e]);
    k.Syllable[n] = 2 * e + 1 < parts->size() ? (*parts)[2 * e + 1] : std::string();
    if (k.SyllableMs[n] > 0) k.SyllablesTimed = true;
  }
  k.SyllableCount = n;
  return true;
}

bool ReadChordBlockFromFile(const std::string& path) {
  const auto parts = ReadOwnBlock(path, "<TB5CHORD>", 64000);
  if (!parts) return false;
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  EmptyTexts(c.ChordName);
  std::fill(c.ChordTime.begin(), c.ChordTime.end(), 0);
  EmptyTexts(c.ChordLineText);
  c.ChordBarCell = {};
  // The times at which the lyric lines start.
  const KaraokeLyrics& k = Lyrics();
  std::vector<int32_t> lineStarts;
  for (int32_t i = 0; i < kLyricLineCount && lineStarts.size() < 4095; ++i)
    if (k.Syllable[i].find('\n') != std::string::npos) lineStarts.push_back(k.SyllableMs[i]);
  // Chord 1 stays empty; entry e (the leading "0||" is entry 0) is chord e + 2.
  bool named = false;
  int32_t count = 1;
  size_t line = 0;
  for (size_t e = 0; 2 * e < parts->size() && count < kMaxChords; ++e) {
    const int32_t time = OwnBlockTime((*parts)[2 * e]);
    while (line < lineStarts.size() && lineStarts[line] <= time && line < 4095) ++line;
    count = static_cast<int32_t>(e) + 2;
    c.ChordTime[count] = time;
    c.ChordName[count] = ChordNameOf(2 * e + 1 < parts->size() ? (*parts)[2 * e + 1] : std::string());
    c.ChordLine[count] = static_cast<int32_t>(line);
    named |= !c.ChordName[count].empty();
  }
  c.ChordCount = count;
  c.ChordTime[count + 1] = kChordEndTime;
  return named;
}

void LoadSideSyncFile(const std::string& songPath, const std::string& sidePath) {
  const std::string side =
      sidePath.size() < 4 ? Paths().StoreFolderPath + "/" + GetFileNameFromPath(songPath, true) + ".ttx" : sidePath;
  if (!FileExists(side)) return;
  bool timed;
  {
    std::lock_guard lock(EngineMutex());
    timed = Lyrics().SyllablesTimed;
  }
  if (!timed && ReadSyncBlockFromFile(side)) {
    std::lock_guard lock(EngineMutex());
    BuildLyricLines(Lyrics());
  }
  bool chords;
  {
    std::lock_guard lock(EngineMutex());
    chords = Chords().HasChords;
  }
  if (!chords) {
    const bool read = ReadChordBlockFromFile(side);
    std::lock_guard lock(EngineMutex());
    Chords().HasChords = read;
  }
}

}  // namespace tb
