#pragma once
#include <string>

namespace tb::dbw {

class DatabaseGrid;

// After the user's yes, the muted channels value goes into every chosen MID and KAR record:
// the whole query (every page) or the listed records; other types keep theirs. The selection
// ends either way.
void SetMidiChannelsOff(DatabaseGrid& grid, const std::string& value, void* owner);

}  // namespace tb::dbw
