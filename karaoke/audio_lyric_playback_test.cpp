/*
 * Checks lyric playback on a song of three timed syllables and two lines, set straight into the
 * shared lyric model. The tests advance or seek to a position and then read the model's index,
 * line and slot fields. An advance goes on from where the last one stopped, so the order of calls
 * within a test matters.
 */
#include "karaoke/audio_lyric_playback.h"

#include "karaoke/karaoke_test_support.h"

namespace tb {
namespace {

class AudioLyricPlayback : public testing::KaraokeTest {
 protected:
  // Hel 1000, lo 1500, LF + World 3000: line 0 "Hello", line 1 "World".
  void SetUp() override {
    KaraokeTest::SetUp();
    KaraokeLyrics& k = Lyrics();
    const std::vector<std::pair<std::string, int32_t>> syllables{{"Hel", 1000}, {"lo", 1500}, {"\nWorld", 3000}};
    for (size_t i = 0; i < syllables.size(); ++i) {
      k.Syllable[i] = syllables[i].first;
      k.SyllableMs[i] = syllables[i].second;
    }
    k.SyllableCount = 3;
    k.SyllablesTimed = true;
    k.LyricLine[0] = "Hello";
    k.LyricLine[1] = "World";
  }
};

TEST_F(AudioLyricPlayback, TheSungPartFollowsThePositionLineByLine) {
  KaraokeLyrics& k = Lyrics();
  AdvanceAudioLyrics(500);
  EXPECT_EQ(k.SyllableIndex, 0) << "nothing before the first syllable";
  EXPECT_EQ(k.SlotLineText[0], "Hello");
  EXPECT_EQ(k.SlotLineText[1], "World");
  EXPECT_EQ(k.SlotSungText[0], "");

  // Only "Hel" at 1000 lies before 1200, so three characters of "Hello" are sung and the line
  // stays.
  AdvanceAudioLyrics(1200);
  EXPECT_EQ(k.SlotSungText[0], "Hel");
  EXPECT_EQ(k.AudioCurrentLine, 0);
  EXPECT_FALSE(k.SlotRedraw[1]);

  AdvanceAudioLyrics(3100);
  EXPECT_EQ(k.AudioCurrentLine, 1);
  EXPECT_TRUE(k.SlotRedraw[1]) << "the new line's slot is drawn again";
  EXPECT_EQ(k.SlotSungText[1], "World");
  EXPECT_EQ(k.AudioSungText, "World");
  EXPECT_EQ(k.SlotSungText[0], "Hello") << "the line before stays sung";

  // The empty entry after the last is passed once more on every later tick and the index
  // stays one past the last syllable.
  AdvanceAudioLyrics(9000);
  AdvanceAudioLyrics(9100);
  EXPECT_EQ(k.SyllableIndex, 4);
  EXPECT_EQ(k.AudioCurrentLine, 1);
  EXPECT_EQ(k.SlotSungText[1], "World");
}

TEST_F(AudioLyricPlayback, ASlotPastTheLastWrapsToTheFirst) {
  KaraokeLyrics& k = Lyrics();
  k.AudioCurrentLine = 3;
  k.LyricLine[3] = "Three";
  k.LyricLine[4] = "Four";
  k.SyllablesTimed = false;
  AdvanceAudioLyrics(5000);
  EXPECT_EQ(k.SlotLineText[3], "Three");
  EXPECT_EQ(k.SlotLineText[0], "Four");
  EXPECT_EQ(k.SyllableIndex, 0) << "untimed lyrics pass nothing";
}

TEST_F(AudioLyricPlayback, ASeekStartsAgainAndEmptiesTheSlots) {
  KaraokeLyrics& k = Lyrics();
  AdvanceAudioLyrics(3100);
  // These differ from the values expected after the seek, so the checks below show that it resets
  // the count-down.
  k.SingStartIndex = 2;
  k.MonitorSingStartShown = true;
  SeekAudioLyrics(1200);
  EXPECT_EQ(k.AudioCurrentLine, 0);
  EXPECT_EQ(k.SyllableIndex, 1) << "everything before the new place is passed again";
  EXPECT_EQ(k.AudioSungText, "Hel");
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(k.SlotSungText[i], "") << i;
    EXPECT_EQ(k.SlotLineText[i], "") << i;
    EXPECT_TRUE(k.SlotRedraw[i]) << i;
  }
  EXPECT_EQ(k.SingStartIndex, 0);
  EXPECT_FALSE(k.MonitorSingStartShown);
  EXPECT_TRUE(KarFrame().FullClearPending);
  // The next tick shows the line again with what was sung of it.
  AdvanceAudioLyrics(1600);
  EXPECT_EQ(k.SlotLineText[0], "Hello");
  EXPECT_EQ(k.SlotSungText[0], "Hello");

  // Untimed lyrics skip the replay, but the slots are still emptied and marked.
  k.SyllablesTimed = false;
  k.SlotRedraw.fill(false);
  k.SlotLineText[0] = "Hello";
  SeekAudioLyrics(3100);
  EXPECT_EQ(k.SyllableIndex, 0);
  EXPECT_EQ(k.SlotLineText[0], "");
  EXPECT_TRUE(k.SlotRedraw[0]) << "an untimed song's slots are marked as well";
}

}  // namespace
}  // namespace tb
