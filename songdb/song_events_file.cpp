#include "songdb/song_events_file.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include "core/file_helpers.h"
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
  if (!time || !type || !p1 || !p2 || !p3 || !p4) return std::nullopt;
  // The text between its quotes; the writer escapes nothing, so the last quote closes it.
  if (line.size() >= 2 && line.front() == '"' && line.back() == '"') {
    line = line.substr(1, line.size() - 2);
  } else if (!line.empty() && line.front() == '"') {
    return std::nullopt;
  }
  TimedSongEvent e;
  e.Time = static_cast<int32_t>(*time);
  e.Kind = static_cast<int32_t>(*type);
  e.P1 = static_cast<uint8_t>(*p1);
  e.P2 = static_cast<uint8_t>(*p2);
  e.P3 = static_cast<uint8_t>(*p3);
  e.P4 = static_cast<int32_t>(*p4);
  e.Data = std::string(line);
  return e;
}

// The text field begins with its quote and the line ends before the closing one: the text
// holds a line break, and the event goes on on the next line.
bool TextGoesOn(std::string_view line) {
  for (int commas = 0; commas < 6; ++commas) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) return false;
    line.remove_prefix(comma + 1);
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return !line.empty() && line.front() == '"' && (line.size() < 2 || line.back() != '"');
}

}  // namespace

bool LoadSongEvents(const std::string& path) {
  // No list of a song's events comes near a text file's bound: a larger file is not one.
  const std::optional<std::string> bytes = os::ReadInputFile(path, kLargestTextFile);
  if (!bytes) return false;
  std::istringstream in(*bytes);
  std::vector<TimedSongEvent>& list = SongEvents().List;
  list.clear();
  std::string line, more;
  while (std::getline(in, line)) {
    while (TextGoesOn(line) && std::getline(in, more)) line += "\n" + more;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::optional<TimedSongEvent> e = ParseLine(line);
    if (!e) return false;
    list.push_back(*e);
  }
  return !in.bad();
}

bool SaveSongEvents(const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const TimedSongEvent& e : SongEvents().List) {
    out << e.Time << ',' << e.Kind << ',' << int{e.P1} << ',' << int{e.P2} << ',' << int{e.P3} << ',' << e.P4
        << ",\"" << e.Data << "\"\r\n";
  }
  out.flush();
  return static_cast<bool>(out);
}

bool SongEventsFile::LoadSongEvents(const std::string& path) { return tb::LoadSongEvents(path); }

}  // namespace tb
