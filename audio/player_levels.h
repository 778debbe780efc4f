#pragma once
#include <cstdint>

namespace tb {

// A player's volume from the level, the master volumes and the multitrack scale; a track
// percent of -1 leaves the track factor out.
void SetAudioPlayerVolume(int16_t player, int16_t level, int16_t trackPercent);
// Clamps the balance to -50..50 in place and sets it only when the player's differs.
void SetAudioPlayerBalance(int16_t player, int16_t& balance);
int16_t& LastAudioBalance();  // the current song's balance, saved with its settings

}  // namespace tb
