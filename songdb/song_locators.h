#pragma once

namespace tb {

// The current song's locators from its Locatori row (and its attachments file), by the
// current song's ID. An older table without LocStruct gets the column. Nothing is reported:
// what cannot be read keeps its cleared value.
void LoadSongLocators();
// Positions, names and start and end numbers of the booked song (NextSongSlot).
void LoadNextSongLocators();
// The current song's attachments from STORE/<ID>.locimg.
void LoadLocatorImages();

}  // namespace tb
