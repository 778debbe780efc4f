#pragma once
#include "midi/player_interfaces.h"

namespace tb {

// The audio engine as the MIDI engine, the mixer and the song load reach it: the players of
// the audio control, the loaded song's state, its second track and the levels, key and sound
// of its players. The start-up registers it.
class AudioEngineSide : public AudioPlayerSide {
 public:
  int CurrentMainPlayer() override;
  bool PlayerPlaying(int player) override;
  void PlayPlayer(int player) override;
  void CloseSoundFontPlayer(int player) override;

  bool MultitrackMode() override;
  bool MultitrackArchive() override;
  int MultitrackTrackCount() override;
  int MultitrackPlayer(int track) override;
  int TrackVolume(int track) override;
  void SetTrackVolume(int track, int value) override;
  int SavedTrackVolume(int track) override;

  bool SecondTrackOn() override;
  void CloseSecondTrack() override;
  bool LoadSecondTrack(int transposeSource) override;
  void SeekSecondTrack(int32_t ms) override;
  int32_t SecondTrackDelay() override;
  void SetSecondTrackDelay(int32_t ms) override;

  int AudioKey() override;
  void SetAudioKey(int key) override;
  void ApplyAudioTranspose() override;
  void SetPlayerKey(int player, float semitones) override;
  void SetAudioPlayerVolume(int player, int level, int trackPercent) override;
  void SetAudioPlayerGain(int player, int32_t gain) override;
  void SetAudioPlayerBalance(int player, int32_t balance) override;
  void SetAudioMpxEffect(int player, bool first, bool second, int level) override;
  void ApplyDxEchoPreset(int player, int preset, int amount, bool skip) override;
  void ApplyDxReverbPreset(int player, int preset, int amount, bool skip) override;
};

}  // namespace tb
