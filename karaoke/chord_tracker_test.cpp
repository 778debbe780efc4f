/*
 * Checks the tracker on two levels. ChordTracker fills the shared chord list and event times by
 * hand, so single calls can be checked against known times; ChordSong writes MIDI files, loads
 * them and runs their events through the tracker. In both, playback is a row of calls with the
 * test's own positions, and their order matters because the tracker keeps its place in the shared
 * state. The ChordTracker fixture counts or records events raised on the way.
 */
#include "karaoke/chord_tracker.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/ui_state.h"
#include "karaoke/chord_lines.h"
#include "karaoke/karaoke_load_lyrics.h"
#include "karaoke/karaoke_events.h"
#include "midi/lyric_chord_state.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/player_test_fakes.h"
#include "midi/smf_test_support.h"
#include "midi/song_loading.h"
#include "midi/xf_chords.h"
#include "settings/program_settings.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

using ::testing::ElementsAre;

std::vector<std::string> Cells(int from, int to) {
  const auto& c = Chords().ChordBarCell;
  return {c.begin() + from, c.begin() + to + 1};
}

// The tracker on a chord list made by hand: chord k at time 100 k from position 1.
class ChordTracker : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    Settings().Chordbarcells = 4;
    Settings().ChbScrll = true;
    Settings().smthscrchrd = false;
    Settings().chprogbar = false;
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::HighlightChordCellRequested, &context_,
                     [this](bool) { ++refreshes; });
    // A start is recorded by its duration in ms and a hide as -1, so bars shows both in order.
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::ChordProgressBarStartRequested, &context_,
                     [this](bool, bool, int ms) { bars.push_back(ms); });
    QObject::connect(&karaoke::Events(), &karaoke::KaraokeEvents::ChordProgressBarHideRequested, &context_,
                     [this](bool, bool) { bars.push_back(-1); });
  }
  // Hides tb::Chords inside the fixture, which is why the tests name the list with its namespace.
  static void Chords(int count, int first = 1) {
    ChordList& c = tb::Chords();
    for (int k = first; k < first + count; ++k) {
      c.ChordName[k] = "C" + std::to_string(k);
      c.ChordTime[k] = 100 * k;
    }
    // The mark after the last chord keeps the tracker from finding another one. The count is the
    // last position, so 60 chords from position 2 give 61.
    c.ChordTime[first + count] = kChordEndTime;
    c.ChordCount = first + count - 1;
    c.HasChords = true;
  }
  // One event per 10 time units; the tracker is run at event index time / 10.
  static void Events(int32_t until) {
    SongModel& s = Song();
    for (int32_t t = 0; t <= until; t += 10) s.SongEventList[t / 10].EventTime = t;
    s.EventCount = until / 10;
  }
  int refreshes = 0;
  std::vector<int> bars;
  QObject context_;
};

TEST_F(ChordTracker, ScrollingBarHoldsTheChordBeforeTheCurrentAndTheComingOnes) {
  Chords(3);
  Events(400);
  tb::Chords().ChordBarCell[0] = "old";
  TrackChordsAtEvent(5, false);  // time 50, before the first chord
  // Still at chord 0: cell 0 has no earlier chord to show and keeps its text, and cell 1 holds the
  // empty slot 0.
  EXPECT_THAT(Cells(0, 4), ElementsAre("old", "", "C1", "C2", "C3"));
  TrackChordsAtEvent(10, false);  // time 100 reaches chord 1; the cells wait for the next call
  EXPECT_EQ(tb::Chords().CurrentChord, 1);
  TrackChordsAtEvent(11, false);
  EXPECT_THAT(Cells(0, 4), ElementsAre("", "C1", "C2", "C3", ""));  // beyond the count: empty
}

TEST_F(ChordTracker, PagedBarShowsThePageAndLooksAheadAtItsLastChord) {
  Settings().ChbScrll = false;
  Chords(9);
  Events(1000);
  // Event by event, as one call reaches at most one chord: event 55 is time 550, so chord 5, on
  // the page 4 to 7.
  for (int32_t i = 0; i <= 55; ++i) TrackChordsAtEvent(i, false);
  EXPECT_EQ(tb::Chords().CurrentChord, 5);
  EXPECT_THAT(Cells(0, 3), ElementsAre("C4", "C5", "C6", "C7"));
  ChordGridView grid;
  EXPECT_TRUE(HighlightChordCell(grid, false));
  EXPECT_EQ(grid.Highlighted, 1);
  EXPECT_THAT(std::vector<std::string>(grid.Cells.begin(), grid.Cells.begin() + 4), ElementsAre("C4", "C5", "C6", "C7"));
  EXPECT_FALSE(HighlightChordCell(grid, false));  // unchanged cells are not written
  for (int32_t i = 56; i <= 75; ++i) TrackChordsAtEvent(i, false);
  EXPECT_EQ(tb::Chords().CurrentChord, 7);
  // Chord 7 is in the last column, so cell 0 already holds the first chord of the next page.
  EXPECT_THAT(Cells(0, 3), ElementsAre("C8", "C5", "C6", "C7"));
}

TEST_F(ChordTracker, ChordsAtOneTimeAreReachedOnePerEvent) {
  Chords(2);
  tb::Chords().ChordTime[2] = 100;
  Events(200);
  TrackChordsAtEvent(10, false);
  EXPECT_EQ(tb::Chords().CurrentChord, 1);
  TrackChordsAtEvent(11, false);
  EXPECT_EQ(tb::Chords().CurrentChord, 2);
}

TEST_F(ChordTracker, AnAudioSongCatchesUpOnePositionAtATimeThenJumps) {
  Song().SongKind = kAudioSong;
  Chords(60, 2);
  tb::Chords().CurrentChord = 1;
  std::vector<int32_t> seen;
  // The same far position eight times: calls one to five step from 2 to 6, the sixth jumps to 61
  // and the last two find nothing further.
  for (int tick = 0; tick < 8; ++tick) {
    TrackChordsAtEvent(60000, false);
    seen.push_back(tb::Chords().CurrentChord);
  }
  EXPECT_EQ(seen.front(), 2);
  EXPECT_EQ(seen[4], 6);
  EXPECT_EQ(seen.back(), 61);  // the last chord, the one before the position, is reached
  // A chord whose time equals the position counts only once the position is past it.
  tb::Chords().reset();
  Chords(2);
  tb::Chords().CurrentChord = 1;
  TrackChordsAtEvent(200, false);
  EXPECT_EQ(tb::Chords().CurrentChord, 1);
  TrackChordsAtEvent(201, false);
  EXPECT_EQ(tb::Chords().CurrentChord, 2);
}

TEST_F(ChordTracker, TheProgressBarCountsDownGapsLongerThanASecond) {
  Settings().chprogbar = true;
  Settings().Mel_mode2 = true;
  Song().SongKind = kVideoSong;
  ChordList& c = tb::Chords();
  c.HasChords = true;
  c.ChordCount = 3;
  c.ChordName[1] = "C";
  c.ChordTime[1] = 1000;
  c.ChordName[2] = "G";
  c.ChordTime[2] = 3500;
  c.ChordName[3] = "F";
  c.ChordTime[3] = 3600;
  c.ChordTime[4] = kChordEndTime;
  UpdateChordProgressBar(0);  // exactly one second to chord 1
  EXPECT_TRUE(bars.empty());
  // The index is set by hand, so the gap is measured to chord 2: 3500 - 1000 = 2500 ms. The call
  // at 1500 finds the bar already shown and starts no other.
  c.ProgressChordIndex = 1;
  UpdateChordProgressBar(1000);
  UpdateChordProgressBar(1500);
  EXPECT_THAT(bars, ElementsAre(2500));
  // The index passes chords 2 and 3 in one call, hence a single hide, and the end mark stops it at
  // 3.
  UpdateChordProgressBar(3700);  // chords 2 and 3 are both behind
  EXPECT_THAT(bars, ElementsAre(2500, -1));
  EXPECT_EQ(c.ProgressChordIndex, 3);
  EXPECT_FALSE(c.ProgressBarShown);

  // A monitor recording at speed 2 shows the song twice as fast: the bar runs half as long,
  // and a gap of 600 ms (300 ms of the recording) is long enough for one.
  bars.clear();
  c.ProgressChordIndex = 1;
  Ui().VideoCaptureSpeed = 2;
  RunFlags().VideoCaptureRunning = true;
  UpdateChordProgressBar(1500);
  // Clearing the flag by hand allows a second start without a hide between them.
  c.ProgressBarShown = false;
  c.ProgressChordIndex = 2;
  UpdateChordProgressBar(3000);
  RunFlags().VideoCaptureRunning = false;
  EXPECT_THAT(bars, ElementsAre(1000, 300));
}

TEST_F(ChordTracker, TheGridsAreLeftToTheUiThreadUnlessAsked) {
  Chords(3);
  Events(400);
  TrackChordsAtEvent(5, false);
  EXPECT_EQ(refreshes, 0);
  TrackChordsAtEvent(6, true);
  EXPECT_EQ(refreshes, 1);
  ChordGridView grid;
  grid.Cells[2] = "stale";
  EXPECT_TRUE(HighlightChordCell(grid, true));
  EXPECT_EQ(grid.Cells[2], "C1");
  tb::Chords().HasChords = false;
  grid.Cells[2] = "stale";
  // Without chords the stale text stays, even with update.
  EXPECT_FALSE(HighlightChordCell(grid, true));
}

// Songs written as files and loaded: chords as XF chord events or as "%" lyrics.
class ChordSong : public SongFileTest {
 protected:
  void SetUp() override {
    SongFileTest::SetUp();
    Settings().Autostart = 0;
    Settings().achdmode = 0;
    Settings().Chordbarcells = 4;
    Settings().ChbScrll = true;
    Settings().smthscrchrd = false;
    Settings().chprogbar = false;
    // Mode 3 makes the tracker write the played part of the chord lines, which the percent lyrics
    // test reads back.
    Settings().ModalitaKaraoke = 3;
    fakes.Register();
    registrations.Add(LyricsEngineSlot, &lyrics);
    InitXfChordNames();
  }
  void TearDown() override {
    StopSong();
    SongFileTest::TearDown();
  }
  // Plays the song's events to index last through the tracker.
  static void PlayTo(int32_t last) {
    // A second run starts at event 1 again, but the tracker doesn't step back: events before the
    // next chord's time just refill the cells.
    for (int32_t i = 1; i <= last; ++i) TrackChordsAtEvent(i, false);
  }
  static int32_t IndexAt(int32_t time) {
    // Ends at the last event not later than the given time, so events that share that time are all
    // included.
    int32_t i = 1;
    while (i < Song().EventCount && Song().SongEventList[i + 1].EventTime <= time) ++i;
    return i;
  }
  // Members are destroyed in reverse order, so registrations goes before the lyrics engine that
  // was added to it.
  PlayerFakes fakes;
  KaraokeLoadLyrics lyrics;
  tb::testing::Registrations registrations;
};

TEST_F(ChordSong, PercentLyricsDriveTheBarAndTheChordLines) {
  FileBuilder b;
  b.Track();
  b.Meta(0, 0x05, "\rHello ").Meta(0, 0x05, "%C").Meta(480, 0x05, "my ").Meta(960, 0x05, "%Am")
      .Meta(960, 0x05, "dear ").Meta(1440, 0x05, "friend").Meta(1920, 0x05, "\rGood").Meta(1920, 0x05, "%F")
      .Meta(2400, 0x05, "bye ").Meta(2880, 0x05, "%G7").Meta(2880, 0x05, "now");
  // Lines enough to be taken as the song's lyrics.
  for (int i = 0; i < 4; ++i) b.Meta(3000 + 100 * i, 0x05, "\rLa la");
  b.Add(3840, 0x90, 60, 90).Add(4800, 0x80, 60, 0);
  LoadSong(Saved(b, "percent.kar"), false, false);
  const ChordList& c = Chords();
  ASSERT_EQ(c.ChordCount, 4);
  EXPECT_THAT(std::vector<std::string>(c.ChordName.begin() + 1, c.ChordName.begin() + 5),
              ElementsAre("C", "Am", "F", "G7"));
  // Lyrics that come in whole lines: each line's chords spread over twice its length.
  ASSERT_TRUE(Lyrics().WholeLineLyrics);
  GenerateChordLines();
  ASSERT_EQ(c.ChordLine[2], 1);
  ASSERT_EQ(Lyrics().Line(1), "HELLO MY DEAR FRIEND");
  EXPECT_EQ(c.ChordLineText[1], "C" + std::string(34, ' ') + "Am" + std::string(34, ' '));
  EXPECT_EQ(c.ChordLineText[2], "F" + std::string(16, ' ') + "G7" + std::string(16, ' '));

  Lyrics().CurrentLine = 1;
  PlayTo(IndexAt(1000));
  EXPECT_EQ(c.CurrentChord, 2);
  // One more call, because a call that reaches a chord leaves the cells unfilled.
  TrackChordsAtEvent(IndexAt(1000), false);
  EXPECT_THAT(Cells(0, 4), ElementsAre("C", "Am", "F", "G7", ""));
  // C and Am each add their name and the line's gap of 34, which covers the whole chord line.
  EXPECT_EQ(c.PlayedChordLength, 35 + 36);
  EXPECT_EQ(c.ChordLineSung[1], c.ChordLineText[1]);
  Lyrics().CurrentLine = 2;
  PlayTo(IndexAt(2000));
  EXPECT_EQ(c.CurrentChord, 3);
  EXPECT_EQ(c.ChordLineSung[2], "F" + std::string(16, ' '));
}

TEST_F(ChordSong, XfChordsDriveTheBar) {
  FileBuilder b;
  b.Track();
  const auto xf = [](const std::string& name) {
    const uint32_t v = EncodeXfChord(name);
    // The code's four bytes go lowest first. The string is built from a list of characters, so a
    // zero byte among them doesn't end it.
    return std::string{'\x43', '\x7B', '\x01', char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                       char((v >> 24) & 0xFF)};
  };
  for (int i = 0; i < 5; ++i) b.Meta(10 * i, 0x05, "\rOh oh");
  b.Meta(100, 0x05, "\rLa ").Meta(100, 0x7F, xf("C")).Meta(1920, 0x7F, xf("Am")).Meta(1920, 0x05, "la ")
      .Meta(3840, 0x7F, xf("F")).Meta(3840, 0x05, "la ").Meta(5760, 0x7F, xf("G7")).Meta(5760, 0x05, "la");
  b.Add(7680, 0x90, 60, 90).Add(7800, 0x80, 60, 0);
  LoadSong(Saved(b, "xf.mid"), false, false);
  const ChordList& c = Chords();
  ASSERT_EQ(c.ChordCount, 4);
  // Time 4000 lies past the chords at 100, 1920 and 3840 and before the one at 5760, so chord 3 is
  // current.
  PlayTo(IndexAt(4000));
  TrackChordsAtEvent(IndexAt(4000), false);
  EXPECT_EQ(c.CurrentChord, 3);
  EXPECT_EQ(c.ChordBarCell[1], c.ChordName[3]);
  EXPECT_EQ(c.ChordBarCell[0], c.ChordName[2]);
  EXPECT_EQ(c.ChordBarCell[2], c.ChordName[4]);
  EXPECT_EQ(c.ChordName[4], "G 7th");  // as the XF tables name it

  // The chord line over the sung line holds the four chords in their order.
  GenerateChordLines();
  const int32_t line = c.ChordLine[1];
  EXPECT_GT(line, 0);
  for (int k = 2; k <= 4; ++k) EXPECT_EQ(c.ChordLine[size_t(k)], line) << k;
  const std::string& text = c.ChordLineText[size_t(line)];
  size_t at = 0;
  for (int k = 1; k <= 4; ++k) {
    const size_t found = text.find(c.ChordName[size_t(k)], at);
    ASSERT_NE(found, std::string::npos) << c.ChordName[size_t(k)] << " in \"" << text << "\"";
    // The next search starts after the name just found, so the names must come in order.
    at = found + c.ChordName[size_t(k)].size();
  }
}

}  // namespace
}  // namespace tb::testing
