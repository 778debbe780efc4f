/*
 * Turns a song's volume, balance, gain, key, tempo and vocal level into calls on the audio control
 * that Viz3od returns, for the main player, the tracks of a multitrack song and the second track.
 * A caller passes a value, the routine works out the figure for the player and sends it; the MPX
 * values are stored and not sent. The last balance, vocal level and MPX values sit in
 * function-local statics handed out by reference. The key lives in the song model under
 * EngineMutex, and storing it is one step, sending it another: SetAudioKey first, then
 * ApplyAudioTranspose.
 */
#include "audio/player_levels.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "audio/audio_song_state.h"
#include "midi/song_model.h"
#include "settings/program_settings.h"

namespace tb {

int16_t& LastAudioBalance() {
  static int16_t balance = 0;
  return balance;
}

void SetAudioPlayerVolume(int16_t player, int16_t level, int16_t trackPercent) {
  const auto& o = Settings();
  // The scale is shared by all players, so one left by an earlier multitrack song is put back to
  // 100 before it can enter the product below.
  if (!AudioState().MultitrackLoaded) MultitrackScale() = 100;
  float value;
  // Every player but the second track and the background songs takes the multitrack scale.
  if ((player >= kSongPlayerA && player < kSecondTrackPlayer) ||
      (player > kBackgroundPlayer && player < kAudioPlayerCount)) {
    // Level 80 at a master volume of 50 and a scale of 100 gives 40; a track percent of 50 then
    // halves it to 20. In safe mode the track percent is ignored.
    value = level * float(o.AudioMVOL) / 100.0f * float(MultitrackScale()) / 100.0f;
    if (trackPercent >= 0 && !AudioRun().SafeMode) value = value * trackPercent / 100.0f;
  } else if (player == kSecondTrackPlayer) {
    // The product is made whole in 16 bits and divided as a float, so the fraction stays: level 75
    // at master 50 gives 3750, then 37.5.
    value = float(int16_t(level * o.AudioMVOL2)) / 100.0f;
  } else if (player == kBackgroundPlayer) {
    value = float(int16_t(level * o.AudioMVOL)) / 100.0f;
  } else {
    return;
  }
  if (AudioRun().SafeMode)
    Viz3od().SetVolumeSafeMode(player, value, 0);
  else
    Viz3od().SetVolume(player, value, 0);
}

void SetAudioPlayerBalance(int16_t player, int16_t& balance) {
  balance = std::clamp<int16_t>(balance, -50, 50);
  if (Viz3od().BalanceOf(player) != float(balance)) Viz3od().SetBalance(player, float(balance));
  LastAudioBalance() = balance;
}

void SetAudioPlayerGain(int16_t player, int32_t gain) {
  // Both branches meet at 100, so the gain does not jump there: 100 stays 100 and 101 becomes 102.
  const float value = gain <= 100 ? float(gain) : float(gain) * 2.0f - 100.0f;
  Viz3od().SetGain(player, value, 0);
  if (!AudioState().MultitrackLoaded) return;
  const MultitrackPlayerMapState& map = MultitrackPlayerMap();
  // Map entry 0 is left out because the player passed in has its gain already; the cap of 16
  // bounds the entries read, whatever TrackCount says.
  for (int t = 1; t < std::min<int>(map.TrackCount, 16); ++t) Viz3od().SetGain(map.Players[t], value, 0);
}

int32_t AudioKey() {
  std::lock_guard lock(EngineMutex());
  return Song().Transpose;
}

void SetAudioKey(int32_t key) {
  std::lock_guard lock(EngineMutex());
  Song().Transpose = key;
}

namespace {

// Fractional keys need the pitch call; whole ones take the semitone call.
void SetKey(int16_t player, int32_t semis, int32_t cents) {
  // Two semitones with -25 cents go out as the pitch 1.75; with 0 cents they go out as the whole
  // number 2.
  if (cents != 0)
    Viz3od().SetPitch(player, float(cents) / 100.0f + float(semis));
  else
    Viz3od().SetSemitones(player, static_cast<int16_t>(semis));
}

}  // namespace

void ApplyAudioTranspose() {
  // AudioKey releases the engine lock on return, so the lock is not held by this routine during
  // the calls to the players.
  const int32_t semis = AudioKey();
  const int32_t cents = Settings().AUDIOTUNE;
  const bool secondTrack = AudioState().SecondTrackLoaded && !Settings().n2ndnotrn;
  if (!AudioState().MultitrackLoaded) {
    SetKey(AudioState().CurrentMainPlayer, semis, cents);
    if (secondTrack) SetKey(kSecondTrackPlayer, semis, cents);
    return;
  }
  const MultitrackPlayerMapState& map = MultitrackPlayerMap();
  for (int t = 0; t < std::min<int>(map.TrackCount, 16); ++t) {
    if (MultitrackTrack()[t].TrackNoTranspose) {
      // Sent as 0 instead of skipped, so that a key the player had before is undone.
      Viz3od().SetSemitones(map.Players[t], 0);
      continue;
    }
    SetKey(map.Players[t], semis, cents);
    if (secondTrack) SetKey(kSecondTrackPlayer, semis, cents);
  }
}

void KeepKeyStage(int16_t player, int32_t semis) {
  // The sum can be 0 without both parts being 0: a key of 1 with a tuning of -100 cents also
  // counts.
  if (double(semis) + Settings().AUDIOTUNE / 100.0 == 0.0) Viz3od().SetPitch(player, 0.0001f);
}

int16_t TempoPercent(float ratio) {
  return static_cast<int16_t>(std::nearbyint(double(ratio) * 100.0) - 100.0);
}

void SetAudioTempo(float ratio) {
  AudioSongState& a = AudioState();
  audioctl::AudioControl& ctl = Viz3od();
  int16_t percent = TempoPercent(ratio);
  // A ratio of 2.0 asks for +100 percent, which is out of range and falls back to 0; within the
  // range TempoRatio is not written here.
  if (percent < -90 || percent > 90) {
    percent = 0;
    a.TempoRatio = 1.0f;
  }
  const int16_t main = a.CurrentMainPlayer;
  if (Settings().NoDistTempoMp3) {
    SongKind kind;
    {
      // The lock covers just the read of the kind and is gone before the player is asked for its
      // tempo.
      std::lock_guard lock(EngineMutex());
      kind = Song().SongKind;
    }
    // A video song back at its own tempo whose player never left it needs nothing.
    if (ratio == 1.0f && kind == kVideoSong && ctl.TempoReading(main) == 0) return;
  }
  auto apply = [&ctl, percent](int16_t player) {
    if (Settings().NoDistTempoMp3)
      ctl.SetTempo(player, float(percent));
    else
      ctl.SetRate(player, float(percent));
  };
  apply(main);
  if (a.MultitrackLoaded) {
    const MultitrackPlayerMapState& map = MultitrackPlayerMap();
    for (int t = 1; t < std::min<int>(map.TrackCount, 16); ++t) apply(map.Players[t]);
  }
  if (a.SecondTrackLoaded) apply(kSecondTrackPlayer);
  // Safe mode sets the main player's frequency as well: a ratio of 1.1 at 44100 gives 48510.
  if (AudioRun().SafeMode) ctl.SetFrequency(main, static_cast<int32_t>(std::nearbyint(double(ratio) * a.SamplingRate)));
}

int32_t& LastVocalLevel() {
  static int32_t level = 0;
  return level;
}

void SetVocalRemover(uint8_t player, int32_t level) {
  LastVocalLevel() = level;
  if (level == 0)
    Viz3od().VocalRemoverOff(player);
  else if (level >= 1 && level <= 100)
    Viz3od().VocalRemoverOn(player, float(level), 100, 200);
}

MpxValues& LastMpx() {
  static MpxValues values;
  return values;
}

// The audio control has no MPX effect on its players: the song keeps the values it asked for,
// which its settings save.
void SetAudioMpxEffect(int16_t, bool firstMode, bool secondMode, int16_t level) {
  LastMpx().Mode = static_cast<uint8_t>((secondMode ? 2 : 0) + (firstMode ? 1 : 0));
  LastMpx().Level = level;
}

}  // namespace tb
