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
// A key of semis plus the fine tuning that comes to exactly 0 gets the pitch 0.0001: the
// player then builds its key stage now rather than at the first key or tempo change mid-song.
void KeepKeyStage(int16_t player, int32_t semis);
void SetAudioKey(int32_t key);

// The song's tempo as a ratio (1 the file's tempo), on the main player, the other tracks of a
// multitrack song and the second track. Beyond -90 or +90 percent the tempo goes back to the
// file's and TempoRatio to 1.
void SetAudioTempo(float ratio);
// The percent change a ratio asks for: round(ratio x 100) - 100, ties to even.
int16_t TempoPercent(float ratio);

// Level 0 switches the vocal remover off, 1 to 100 on at that level; any other level is kept
// as the song's but not sent.
void SetVocalRemover(uint8_t player, int32_t level);
int32_t& LastVocalLevel();

// The MPX mode (bit 0 the first variant, bit 1 the second) and level, as the song's
// settings save them.
struct MpxValues {
  uint8_t Mode = 0;
  int32_t Level = 0;
};
MpxValues& LastMpx();
void SetAudioMpxEffect(int16_t player, bool firstMode, bool secondMode, int16_t level);

}  // namespace tb
