#pragma once
#include <string>

namespace tb {

// The linked lyrics (".ttl") and chords (".tcl") files of older versions, kept in the STORE
// folder: plain runs of fixed records, a little-endian millisecond time and a NUL-padded text
// (32 bytes of syllable, 16 of chord name). Read only; both throw std::system_error when the
// file cannot be read.

// Every record becomes a timed syllable; a CR in a syllable starts the next lyric line.
void ReadLinkedLyricsFile(const std::string& path);
// Record k (from 1) becomes chord k + 1, as the chord block places its chords.
void ReadLinkedChordsFile(const std::string& path);

}  // namespace tb
