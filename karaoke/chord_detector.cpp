#include "karaoke/chord_detector.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

#include "core/interface_texts.h"
#include "core/text_conversions.h"
#include "midi/midi_events.h"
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

// Whether the program is there, asked of the file system once per program path.
bool DetectorFound(const std::string& program) {
  static std::mutex mutex;
  static std::map<std::string, bool> found;
  std::lock_guard lock(mutex);
  auto it = found.find(program);
  if (it == found.end()) {
    struct stat st{};
    it = found.emplace(program, ::stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode)).first;
  }
  return it->second;
}

// A failed detection leaves the song without chords and tells so the first time only.
std::nullopt_t Failed() {
  {
    std::lock_guard lock(EngineMutex());
    ChordList& c = Chords();
    for (std::string& name : c.ChordName) name.clear();
    c.ChordCount = 0;
    c.HasChords = false;
  }
  static std::atomic<bool> told{false};
  if (!told.exchange(true))
    emit midi::Events().NotificationShown(InterfaceTexts().GetOr("chord_detector_failed", "File or command not found"));
  return std::nullopt;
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
  c.HasChords = n > 0;
  return n;
}

std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& arguments,
                                         std::chrono::milliseconds timeLimit) {
  if (arguments.empty() || !DetectorFound(arguments.front())) return Failed();
  os::ConsoleProcess detector;
  if (detector.Start(arguments).error != 0) return Failed();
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
      return Failed();
    }
    output.append(buffer.data(), got);
  }
  return ParseExtractedChords(output);
}

}  // namespace tb
