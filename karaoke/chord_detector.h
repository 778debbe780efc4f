#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// A detector that has not ended by then is ended: the load it serves goes on without it.
constexpr std::chrono::milliseconds kChordDetectorTimeLimit{60000};

// Runs the chord detector (program and arguments, no shell) to its end and reads the chords
// it prints into the song's chord list. The chord count; nothing when the program is not
// there (looked for once), could not be started or did not end in time (it is then ended):
// the song then has no chords, and the first failure of the run is told. UI thread.
std::optional<int32_t> RunChordExtractor(const std::vector<std::string>& arguments,
                                         std::chrono::milliseconds timeLimit = kChordDetectorTimeLimit);
// Records "position|name" each ended by ";" become chords 1 to n; returns n. A record
// without a name field ends the reading: the song then has no chords and the result is 0.
// No record at all leaves the song without chords too.
int32_t ParseExtractedChords(std::string_view output);

// One chord of the detailed detection: its name ("?" when the detector gave none), where it
// starts (ticks with -t, else ms) and its measure and part of the measure.
struct DetectedChord {
  std::string Name;
  int32_t Measure = 0;
  int32_t MeasurePart = 0;
  int32_t Position = 0;
};
constexpr int kDetectedChords = 4097;
// The chords of the last detailed detection, entries 0 to 4096; the automatic chords window
// edits them.
std::vector<DetectedChord>& DetectedChordTable();
// Records "position|measure|part|name" each ended by ";" become table entries 0 to n - 1;
// returns n. A record with fewer fields, or more records than the table holds, ends the
// reading with 0. The song's own chords are not touched.
int32_t ParseDetectedChords(std::string_view output);
// The detailed form of the detector's command line for file: two chords a measure, the
// channels of mask (bit k - 1 for channel k; none when 0), simplified chords, positions in
// ticks when "mticks" is on.
std::vector<std::string> DetailedChordDetectorArguments(const std::string& program, const std::string& file,
                                                        bool twoPerMeasure, uint32_t channelMask, bool simplified);
// Runs the detailed form into DetectedChordTable; the record count, or nothing when the
// detector is missing, could not start or did not end in time. The song's chords stay.
std::optional<int32_t> RunDetailedChordExtractor(const std::vector<std::string>& arguments,
                                                 std::chrono::milliseconds timeLimit = kChordDetectorTimeLimit);

}  // namespace tb
