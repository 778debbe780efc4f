#pragma once
#include <cstdint>
#include <string>

namespace tb {

// The loaded song's chord list and key moved by n semitones (|n| passes, up when positive),
// with the root table of the list's notation; then the chord lines, the melody bar, the key
// label and the chord display are refreshed. With "ChrdTransposition" off nothing moves but
// the refresh still runs.
void TransposeChordList(int32_t semitones);
// A copy of name moved with the tables of the notation the song file has (before any song
// load, the notation the user chose).
std::string TransposeChordByNotation(const std::string& name, int32_t semitones);
// The chord transposer's offset moved by step when it stays within -12..+12, the list with
// it; a MIDI song's chord bar is brought to the play position either way. False when the
// offset would leave its range.
bool ShiftChordTransposition(int32_t& offset, int32_t step);

}  // namespace tb
