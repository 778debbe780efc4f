#pragma once
// For tests and benchmarks only: the neighbours of a song load, doing nothing.
#include <cstdint>
#include <string>

#include "songdb/song_load_services.h"

namespace tb::testing {

// The audio player and the MIDI engine's mutes of a song load; a test that watches them
// registers a fake of its own over these.
struct QuietSongLoadEngines : SongLoadAudio, SongLoadMutes {
  int CurrentMainPlayer() override { return 0; }
  bool MultitrackMode() override { return false; }
  bool MultitrackArchive() override { return false; }
  int MultitrackTrackCount() override { return 0; }
  int MultitrackPlayer(int) override { return 0; }
  void ApplyAudioTranspose() override {}
  void SetAudioPlayerVolume(int, int, int) override {}
  void SetAudioPlayerGain(int, int32_t) override {}
  void SetAudioPlayerBalance(int, int32_t) override {}
  void SetAudioMpxEffect(int, bool, bool, int) override {}
  void ApplyDxEchoPreset(int, int, int, bool) override {}
  void ApplyDxReverbPreset(int, int, int, bool) override {}
  void ApplyChannelMuteList(const std::string&) override {}
  void UnmuteAllChannels() override {}
  void MarkMelodyChannelMuted(const std::string&) override {}
};

}  // namespace tb::testing
