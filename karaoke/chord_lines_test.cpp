#include "karaoke/chord_lines.h"

#include <gmock/gmock.h>
#include <time.h>

#include <string>

#include "karaoke/karaoke_test_support.h"
#include "midi/lyric_chord_state.h"

namespace tb::testing {
namespace {

class ChordLines : public KaraokeTest {
 protected:
  void SetUp() override {
    KaraokeTest::SetUp();
    Settings().ModalitaKaraoke = 3;
  }
  static void Chord(int p, const std::string& name, int32_t time, int32_t line, int32_t column) {
    ChordList& c = Chords();
    c.ChordName[p] = name;
    c.ChordTime[p] = time;
    c.ChordLine[p] = line;
    c.ChordColumn[p] = column;
    c.ChordCount = std::max(c.ChordCount, p);
    c.ChordTime[p + 1] = kChordEndTime;
    c.HasChords = true;
  }
};

TEST_F(ChordLines, TheColumnLayoutPutsEachChordAtTwiceItsColumn) {
  Lyrics().LyricLine[1] = "Hello world";
  Chord(1, "C", 0, 1, 0);
  Chord(2, "G", 100, 1, 6);
  Chord(3, "Am", 200, 1, 3);  // left of the line's end: after one blank
  Chords().ChordLineSung[1] = "old";
  GenerateChordLines();
  const ChordList& c = Chords();
  EXPECT_EQ(c.ChordLineText[1], "C" + std::string(11, ' ') + "G Am ");
  EXPECT_EQ(c.ChordLineGap[1], 1);
  EXPECT_EQ(c.ChordLineGap[2], 11);
  EXPECT_EQ(c.ChordLineGap[3], 1);
  EXPECT_EQ(c.ChordLineSung[1], "");

  // Outside the modes that show them nothing is built.
  Settings().ModalitaKaraoke = 1;
  Chords().ChordLineText[1].clear();
  GenerateChordLines();
  EXPECT_EQ(c.ChordLineText[1], "");
}

TEST_F(ChordLines, ASpreadLineLongerThanTwiceItsLyricsGetsSingleBlanks) {
  Lyrics().WholeLineLyrics = true;
  Lyrics().LyricLine[0] = "Hi";
  Chord(0, "Cmaj7", 0, 0, 0);
  Chord(1, "G7sus4", 100, 0, 0);
  GenerateChordLines();
  EXPECT_EQ(Chords().ChordLineText[0], "Cmaj7 G7sus4 ");
  EXPECT_EQ(Chords().ChordLineGap[0], 1);
}

TEST_F(ChordLines, MidiChordsTakeTheLineAndColumnOfTheLyricsTheyFallOn) {
  Settings().midikmode2 = true;
  Lyrics().LyricsFromTextEvents = false;
  AddLyric("Hello ", 0);
  AddLyric("world\r", 100);  // its break waits for the next lyric
  AddEvent(0x90, 60, 90, "", 200);
  AddLyric("again", 300);
  AddLyric("\rnext", 300);   // the earlier lyric has the same time: the break waits too
  AddLyric("line", 500);
  Chord(1, "C", 100, 0, 0);
  Chord(2, "G", 200, 0, 0);
  Chord(3, "F", 500, 0, 0);
  MapChordsToLyricLines();
  const ChordList& c = Chords();
  EXPECT_EQ(c.ChordLine[1], 0);
  EXPECT_EQ(c.ChordColumn[1], 11);
  EXPECT_EQ(c.ChordLine[2], 0);  // between the two lyric events: still the old line
  EXPECT_EQ(c.ChordLine[3], 2);
  EXPECT_EQ(c.ChordColumn[3], 4);
}

// The processor time this thread has spent, in seconds: unlike the clock on the wall it does
// not grow while a loaded machine runs other work.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A song whose every lyric event stands in one line, as many as a song holds: each chord
// takes its column in that line, and the line is read once, not again at each syllable. Read
// again, its 600,000 letters cost some 6e10 steps, over ten seconds of processor time even
// unsanitized; read once, milliseconds, under a tenth of a second under the thread checker.
TEST_F(ChordLines, ChordsFindTheirColumnsInALineOfEverySyllable) {
  Lyrics().LyricsFromTextEvents = false;
  const int32_t syllables = kEventSlots - 10;
  for (int32_t i = 0; i < syllables; ++i) AddLyric("la ", 10 * i + 5);
  Chord(1, "C", 10 * 1000, 0, 0);
  Chord(2, "G", 10 * (syllables - 1), 0, 0);
  const double start = ThreadSeconds();
  MapChordsToLyricLines();
  EXPECT_LT(ThreadSeconds() - start, 1.0);
  const ChordList& c = Chords();
  EXPECT_EQ(c.ChordLine[1], 0);
  EXPECT_EQ(c.ChordColumn[1], 3 * 1001);  // the syllable it falls on counts
  EXPECT_EQ(c.ChordLine[2], 0);
  EXPECT_EQ(c.ChordColumn[2], 3 * syllables);
}

TEST_F(ChordLines, AudioChordsAreDrawnAtTheSyllableTheyFallOnOrJustFollow) {
  KaraokeLyrics& k = Lyrics();
  const char* texts[] = {"\rLa ", "li ", "lo", "\rBa", "be"};
  const int32_t times[] = {1000, 2000, 3000, 4000, 5000};
  for (int j = 0; j < 5; ++j) {
    k.Syllable[j] = texts[j];
    k.SyllableMs[j] = times[j];
  }
  k.SyllableCount = 5;
  Chord(1, "C", 1000, 0, 0);
  Chord(2, "G", 2200, 0, 0);   // 200 ms after "li ", whose next syllable comes 1 s later
  Chord(3, "Am", 2600, 0, 0);  // more than half the gap after it: at "lo"
  Chord(4, "F", 3800, 0, 0);   // before the break there is no look-ahead: at the line's end
  Chord(5, "G", 4500, 1, 0);
  MapChordsToSyllables();
  const ChordList& c = Chords();
  EXPECT_EQ(c.ChordColumn[2], 2);
  EXPECT_EQ(c.ChordColumn[3], 5);
  EXPECT_EQ(c.ChordColumn[4], 7);
  EXPECT_TRUE(k.WholeLineLyrics);  // five syllables on two lines
}

}  // namespace
}  // namespace tb::testing
