#include "karaoke/chord_detector.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <mutex>

#include "core/text_conversions.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "platform/os/process.h"

namespace tb {
namespace {

// The leading number of a field, blanks and line ends inside it left out; 0 without one.
int32_t LeadingNumber(std::string_view field) {
  std::string digits;
  for (char c : field) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') digits += c;
  }
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (!std::isfinite(value)) return 0;
  return static_cast<int32_t>(std::nearbyint(std::clamp(value, -2e9, 2e9)));
}

}  // namespace

int32_t ParseExtractedChords(std::string_view output) {
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  for (std::string& name : c.ChordName) name.clear();
  int32_t n = 0;
  for (size_t pos = 0, end; (end = output.find(';', pos)) != std::string_view::npos; pos = end + 1) {
    const std::string_view record = output.substr(pos, end - pos);
    const size_t bar = record.find('|');
    if (bar == std::string_view::npos || n >= kMaxChords) {
      c.HasChords = false;
      return 0;
    }
    ++n;
    const std::string_view rest = record.substr(bar + 1);
    c.ChordTime[n] = LeadingNumber(record.substr(0, bar));
    c.ChordName[n] = std::string(TrimSpaces(rest.substr(0, rest.find('|'))));
  }
  c.ChordTime[n + 1] = kChordEndTime;
  c.HasChords = true;
  return n;
}

std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& arguments,
                                         std::chrono::milliseconds timeLimit) {
  if (arguments.empty()) return std::nullopt;
  os::ConsoleProcess detector;
  if (detector.Start(arguments).error != 0) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeLimit;
  std::string output;
  std::array<char, 4096> buffer{};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    size_t got = 0;
    const auto status = left.count() > 0
                            ? detector.Read(buffer.data(), buffer.size(), &got, static_cast<int>(left.count()))
                            : os::ConsoleProcess::ReadStatus::TimedOut;
    if (status == os::ConsoleProcess::ReadStatus::End) break;
    if (status == os::ConsoleProcess::ReadStatus::TimedOut) {
      detector.Terminate();
      return std::nullopt;
    }
    output.append(buffer.data(), got);
  }
  return ParseExtractedChords(output);
}

}  // namespace tb
