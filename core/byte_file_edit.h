#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace tb {

// Both edit a copy beside the file and rename it over the file, so a failure half way leaves
// the file as it was; both return false on failure. Positions are 1-based.

// Removes count bytes from position on; a run past the end cuts the file at position - 1.
bool DeleteBytesFromFile(std::string_view path, int32_t position, int32_t count);

// Puts the bytes so that the first lands at position, moving what was there up; position
// length + 1 appends. A missing file is created.
bool InsertBytesInFile(std::string_view path, const std::vector<uint8_t>& bytes,
                       int32_t position);

}  // namespace tb
