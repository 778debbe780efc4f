#pragma once
// For tests and benchmarks only: the neighbours of a song load, doing nothing.
#include <cstdint>
#include <string>

#include "midi/player_test_fakes.h"
#include "songdb/song_load_services.h"

namespace tb::testing {

// The audio player and the MIDI engine's mutes of a song load; a test that watches them
// registers a fake of its own over these.
struct QuietSongLoadEngines : QuietAudioPlayerSide, SongLoadMutes {
  void ApplyChannelMuteList(const std::string&) override {}
  void UnmuteAllChannels() override {}
  void MarkMelodyChannelMuted(const std::string&) override {}
};

}  // namespace tb::testing
