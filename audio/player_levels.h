#pragma once
#include <cstdint>

namespace tb {

// A player's volume from the level, the master volumes and the multitrack scale; a track
// percent of -1 leaves the track factor out.
void SetAudioPlayerVolume(int16_t player, int16_t level, int16_t trackPercent);
// Clamps the balance to -50..50 in place and sets it only when the player's differs.
void SetAudioPlayerBalance(int16_t player, int16_t& balance);
int16_t& LastAudioBalance();  // the current song's balance, saved with its settings
// A gain above 100 is stretched (150 gives 200); the multitrack song's other tracks follow.
void SetAudioPlayerGain(int16_t player, int32_t gain);

// The song's key: semitones plus the fine tuning in cents, on the main player or the
// multitrack tracks that are transposed, and on the second track unless it keeps its key.
void ApplyAudioTranspose();
int32_t AudioKey();  // the song transposition, semitones
void SetAudioKey(int32_t key);

// The MPX mode (bit 0 the first variant, bit 1 the second) and level, as the song's
// settings save them.
struct MpxValues {
  uint8_t Mode = 0;
  int32_t Level = 0;
};
MpxValues& LastMpx();
void SetAudioMpxEffect(int16_t player, bool firstMode, bool secondMode, int16_t level);

}  // namespace tb
