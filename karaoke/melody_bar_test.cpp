#include "karaoke/melody_bar.h"

#include <gtest/gtest.h>

#include "midi/lyric_chord_state.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "midi/song_texts.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace tb::testing {
namespace {

class MelodyBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseDefaultSettings();
  }
  void TearDown() override { SetUp(); }

  // A 4/4 song at 120 BPM counted in ms: a beat every 500 ms from first.
  static MelodyBarInputs FourFour(int32_t first, int beats) {
    MelodyBarInputs in;
    for (int b = 0; b < beats; ++b) in.Beats.push_back(first + 500 * b);
    in.Beats.push_back(0);
    return in;
  }
  static QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
};

TEST_F(MelodyBarTest, BeatsTenPixelsApartAndABarNumberEveryFortyPixels) {
  Settings().Metricsinbars = true;
  const QImage img = DrawMelodyBar(FourFour(500, 9));
  ASSERT_EQ(img.height(), 25 + 15);  // the first beat lies after 0: room for the bar numbers
  const QRgb bar = qRgb(150, 6, 6) & 0xFFFFFF, beat = qRgb(65, 6, 6) & 0xFFFFFF;
  for (int x : {110, 150, 190}) {
    EXPECT_EQ(At(img, x, 12), bar) << x;
    EXPECT_EQ(At(img, x, 20), bar) << x;
  }
  for (int x : {120, 130, 140, 160}) {
    EXPECT_EQ(At(img, x, 17), beat) << x;
    EXPECT_EQ(At(img, x, 18), 0u) << x;  // beat marks are shorter than bar marks
  }
  EXPECT_EQ(At(img, 115, 15), 0u);
  // The page marks.
  for (int x : {900, 1700, 16100}) EXPECT_EQ(At(img, x, 30), qRgb(40, 40, 40) & 0xFFFFFF) << x;
  // Bar numbers in red from the bar's x - 4 at the top.
  int red = 0;
  for (int y = 0; y < 11; ++y)
    for (int x = 106; x < 116; ++x) red += At(img, x, y) == (qRgb(255, 0, 0) & 0xFFFFFF);
  EXPECT_GT(red, 0);
}

TEST_F(MelodyBarTest, HeightFollowsChordsNoteStyleLocatorsAndMetrics) {
  struct Case {
    bool chordNames; bool chords; SongKind kind; uint8_t achd; uint8_t style; bool loc; bool locators; bool events;
    bool metrics; int want;
  };
  for (const Case c : {Case{false, true, kAudioSong, 1, 0, false, false, false, false, 25},
                       Case{true, true, kAudioSong, 1, 0, false, false, false, false, 70},
                       Case{true, false, kAudioSong, 1, 0, false, false, false, false, 25},
                       Case{true, false, kMidiSong, 1, 0, false, false, false, false, 70},
                       Case{true, false, kMidiSong, 0, 0, false, false, false, false, 25},
                       Case{false, false, kMidiSong, 1, 2, false, false, false, false, 65},
                       Case{false, false, kMidiSong, 1, 1, false, false, false, false, 15},
                       Case{false, false, kAudioSong, 1, 2, false, false, false, false, 25},
                       Case{false, false, kAudioSong, 1, 0, true, true, true, false, 50},
                       Case{false, false, kAudioSong, 1, 0, false, true, true, false, 25},
                       Case{false, false, kAudioSong, 1, 0, false, false, false, true, 40}}) {
    Settings().MelodyChrd = c.chordNames;
    Settings().achdmode = c.achd;
    Settings().MbarMode = c.style;
    Settings().Locmelody = c.loc;
    Settings().Metricsinbars = c.metrics;
    MelodyBarInputs in = FourFour(250, 2);
    in.Kind = c.kind;
    in.ChordsPresent = c.chords;
    in.HasLocators = c.locators;
    in.HasSongEvents = c.events;
    EXPECT_EQ(MelodyBarSize(in).Height, c.want) << c.want << " " << int(c.style);
  }
  // A first beat at 0 makes no room for bar numbers.
  Settings().Metricsinbars = true;
  EXPECT_EQ(MelodyBarSize(FourFour(0, 2)).Height, 25);
}

TEST_F(MelodyBarTest, NoteLinesRepairEndsThatPrecedeTheirStartAndKeepTheRepair) {
  Settings().MbarMode = 1;
  Settings().mticks = false;
  MelodyNoteListModel& mel = SongTextData().MelodyNoteList;
  mel.onTime[0] = 1000, mel.offTime[1] = 900;     // ends before it starts
  mel.onTime[1] = 2000, mel.offTime[2] = 13000;   // lasts more than 10 s
  mel.onTime[2] = 3000, mel.offTime[3] = 3500;    // a true note
  const MelodyBarInputs in = ReadMelodyBarInputs();
  EXPECT_EQ(mel.offTime[1], 1050);
  EXPECT_EQ(mel.offTime[2], 2050);
  EXPECT_EQ(mel.offTime[3], 3500);
  const QImage img = DrawMelodyBar(in);
  const int h = img.height();
  ASSERT_EQ(h, 15);
  const QRgb white = 0xFFFFFF;
  // 1000 ms is x 120; 50 ms later is x 121.
  EXPECT_EQ(At(img, 120, h - 10), white);
  EXPECT_EQ(At(img, 121, h - 9), white);
  EXPECT_EQ(At(img, 122, h - 10), 0u);
  EXPECT_EQ(At(img, 119, h - 10), 0u);
  // The true note runs its length: 3000 to 3500 ms, x 160 to 170.
  EXPECT_EQ(At(img, 170, h - 10), white);
  EXPECT_EQ(At(img, 171, h - 10), 0u);
}

TEST_F(MelodyBarTest, NoteStylesAndSyllablesOfAudioSongs) {
  // Ticks at the note's start, two pixels wide, from 23 rows above the bottom.
  MelodyBarInputs in;
  in.Kind = kAudioSong;
  in.NoteStarts = {1000, 2000, 3000, 0};
  in.LineBreak = {false, true, false, false};
  const QImage img = DrawMelodyBar(in);
  for (int x : {119, 120, 159, 160}) EXPECT_EQ(At(img, x, 24), 0xFFFFFFu) << x;
  EXPECT_EQ(At(img, 120, 1), 0u);
  EXPECT_EQ(At(img, 140, 24), 0u) << "a line break is not drawn";
  EXPECT_EQ(At(img, 121, 24), 0u);

  // By pitch: rows h + 37 - pitch, in ticks at 2 ms per tick (25 ticks a pixel).
  Settings().MbarMode = 2;
  MelodyBarInputs midi;
  midi.UnitsPerPixel = 25;
  midi.NoteStarts = {500, 0};
  midi.NoteEnds = {0, 750};
  midi.NotePitches = {60, 0};
  const QImage lines = DrawMelodyBar(midi);
  const int h = lines.height();
  ASSERT_EQ(h, 65);
  EXPECT_EQ(At(lines, 120, h + 37 - 60), 0xFFFFFFu);
  EXPECT_EQ(At(lines, 130, h + 38 - 60), 0xFFFFFFu);
  EXPECT_EQ(At(lines, 131, h + 37 - 60), 0u);
}

TEST_F(MelodyBarTest, ChordNamesTakeFourRowsInTurn) {
  Settings().MelodyChrd = true;
  MelodyBarInputs in;
  in.Kind = kAudioSong;
  in.ChordsPresent = true;
  for (int i = 0; i < 5; ++i) in.Chords.push_back({1000 + 1000 * i, "G"});
  in.Chords.push_back({0, "C"});  // a chord at the very start is not drawn
  const QImage img = DrawMelodyBar(in);
  ASSERT_EQ(img.height(), 70);
  auto greenIn = [&](int x0, int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 12; ++y)
      for (int x = x0; x < x0 + 12; ++x) n += At(img, x, y) == 0x00FF00u;
    return n;
  };
  EXPECT_GT(greenIn(120, 0), 0);
  EXPECT_EQ(greenIn(120, 12), 0);
  EXPECT_GT(greenIn(140, 12), 0);
  EXPECT_GT(greenIn(160, 24), 0);
  EXPECT_GT(greenIn(180, 36), 0);
  EXPECT_GT(greenIn(200, 0), 0);
  EXPECT_EQ(greenIn(100, 0), 0);
}

TEST_F(MelodyBarTest, PlaybackPositionByKindOfSong) {
  MelodyBarClock c;
  c.SongPosition = 1000;
  c.MsPerTick = 2;
  EXPECT_DOUBLE_EQ(*MelodyBarPlaybackX(c), 40);
  c.Kind = kAudioSong;
  c.AudioMs = 5000;
  c.SpeedFactor = 2;
  EXPECT_DOUBLE_EQ(*MelodyBarPlaybackX(c), 200);
  c.Kind = kVideoSong;
  c.VideoMs = 1000;
  EXPECT_FALSE(MelodyBarPlaybackX(c)) << "a video song without lyrics or chords leaves the bar";
  c.ChordsPresent = true;
  EXPECT_DOUBLE_EQ(*MelodyBarPlaybackX(c), 20);
}

TEST_F(MelodyBarTest, ScrollingKeepsTheCursorAHundredPixelsFromThePanel) {
  const MelodyBarPlace p = ScrolledMelodyBar(812.7, 250);
  EXPECT_EQ(p.Left, 250 - 812);
  EXPECT_EQ(p.Cursor + p.Left, 350);
}

TEST_F(MelodyBarTest, PagesTurnJustAfterTheirEnd) {
  int32_t page = 0;
  EXPECT_EQ(PagedMelodyBar(800, 800, page).Left, -2);
  EXPECT_EQ(page, 0);
  const MelodyBarPlace next = PagedMelodyBar(800.02, 800.02, page);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(next.Left, -800);
  EXPECT_EQ(next.Cursor, 900);
  // A jump ahead passes several pages in one move.
  EXPECT_EQ(PagedMelodyBar(4000.5, 4000.5, page).Left, -4000);
  EXPECT_EQ(page, 5);
  // Back to the start after a seek.
  EXPECT_EQ(PagedMelodyBar(10, 10, page).Left, -2);
  EXPECT_EQ(page, 0);
}

TEST_F(MelodyBarTest, AreaModeCyclesNothingSheetBar) {
  struct Case { uint8_t where, mode, next; bool mainBar, monitorBar, sheet, prepare; };
  for (const Case c : {Case{0, 0, 1, false, false, true, false}, Case{0, 1, 2, true, false, false, true},
                       Case{0, 2, 0, false, false, false, false}, Case{1, 0, 1, false, false, true, false},
                       Case{1, 1, 2, false, true, false, true}, Case{2, 1, 2, true, true, false, true},
                       Case{2, 2, 0, false, false, false, false}}) {
    const auto s = NextMelodyAreaMode(c.where, c.mode);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Mode, c.next);
    EXPECT_EQ(s->MainBar, c.mainBar) << int(c.where) << int(c.mode);
    EXPECT_EQ(s->MonitorBar, c.monitorBar) << int(c.where) << int(c.mode);
    EXPECT_EQ(s->Sheet, c.sheet);
    EXPECT_EQ(s->Prepare, c.prepare);
  }
  EXPECT_FALSE(NextMelodyAreaMode(3, 0));
  EXPECT_FALSE(NextMelodyAreaMode(0, 7));
}

}  // namespace
}  // namespace tb::testing
