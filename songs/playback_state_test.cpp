/*
 * Checks the quantize buttons and the pause before an edit. The fixture gathers the button events
 * in a map, so a test compares all buttons at once, and the audio test plays a generated tone to
 * get a real player status.
 */
#include "songs/playback_state.h"

#include "core/numbered_kinds.h"
#include "midi/song_scan.h"
#include "platform/audioctl/audio_test_support.h"
#include "songs/songs_test_support.h"

namespace tb::testing {
namespace {

class PlaybackStateTest : public SongLoadTest {
 protected:
  void SetUp() override {
    SongLoadTest::SetUp();
    // With context as receiver the connection ends when context is destroyed, which happens before
    // buttons goes, as it is declared later.
    QObject::connect(&songs::Events(), &songs::SongsEvents::QuantizeButtonSet, &context,
                     [this](int index, int value) { buttons[index] = value; });
  }
  void TearDown() override {
    QuantizeDivision() = 0;
    SongLoadTest::TearDown();
  }
  std::map<int, int> buttons;
  QObject context;
};

TEST_F(PlaybackStateTest, TheQuantizeButtonsShowTheSongsMode) {
  const struct {
    int32_t mode;
    std::map<int, int> want;
  } cases[] = {
      {0, {{1, 0}, {2, 0}, {3, 0}}},
      {3, {{1, 1}, {2, 0}, {3, 0}}},
      {4, {{1, 0}, {2, 1}, {3, 0}}},
      {2, {{1, 0}, {2, 0}, {3, 1}}},
  };
  // The map is not cleared between cases, so a button that was not set back to 0 would show.
  for (const auto& c : cases) {
    QuantizeDivision() = c.mode;
    ShowQuantizeMode();
    EXPECT_EQ(buttons, c.want) << c.mode;
  }
  buttons.clear();
  QuantizeDivision() = 8;
  ShowQuantizeMode();
  EXPECT_TRUE(buttons.empty());  // any other mode leaves them
}

TEST_F(PlaybackStateTest, AnAudioSongPausesForEditingOnlyWhilePlaying) {
  const std::string mp3 = dir.Path("a.mp3");
  ASSERT_TRUE(audioctl::testing::WriteMp3Tone(mp3, 440, 2.0));
  ASSERT_EQ(control.Load(kSongPlayerB, mp3), 0);
  AudioState().CurrentMainPlayer = kSongPlayerB;
  {
    // Released again before PauseForEditing, which locks the same mutex.
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kAudioSong;
  }
  EXPECT_FALSE(IsAudioPlaying());
  PauseForEditing();  // stopped: nothing changes
  EXPECT_FALSE(TransportFlags().Paused);
  control.Play(kSongPlayerB);
  EXPECT_TRUE(IsAudioPlaying());
  PauseForEditing();
  EXPECT_TRUE(TransportFlags().Paused);
  // 2 is the status of a paused player.
  EXPECT_EQ(control.Status(kSongPlayerB), 2);
}

}  // namespace
}  // namespace tb::testing
