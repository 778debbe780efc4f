#include "songdb/song_events_file.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include "core/file_helpers.h"
#include "platform/os/files.h"
#include "platform/os/input_file.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

// A whole decimal field within lo..hi; nothing when it is not one.
std::optional<int64_t> Number(std::string_view field, int64_t lo, int64_t hi) {
  int64_t v = 0;
  const char* end = field.data() + field.size();
  const auto [at, ec] = std::from_chars(field.data(), end, v);
  if (ec != std::errc() || at != end || field.empty() || v < lo || v > hi) return std::nullopt;
  return v;
}

// The text field as written: a quoted text with its quotes doubled, or (as older writers
// left it) the bare text between the first and the last quote.
std::optional<std::string> TextField(std::string_view field) {
  if (field.empty() || field.front() != '"') return std::string(field);
  if (field.size() < 2 || field.back() != '"') return std::nullopt;
  const std::string_view inner = field.substr(1, field.size() - 2);
  std::string decoded;
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != '"') {
      decoded += inner[i];
    } else if (i + 1 < inner.size() && inner[i + 1] == '"') {
      decoded += '"';
      ++i;
    } else {
      return std::string(inner);  // a lone quote: the older, unescaped form
    }
  }
  return decoded;
}

// Every line break of a text as CR LF, the form the file keeps.
std::string CanonicalBreaks(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<TimedSongEvent> ParseLine(std::string_view line) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  std::string_view fields[6];
  for (std::string_view& f : fields) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    f = line.substr(0, comma);
    line.remove_prefix(comma + 1);
  }
  const auto time = Number(fields[0], kMin, kMax), type = Number(fields[1], kMin, kMax),
             p1 = Number(fields[2], 0, 255), p2 = Number(fields[3], 0, 255), p3 = Number(fields[4], 0, 255),
             p4 = Number(fields[5], kMin, kMax);
  const std::optional<std::string> text = TextField(line);
  if (!time || !type || !p1 || !p2 || !p3 || !p4 || !text) return std::nullopt;
  TimedSongEvent e;
  e.Time = static_cast<int32_t>(*time);
  e.Kind = static_cast<int32_t>(*type);
  e.P1 = static_cast<uint8_t>(*p1);
  e.P2 = static_cast<uint8_t>(*p2);
  e.P3 = static_cast<uint8_t>(*p3);
  e.P4 = static_cast<int32_t>(*p4);
  e.Data = CanonicalBreaks(*text);
  return e;
}

// The text field of a line (after six commas) opens a quoted text that the line does not
// close: an odd number of quotes, so a line break within the text goes on.
bool TextOpen(std::string_view line) {
  for (int commas = 0; commas < 6; ++commas) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return false;
    line.remove_prefix(comma + 1);
  }
  return !line.empty() && line.front() == '"' && std::count(line.begin(), line.end(), '"') % 2 == 1;
}

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

bool LoadSongEvents(const std::string& path, std::vector<TimedSongEvent>& list) {
  // No list of a song's events comes near a text file's bound: a larger file is not one.
  const std::optional<std::string> bytes = os::ReadInputFile(path, kLargestTextFile);
  list.clear();
  if (!bytes) return false;
  const std::vector<std::string> lines = Lines(*bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    // A quoted text with line breaks goes on until the line that closes it; one that never
    // closes is an older file's text with a lone quote.
    if (TextOpen(line)) {
      std::string joined = line;
      size_t last = i;
      while (TextOpen(joined) && last + 1 < lines.size()) joined += "\r\n" + lines[++last];
      if (!TextOpen(joined)) {
        line = std::move(joined);
        i = last;
      }
    }
    const std::optional<TimedSongEvent> e = ParseLine(line);
    if (!e) return false;
    list.push_back(*e);
  }
  return true;
}

bool LoadSongEvents(const std::string& path) { return LoadSongEvents(path, SongEvents().List); }

namespace {

// The file's lines: quotes within a text doubled, its line breaks as CR LF.
std::string FormatSongEvents(const std::vector<TimedSongEvent>& list) {
  std::string out;
  for (const TimedSongEvent& e : list) {
    std::string text;
    for (char c : CanonicalBreaks(e.Data)) {
      text += c;
      if (c == '"') text += '"';
    }
    out += std::to_string(e.Time) + ',' + std::to_string(e.Kind) + ',' + std::to_string(e.P1) + ',' +
           std::to_string(e.P2) + ',' + std::to_string(e.P3) + ',' + std::to_string(e.P4) + ",\"" + text + "\"\r\n";
  }
  return out;
}

}  // namespace

bool SaveSongEvents(const std::string& path, const std::vector<TimedSongEvent>& list) {
  return os::WriteFileAtomic(path, std::string_view(FormatSongEvents(list)));
}

bool SaveSongEvents(const std::string& path) { return SaveSongEvents(path, SongEvents().List); }

namespace {

// Spans from each event of the kind to the next one of it.
template <typename Span, typename Fill>
std::vector<Span> Spans(int32_t kind, Fill fill) {
  std::vector<Span> spans;
  for (const TimedSongEvent& e : SongEvents().List) {
    if (e.Kind != kind) continue;
    if (!spans.empty()) spans.back().End = e.Time;
    Span span;
    span.Start = e.Time;
    fill(span, e);
    spans.push_back(span);
  }
  return spans;
}

}  // namespace

std::vector<KeyChangeSpan> BuildKeyChangeList() {
  return Spans<KeyChangeSpan>(3, [](KeyChangeSpan& s, const TimedSongEvent& e) { s.Amount = e.P4; });
}

std::vector<VolumeSpan> BuildSongVolumeList() {
  return Spans<VolumeSpan>(9, [](VolumeSpan& s, const TimedSongEvent& e) {
    s.Volume = e.P1;
    s.SecondVolume = e.P2;
  });
}

bool SongEventsFile::LoadSongEvents(const std::string& path) { return tb::LoadSongEvents(path); }

}  // namespace tb
