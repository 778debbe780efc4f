// The players of the loaded song: one for each kind that plays, and an audio song's pause
// and resume on the audio control's null output.
#include "songs/song_player.h"

#include <gtest/gtest.h>

#include <QTest>

#include "audio/audio_engine_side.h"
#include "audio/audio_transport.h"
#include "platform/audioctl/audio_test_support.h"
#include "songdb/song_load_services.h"
#include "songs/audio_song_load.h"
#include "songs/audio_song_play.h"
#include "songs/songs_test_support.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

class SongPlayerTest : public AudioSongTest {
 protected:
  static void SetKind(SongKind kind) {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kind;
  }
  static PlayerState State() { return CurrentPlayer()->State(); }
};

TEST_F(SongPlayerTest, EachKindThatPlaysHasAPlayerOfItsOwn) {
  for (SongKind none : {kNoSong, kDocumentSong}) {
    SetKind(none);
    EXPECT_EQ(CurrentPlayer(), nullptr) << int(none);
  }
  std::vector<SongPlayer*> players;
  for (SongKind kind : {kMidiSong, kAudioSong, kVideoSong, kWebVideoSong}) {
    SetKind(kind);
    ASSERT_NE(CurrentPlayer(), nullptr) << int(kind);
    for (SongPlayer* other : players) EXPECT_NE(CurrentPlayer(), other) << int(kind);
    players.push_back(CurrentPlayer());
  }
  // The web page's player keeps its state to itself.
  EXPECT_EQ(State(), PlayerState::Unknown);
  SetKind(kMidiSong);
  EXPECT_EQ(State(), PlayerState::Stopped);
  TransportFlags().Paused = true;
  EXPECT_EQ(State(), PlayerState::Paused);
}

// Pause and resume act on a playing or paused song; a stopped one stays stopped. With an
// exclusive output the player reads as playing while paused: the pause flag tells.
TEST_F(SongPlayerTest, AnAudioSongPausesResumesAndAStoppedOneStaysStopped) {
  ASSERT_TRUE(audioctl::testing::WriteMp3Tone(dir.Path("Tone.mp3"), 440, 3.0));
  std::string path = dir.Path("Tone.mp3");
  CurrentSongSlot() = Entry("", path, "MP3", 0);
  LoadAudioSong(path);
  ASSERT_EQ(Kind(), kAudioSong);
  EXPECT_EQ(State(), PlayerState::Stopped);
  CurrentPlayer()->PauseResume();
  EXPECT_EQ(State(), PlayerState::Stopped);

  CurrentPlayer()->Play();
  ASSERT_TRUE(QTest::qWaitFor([] { return State() == PlayerState::Playing; }, 5000));
  CurrentPlayer()->PauseResume();
  EXPECT_EQ(State(), PlayerState::Paused);
  EXPECT_TRUE(TransportFlags().Paused);
  CurrentPlayer()->PauseResume();
  EXPECT_EQ(State(), PlayerState::Playing);
  EXPECT_FALSE(TransportFlags().Paused);

  Settings().Wasapi = true;
  TransportFlags().Paused = true;
  EXPECT_EQ(State(), PlayerState::Paused);
  CurrentPlayer()->PauseResume();
  EXPECT_EQ(State(), PlayerState::Playing);
  EXPECT_FALSE(TransportFlags().Paused);

  StopSong();
  EXPECT_EQ(State(), PlayerState::Stopped);
}

}  // namespace
}  // namespace tb::testing
