/*
 * Adapts the plain int interface of the MIDI side to the audio engine. Calls go straight to the
 * audio control, to the free functions of the same names, or to the loaded song's state; nothing
 * is stored in the object. Numbers are narrowed on the way: levels and presets are clamped, track
 * numbers are checked, and player numbers are merely cast.
 */
#include "audio/audio_engine_side.h"

#include <algorithm>

#include "audio/audio_song_state.h"
#include "audio/audio_transport.h"
#include "audio/dx_effects.h"
#include "audio/player_levels.h"
#include "audio/second_track.h"

namespace tb {
namespace {

// A bare cast with no range check, so the caller must pass a real player number.
int16_t Player(int player) { return static_cast<int16_t>(player); }
// Clamps before narrowing, so 40000 becomes 32767 where a cast would wrap it to a negative level.
int16_t Level(int value) { return static_cast<int16_t>(std::clamp(value, -32768, 32767)); }
// 300 becomes 255 and -5 becomes 0.
uint8_t Byte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
// Guards the per-track arrays, which hold 16 entries.
bool IsTrack(int track) { return track >= 0 && track < 16; }

}  // namespace

int AudioEngineSide::CurrentMainPlayer() { return AudioState().CurrentMainPlayer; }

// A paused player counts as not playing.
bool AudioEngineSide::PlayerPlaying(int player) { return Viz3od().Status(Player(player)) == audioctl::kPlaying; }

void AudioEngineSide::PlayPlayer(int player) { Viz3od().Play(Player(player)); }

void AudioEngineSide::CloseSoundFontPlayer(int player) { Viz3od().SoundFonts().ClosePlayer(Player(player)); }

bool AudioEngineSide::MultitrackMode() { return AudioState().MultitrackLoaded; }

bool AudioEngineSide::MultitrackArchive() { return AudioState().MultitrackFile; }

int AudioEngineSide::MultitrackTrackCount() { return MultitrackPlayerMap().TrackCount; }

// A track out of range gives 0, which is also the number of a real player, so the result cannot
// serve as an error sign.
int AudioEngineSide::MultitrackPlayer(int track) {
  return IsTrack(track) ? MultitrackPlayerMap().Players[track] : 0;
}

int AudioEngineSide::TrackVolume(int track) { return IsTrack(track) ? MultitrackTrack()[track].TrackVolume : 0; }

// A track outside the range is ignored; a value outside the byte range is clamped.
void AudioEngineSide::SetTrackVolume(int track, int value) {
  if (IsTrack(track)) MultitrackTrack()[track].TrackVolume = Byte(value);
}

int AudioEngineSide::SavedTrackVolume(int track) {
  return IsTrack(track) ? MultitrackTrack()[track].SavedVolume : 0;
}

bool AudioEngineSide::SecondTrackOn() { return AudioState().SecondTrackLoaded; }

// The loaded flag takes the result of the load, so a failed load also clears an earlier "on". The
// tb:: prefix is needed here and below: inside the class the bare name would find the member and
// call itself.
bool AudioEngineSide::LoadSecondTrack(int transposeSource) {
  AudioSongState& a = AudioState();
  a.SecondTrackLoaded = tb::LoadSecondTrack(static_cast<int16_t>(transposeSource));
  return a.SecondTrackLoaded;
}

// Both flags go, since a leftover embedded flag would make the next load keep what is in the
// player and not load the new file.
void AudioEngineSide::CloseSecondTrack() {
  AudioSongState& a = AudioState();
  a.SecondTrackLoaded = a.SecondTrackEmbedded = false;
  Viz3od().ClosePlayer(kSecondTrackPlayer);
}

void AudioEngineSide::SeekSecondTrack(int32_t ms) { tb::SeekSecondTrack(ms); }

int32_t AudioEngineSide::SecondTrackDelay() { return AudioState().SecondTrackDelayMs; }

void AudioEngineSide::SetSecondTrackDelay(int32_t ms) { AudioState().SecondTrackDelayMs = ms; }

int AudioEngineSide::AudioKey() { return tb::AudioKey(); }

void AudioEngineSide::SetAudioKey(int key) { tb::SetAudioKey(key); }

void AudioEngineSide::ApplyAudioTranspose() { tb::ApplyAudioTranspose(); }

void AudioEngineSide::SetPlayerKey(int player, float semitones) { Viz3od().SetPitch(Player(player), semitones); }

// The track percentage is narrowed as a signed level, so a negative value passes through
// unchanged.
void AudioEngineSide::SetAudioPlayerVolume(int player, int level, int trackPercent) {
  tb::SetAudioPlayerVolume(Player(player), Level(level), Level(trackPercent));
}

void AudioEngineSide::SetAudioPlayerGain(int player, int32_t gain) { tb::SetAudioPlayerGain(Player(player), gain); }

// Only the 16-bit limit is applied here; the engine's function narrows the range further, so 70
// ends as 50.
void AudioEngineSide::SetAudioPlayerBalance(int player, int32_t balance) {
  int16_t value = Level(balance);
  tb::SetAudioPlayerBalance(Player(player), value);
}

void AudioEngineSide::SetAudioMpxEffect(int player, bool first, bool second, int level) {
  tb::SetAudioMpxEffect(Player(player), first, second, Level(level));
}

// Preset and amount are bytes in the engine, so negative values arrive as 0.
void AudioEngineSide::ApplyDxEchoPreset(int player, int preset, int amount, bool skip) {
  tb::ApplyDxEchoPreset(Player(player), Byte(preset), Byte(amount), skip);
}

void AudioEngineSide::ApplyDxReverbPreset(int player, int preset, int amount, bool skip) {
  tb::ApplyDxReverbPreset(Player(player), Byte(preset), Byte(amount), skip);
}

}  // namespace tb
