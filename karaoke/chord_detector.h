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

}  // namespace tb
