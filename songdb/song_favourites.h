#pragma once
#include <cstdint>

namespace tb {

// Marks a database song as a favourite (add) or not: its Karaoke marks become "K,F" / "F"
// or "K" / "" by the karaoke flag, keeping a "+" that was there and dropping any other mark.
// Songs without a database ID, of the booking list or outside lists 1 to 40 are left alone;
// false then, and when the working database cannot be written.
bool ToggleSongFavourite(bool add, int32_t songId, uint8_t listNumber, bool karaoke);
// The karaoke flag of a database song as its grid entry takes it: its Karaoke marks begin with
// "K". False for a song not in the working database.
bool StoredKaraokeFlag(int32_t songId);
// A database song that has just got its lyrics: its Karaoke marks become "K", keeping an "F"
// and a "+" that were there. Throws when the working database cannot be read or written.
void MarkSongKaraoke(int32_t songId);

}  // namespace tb
