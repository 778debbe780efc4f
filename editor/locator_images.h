#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// One row of the locator images window: the file attached to a locator and its key shift.
struct LocatorImageEntry {
  std::string Path;
  int32_t KeyShift = 0;  // semitones, -6 to +6
};
using LocatorImageRows = std::array<LocatorImageEntry, 10>;  // locators 1 to 10

// The rows the song's .locimg file holds; rows it does not give stay empty with shift 0.
LocatorImageRows ReadLocatorImages(int32_t songId);
// The ten rows written as the song's .locimg file: each a line of the quoted path (a quote
// in it doubled), an empty text, the shift and two zeros, ended by CR LF; written beside
// under a temporary name and renamed over the file. False when it could not be written.
bool WriteLocatorImages(int32_t songId, const LocatorImageRows& rows);

}  // namespace tb
