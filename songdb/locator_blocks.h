#pragma once
#include <optional>
#include <string>

namespace tb {

// The locator block ("<TB5LOCAT>") of a song file into locators 1 to 10 of the current song,
// or of the booked song with forBookedSong: entry k gives locator k + 1 its position and
// name; entries after the tenth are ignored and locators without an entry keep theirs. True
// when a loaded position is above 0; false, with nothing changed, when there is no block
// within 32000 bytes.
bool ReadLocatorBlockFromFile(const std::string& path, bool forBookedSong);
// The booked song's locators from its file's block; nothing when the file is not below
// 100,000,000 bytes or its size cannot be read.
std::optional<bool> ReadNextSongLocatorBlock(const std::string& path);

}  // namespace tb
