/*
 * Checks the time line's labels, rows, colours, places and zoom without a window. The first tests
 * fill a LyricTimeline by hand: song length, zoom and scroll mode go in before a load, which reads
 * them, and LayoutTimeline then turns times into twips. The LoadedSong tests go through
 * LoadLyricTimeline and LoadChordTimeline instead, which read the program-wide song, lyrics and
 * chord list that the fixture writes under EngineMutex. The fixture does not clear that state
 * afterwards, so each of its tests sets its own chords.
 */
#include "editor/lyric_timeline.h"

#include <gmock/gmock.h>

#include <mutex>

#include "audio/audio_song_state.h"
#include "karaoke/sync_edit_list.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"

namespace tb {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;

std::vector<std::string> Texts(const std::vector<TimelineLabel>& labels) {
  std::vector<std::string> out;
  for (const TimelineLabel& l : labels) out.push_back(l.Text);
  return out;
}

TEST(LyricTimeline, LineBreaksRowsAndColours) {
  LyricTimeline t;
  t.SongLength = 100000;
  // One syllable can give several labels: "\nLa" becomes "$" and "La", "la\r" becomes "la" and a
  // "$" one unit later, and the empty one gives none.
  t.LoadLyrics({{"\nLa", 100}, {"la\r", 200}, {"\n", 300}, {"", 350}, {"&Oh", 400}, {"yeah", 500}, {"\r", 600},
                {"Be", 700}});
  EXPECT_THAT(Texts(t.Labels), ElementsAre("$", "La", "la", "$", "$", "&Oh", "yeah", "$", "Be"));
  std::vector<int32_t> times, tops;
  for (const TimelineLabel& l : t.Labels) {
    times.push_back(l.Time);
    tops.push_back(l.Top);
  }
  EXPECT_THAT(times, ElementsAre(100, 100, 200, 201, 300, 400, 500, 600, 700));
  // Two labels of one syllable share its turn: the second row count goes past the fifth
  // row before the counter restarts.
  EXPECT_THAT(tops, ElementsAre(180, 360, 540, 720, 900, 180, 360, 540, 720));
  std::vector<TimelineColour> colours;
  for (const TimelineLabel& l : t.Labels) colours.push_back(l.Colour);
  // The "&" line stays yellow up to the next break; breaks are red whatever line they end.
  EXPECT_THAT(colours, ElementsAre(kLineBreakColour, kLineColour, kLineColour, kLineBreakColour, kLineBreakColour,
                                   kAlternateLineColour, kAlternateLineColour, kLineBreakColour, kLineColour));
  EXPECT_FALSE(t.SelectionMode);
  EXPECT_EQ(t.SelEnd, 100000) << "the selection spans the whole song";
}

TEST(LyricTimeline, SixthRowBeforeTheRestart) {
  LyricTimeline t;
  t.LoadLyrics({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"\ne", 5}, {"f", 6}});
  EXPECT_EQ(t.Labels[5].Top, 1080);
  EXPECT_EQ(t.Labels[6].Top, 180);
}

TEST(LyricTimeline, LabelsClampedToTheSongAndTheFirstHour) {
  LyricTimeline t;
  t.SongLength = 5000;
  // -40 is raised to 0 and 9000 lowered to 5000. The entry at one hour ends the load, so "never"
  // is not reached in spite of its early time.
  t.LoadLyrics({{"neg", -40}, {"late", 9000}, {"x", 3600000}, {"never", 10}});
  EXPECT_THAT(t.Labels, ElementsAre(Field(&TimelineLabel::Time, 0), Field(&TimelineLabel::Time, 5000)));
}

TEST(LyricTimeline, PlacesInPageAndScrollMode) {
  // x is factor * 200 / zoom * time: 200 / 40 * 1000 = 5000 and 200 / 400 * 1000 = 500.
  struct Case {
    int32_t zoom;
    double factor;
    int32_t time, x;
  } cases[] = {{200, 1, 1000, 1000}, {40, 1, 1000, 5000}, {200, 0.5, 1000, 500}, {400, 1, 1000, 500}};
  for (const Case& c : cases) {
    LyricTimeline t;
    t.TimelineZoom = c.zoom;
    t.TimeFactor = c.factor;
    t.LoadLyrics({{"a", 20000 + c.time}, {"b", 90000}});
    t.LayoutTimeline(20000, 40000);
    EXPECT_EQ(t.Labels[0].Left, c.x) << c.zoom << " " << c.factor;
    EXPECT_EQ(t.Labels[1].Left, kParkedLeft) << "outside the page";
  }

  // Scroll mode: a syllable at the play position lies under the pointer, whatever the tempo.
  LyricTimeline t;
  t.TimelineScrolls = true;
  t.TimeFactor = 0.5;
  t.LoadLyrics({{"now", 12000}});
  EXPECT_EQ(t.ScrollOffset, 7005);
  // The label's time is 12000 + 7005; less the window's start that leaves 7005, with the factor of
  // 0.5 not applied.
  t.LayoutTimeline(12000, 12000 + 14000);
  EXPECT_EQ(t.Labels[0].Left, kLinePointScrollX);
  EXPECT_FALSE(t.MelodyShown) << "the marks do not scroll";
}

TEST(LyricTimeline, SelectionBand) {
  LyricTimeline t;
  t.SongLength = 60000;
  t.LoadLyrics({});
  // Set after the load, which switches the selection off.
  t.SelectionMode = true;
  struct Case {
    int32_t start, end;
    bool shown;
    int32_t left, width;
  } cases[] = {
      {1500, 3000, true, 500, 1500},   // inside the page
      {0, 3000, true, 0, 2000},        // starts before the page
      {1500, 9000, true, 500, 4500},   // runs past it: to the frame's edge
      {0, 500, false, 0, 1},           // ends before it
  };
  for (const Case& c : cases) {
    t.SelStart = c.start;
    t.SelEnd = c.end;
    t.LayoutTimeline(1000, 6000);
    EXPECT_EQ(t.SelectionShown, c.shown) << c.start << ".." << c.end;
    EXPECT_EQ(t.SelectionLeft, c.left) << c.start << ".." << c.end;
    EXPECT_EQ(t.SelectionWidth, c.width) << c.start << ".." << c.end;
  }
  t.TimeFactor = 0.5;  // ticks of 0.5 ms on the track view's 250 ms a pixel
  t.SelStart = 1000;
  t.SelEnd = 3000;
  t.LayoutTimeline(1000, 6000);
  EXPECT_TRUE(t.TrackSelectionShown);
  EXPECT_EQ(t.TrackSelectionLeft, 2);
  EXPECT_EQ(t.TrackSelectionWidth, 4);
  t.SelectionMode = false;
  t.SelStart = 1500;
  t.LayoutTimeline(1000, 6000);
  EXPECT_FALSE(t.SelectionShown);
  EXPECT_FALSE(t.TrackSelectionShown);
}

TEST(LyricTimeline, ParkedLabelsAreLeftAlone) {
  LyricTimeline t;
  t.LoadLyrics({{"a", 100}, {"b", 5000}});
  t.LayoutTimeline(0, 1000);
  t.Labels[1].Left = 123;  // a moved label is parked again once it is outside
  t.LayoutTimeline(0, 1000);
  EXPECT_EQ(t.Labels[1].Left, kParkedLeft);
  t.LayoutTimeline(4000, 6000);
  EXPECT_EQ(t.Labels[0].Left, kParkedLeft);
  EXPECT_EQ(t.Labels[1].Left, 1000);
}

TEST(LyricTimeline, ChordsAndTheirComparisonRow) {
  LyricTimeline t;
  t.LoadChords({{"C", 0}, {"Am7add9sus4/G#omit5", 480}, {"F", 960}, {"G", 1440}});
  EXPECT_THAT(Texts(t.Labels), ElementsAre("C", "Am7add9sus4/G#om", "F", "G"));
  EXPECT_EQ(t.Labels[3].Top, 210) << "three chord rows";
  for (const TimelineLabel& l : t.Labels) EXPECT_EQ(l.Colour, kLineColour);
  t.SetComparison({{"La\r\n", 480}, {"off", -1}, {"la", 2000}, {"x", 100}, {"y", 200}});
  EXPECT_THAT(t.CompareLabels[0].Text, "La");
  std::vector<int32_t> tops;
  for (const TimelineLabel& c : t.CompareLabels) tops.push_back(c.Top);
  // Four rows, 150 apart from 960 on; the fifth entry starts over.
  EXPECT_THAT(tops, ElementsAre(960, 1110, 1260, 1410, 960));
  t.LayoutTimeline(0, 1500);
  EXPECT_EQ(t.CompareLabels[0].Left, 480);
  EXPECT_EQ(t.CompareLabels[1].Left, kHiddenLeft) << "an entry not in use";
  EXPECT_EQ(t.CompareLabels[2].Left, kHiddenLeft) << "outside the window";

  // The lyrics' comparison rows are two.
  LyricTimeline lyrics;
  lyrics.LoadLyrics({});
  lyrics.SetComparison({{"C", 1}, {"D", 2}, {"E", 3}});
  // The third entry is back on the first of the two rows, 1425, while the second stands at 1575.
  EXPECT_EQ(lyrics.CompareLabels[2].Top, 1425);
  EXPECT_EQ(lyrics.CompareLabels[1].Top, 1575);
}

TEST(LyricTimeline, ZoomStopsAtItsLimits) {
  LyricTimeline t;
  EXPECT_EQ(t.ZoomText(), "ZOOM : 1x");
  // Four steps of 40 lead from 200 down to 40, and nine lead back up to 400; false at the limit
  // ends each loop.
  while (t.ZoomIn()) {
  }
  EXPECT_EQ(t.TimelineZoom, 40);
  EXPECT_EQ(t.ZoomText(), "ZOOM : 1.8x");
  while (t.ZoomOut()) {
  }
  EXPECT_EQ(t.TimelineZoom, 400);
  // (400 - 400) / 200 is 0, for which 0.1 is shown.
  EXPECT_EQ(t.ZoomText(), "ZOOM : 0.1x");
  EXPECT_FALSE(t.ZoomOut());
  t.TimelineZoom = 360;
  EXPECT_EQ(t.ZoomText(), "ZOOM : 0.2x");
}

TEST(LyricTimeline, PagesNeverEmpty) {
  LyricTimeline t;
  EXPECT_EQ(t.PageLength(15000), 15000);
  EXPECT_EQ(t.PageStart(31000, 15000), 30000);
  t.TimeFactor = 0;
  EXPECT_EQ(t.PageLength(15000), 15000) << "a song without a tempo counts in ms";
  t.TimeFactor = 1;
  // Without the lower bound of 1, PageStart would divide by zero.
  EXPECT_EQ(t.PageLength(0), 1) << "a frame of no width";
  EXPECT_EQ(t.PageStart(31000, 0), 31000);
}

TEST(LyricTimeline, MelodyMarksInPageMode) {
  LyricTimeline t;
  t.MelodyTimes = {100, 2000, 0, 300};
  // Even an empty load is needed here: it switches the melody marks on in page mode.
  t.LoadLyrics({});
  t.LayoutTimeline(0, 1000);
  // 2000 lies outside the window; 300 lies inside but behind the 0, so it stays hidden.
  EXPECT_THAT(t.MelodyLeft, ElementsAre(100, kHiddenLeft, kHiddenLeft, kHiddenLeft)) << "the list ends at 0";
}

// An audio song has its length and times in ms, so the time factor is 1 and there are no melody
// marks.
class LoadedSong : public ::testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard lock(EngineMutex());
    SongModel& m = Song();
    m.SongKind = kAudioSong;
    AudioState().SongLengthMs = 10000;
    KaraokeLyrics& k = Lyrics();
    k.Syllable[0] = "\nHel";
    k.SyllableMs[0] = 1000;
    k.Syllable[1] = "lo";
    k.SyllableMs[1] = 1500;
    k.SyllableCount = 2;
  }
  // Chords go into entries 1 to k, as the loaders read them; an empty list clears the count and
  // HasChords but leaves the old names in place.
  void SetChords(std::initializer_list<TimedText> chords) {
    std::lock_guard lock(EngineMutex());
    ChordList& c = Chords();
    int k = 0;
    for (const TimedText& e : chords) {
      ++k;
      c.ChordName[size_t(k)] = e.Text;
      c.ChordTime[size_t(k)] = e.Time;
    }
    c.ChordCount = k;
    c.HasChords = k > 0;
  }
  LyricTimeline t;
};

TEST_F(LoadedSong, LyricsWithTheChordsBelowAndNoneLeftOver) {
  SetChords({{"C", 900}, {"G", 1400}, {"D", 2000}});
  LoadLyricTimeline(t);
  EXPECT_THAT(Texts(t.Labels), ElementsAre("$", "Hel", "lo"));
  EXPECT_EQ(SyncEditList().Texts[0], "\nHel") << "the song's syllables are the ones timed";
  EXPECT_EQ(t.SelEnd, 10000);
  // The last chord is not compared.
  EXPECT_THAT(Texts(t.CompareLabels), ElementsAre("C", "G"));

  SetChords({});
  // The same time line again, with the two comparison labels of the first load still in it.
  LoadLyricTimeline(t);
  EXPECT_TRUE(t.CompareLabels.empty()) << "no chords of the song before";
}

TEST_F(LoadedSong, ChordsWithTheLyricsBelow) {
  SetChords({{"C", 900}, {"Cmaj7add9sus4omit3", 1400}});
  LoadChordTimeline(t);
  EXPECT_TRUE(t.SyncChordMode);
  EXPECT_THAT(Texts(t.Labels), ElementsAre("C", "Cmaj7add9sus4omi"));
  // The load shortens the name in the song's own list too.
  EXPECT_EQ(Chords().ChordName[2], "Cmaj7add9sus4omi");
  // The comparison text drops the line break of "\nHel".
  EXPECT_THAT(Texts(t.CompareLabels), ElementsAre("Hel", "lo"));
}

}  // namespace
}  // namespace tb
