#include "core/numbered_kinds.h"
#include "audio/transport_players.h"

#include <gtest/gtest.h>

#include <map>

#include "audio/audio_test_fixture.h"

namespace tb::testing {
namespace {

// The control with players whose state the test sets, and a log of their starts.
class PlayerControl : public RecordingControl {
 public:
  int32_t Status(int16_t player) override { return status[player]; }
  void Play(int16_t player) override { log.Add("8", player); }
  std::map<int, int32_t> status;
};

class TransportPlayersTest : public AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    SetViz3od(&players);
  }
  PlayerControl players;
  TransportPlayers transport;
};

TEST_F(TransportPlayersTest, OnlyAPlayingPlayerCountsAsPlaying) {
  struct Case { int32_t status; bool playing; };
  for (const Case c : {Case{audioctl::kNoFile, false}, Case{audioctl::kPlaying, true},
                       Case{audioctl::kPaused, false}, Case{audioctl::kStopped, false}}) {
    players.status[kSecondTrackPlayer] = c.status;
    EXPECT_EQ(transport.PlayerPlaying(kSecondTrackPlayer), c.playing) << c.status;
  }
  EXPECT_FALSE(transport.PlayerPlaying(kSongPlayerA));
}

TEST_F(TransportPlayersTest, StartsThePlayerClosesTheStreamAndKeepsTheSecondTrackDelay) {
  transport.PlayPlayer(kSecondTrackPlayer);
  transport.CloseSoundFontPlayer(kSynthStreamA);
  EXPECT_EQ(players.log.calls, (std::vector<std::string>{"8(17)", "383.64(13)"}));
  AudioState().SecondTrackDelayMs = 250;
  EXPECT_EQ(transport.SecondTrackDelay(), 250);
  transport.SetSecondTrackDelay(0);
  EXPECT_EQ(AudioState().SecondTrackDelayMs, 0);
}

}  // namespace
}  // namespace tb::testing
