#pragma once
#include <cstdint>
#include <string>

namespace tb {

// The loaded MIDI song's markers replaced by its locators 1 to count (at most 10), each a
// marker event with the locator's name at its position, and the song written to path with
// them. False when the file cannot be written.
bool WriteLocatorsToMidiFile(const std::string& path, int32_t count);

}  // namespace tb
