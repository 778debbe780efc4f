#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "songdb/song_state.h"

namespace tb {

// The current song's locators from its Locatori row (and its attachments file), by the
// current song's ID. An older table without LocStruct gets the column. Nothing is reported:
// what cannot be read keeps its cleared value.
void LoadSongLocators();
// Positions, names and start and end numbers of the booked song (NextSongSlot).
void LoadNextSongLocators();
// The current song's attachments from STORE/<ID>.locimg.
void LoadLocatorImages();
// STORE/<id>.locimg.
std::string LocatorImagesFile(int32_t id);
// The lines of a .locimg text, line n for locator n (1 to 10): fields separated by commas,
// texts in double quotes with a doubled quote for one inside. A line of fewer than three
// fields gives nothing; a shift that is no number keeps "0".
std::array<std::optional<LocatorAttachment>, 11> ParseLocatorImages(std::string_view text);
// What a stored locator position is the current song's position times: the first tempo's
// ms per tick for a MIDI song timed in ticks, else 1. The MIDI file's reading divides the
// stored positions back by it.
double LocatorStorageScale();

}  // namespace tb
