/*
 * Runs an external chord detector and turns the text it prints into chords. Both forms go through
 * RunDetector, which checks for the program, runs it under a time limit and reports a failure. The
 * plain form then fills the song's chord list from entry 1 under the engine mutex; the detailed
 * form fills a separate table from entry 0 and leaves the song alone. Both parsers read only
 * records closed by ";", so a tail cut off by the output cap is ignored.
 */
#include "karaoke/chord_detector.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

#include "core/console_runner.h"
#include "core/interface_texts.h"
#include "core/program_reset.h"
#include "core/text_conversions.h"
#include "midi/midi_events.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// The leading number of a field, blanks and line ends inside it left out; 0 without one.
int32_t LeadingNumber(std::string_view field) {
  std::string digits;
  for (char c : field) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') digits += c;
  }
  // Text without a number leaves value at 0. from_chars also accepts "inf" and "nan", hence the
  // finite check, and the clamp keeps the cast within int32_t. With the default rounding, 12.5
  // becomes 12.
  double value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (!std::isfinite(value)) return 0;
  return static_cast<int32_t>(std::nearbyint(std::clamp(value, -2e9, 2e9)));
}

// Whether the program is there, asked of the file system once per program path.
bool DetectorFound(const std::string& program) {
  // The answer is kept either way, so a program installed after a failed look is not found until a
  // restart. Being a regular file does not prove it can start; RunProgramToEnd settles that.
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

// A failed run is told the first time only.
std::atomic<bool> gFailureTold{false};
const ProgramStateReset kFailureToldReset("ChordDetectorFailureTold", [] { gFailureTold = false; });

std::nullopt_t Failed() {
  // exchange sets the flag and returns its old value in one step, so two failures at once still
  // give one notice.
  if (!gFailureTold.exchange(true))
    emit midi::Events().NotificationShown(InterfaceTexts().GetOr("chord_detector_failed", "File or command not found"));
  return std::nullopt;
}

// The detector's whole output, up to the console-output cap; nothing when it could not run to
// its end in time (it is then ended, with whatever it started).
std::optional<std::string> RunDetector(const std::vector<std::string>& arguments, std::chrono::milliseconds timeLimit) {
  // The empty check must come first, as front() needs an element.
  if (arguments.empty() || !DetectorFound(arguments.front())) return Failed();
  auto output = RunProgramToEnd(arguments, timeLimit);
  return output ? output : Failed();
}

// The fields of one record split at "|".
std::vector<std::string_view> Fields(std::string_view record) {
  // The views point into the record's text, which must outlive them. "960|1|2|" gives four fields,
  // the last one empty.
  std::vector<std::string_view> fields;
  for (size_t pos = 0;;) {
    const size_t bar = record.find('|', pos);
    fields.push_back(record.substr(pos, bar == std::string_view::npos ? std::string_view::npos : bar - pos));
    if (bar == std::string_view::npos) return fields;
    pos = bar + 1;
  }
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
    // The flag and the 0 reject the whole output, though chords read before the bad record are
    // still in the list.
    if (bar == std::string_view::npos || n >= kMaxChords) {
      c.HasChords = false;
      return 0;
    }
    ++n;
    const std::string_view rest = record.substr(bar + 1);
    c.ChordTime[n] = LeadingNumber(record.substr(0, bar));
    c.ChordName[n] = std::string(TrimSpaces(rest.substr(0, rest.find('|'))));
  }
  // The end mark follows the last chord: after two chords it is entry 3, after none entry 1.
  // ChordTime therefore needs room for kMaxChords + 1.
  c.ChordTime[n + 1] = kChordEndTime;
  c.HasChords = n > 0;
  return n;
}

std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& arguments,
                                         std::chrono::milliseconds timeLimit) {
  // The detector runs before the engine mutex is taken, so nobody waits on the lock for up to the
  // time limit.
  const std::optional<std::string> output = RunDetector(arguments, timeLimit);
  if (output) return ParseExtractedChords(*output);
  // The song then has no chords.
  std::lock_guard lock(EngineMutex());
  ChordList& c = Chords();
  for (std::string& name : c.ChordName) name.clear();
  c.ChordCount = 0;
  c.HasChords = false;
  return std::nullopt;
}

std::vector<DetectedChord>& DetectedChordTable() {
  static std::vector<DetectedChord> table(kDetectedChords);
  return table;
}

int32_t ParseDetectedChords(std::string_view output) {
  std::vector<DetectedChord>& table = DetectedChordTable();
  std::fill(table.begin(), table.end(), DetectedChord{});
  int32_t n = 0;
  for (size_t pos = 0, end; (end = output.find(';', pos)) != std::string_view::npos; pos = end + 1) {
    const std::vector<std::string_view> f = Fields(output.substr(pos, end - pos));
    // The table's fixed size is the bound here. Entries stored before a bad record stay, so the
    // returned count tells how many are valid.
    if (f.size() < 4 || n >= kDetectedChords) return 0;
    DetectedChord& d = table[size_t(n++)];
    d.Position = LeadingNumber(f[0]);
    d.Measure = LeadingNumber(f[1]);
    d.MeasurePart = LeadingNumber(f[2]);
    d.Name = f[3].empty() ? "?" : std::string(f[3]);
  }
  return n;
}

std::vector<std::string> DetailedChordDetectorArguments(const std::string& program, const std::string& file,
                                                        bool twoPerMeasure, uint32_t channelMask, bool simplified) {
  std::vector<std::string> args{program};
  if (twoPerMeasure) args.push_back("-h");
  // The mask is passed as a decimal number: channel 4 alone is bit 3, so "-e8".
  if (channelMask != 0) args.push_back("-e" + std::to_string(channelMask));
  if (simplified) args.push_back("-s");
  args.push_back("-qz514");
  if (Settings().mticks) args.push_back("-t");
  args.insert(args.end(), {"-m", file});
  return args;
}

std::optional<int32_t> RunDetailedChordExtractor(const std::vector<std::string>& arguments,
                                                 std::chrono::milliseconds timeLimit) {
  const std::optional<std::string> output = RunDetector(arguments, timeLimit);
  // Without output the parser is not called, so the table keeps the previous detection.
  if (!output) return std::nullopt;
  return ParseDetectedChords(*output);
}

}  // namespace tb
