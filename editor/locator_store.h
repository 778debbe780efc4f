#pragma once
#include <array>
#include <cstdint>

#include "songdb/song_state.h"

namespace tb {

// The current song's locators into its Locatori row and its Songs flag, in one transaction:
// the row updated, inserted or (no locator set) deleted. The notice line tells the outcome;
// the first database error ends the save and is told instead of the saved notice.
void SaveLocatorsToDatabase();

// The current song's locators written into its file: a MIDI song's as its marker events
// (packed to the front first), an audio song's as its locator block. Other kinds: nothing.
// False when the file could not be written.
bool SaveLOCATORS_Fisically();

// Moves the set locators among 1 to 10 to the front, keeping their order; each takes its
// jump, loop and repeat characters along, the targets (and start and end) renumbered, and a
// target that names no set locator becomes "x". Gives the number of set locators.
int32_t PackLocators(std::array<SongLocator, 12>& table, uint8_t& start, uint8_t& end);

}  // namespace tb
