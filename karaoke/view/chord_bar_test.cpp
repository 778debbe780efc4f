/*
 * Checks the chord bar's geometry, slide and cell texts, partly by numbers and partly against
 * reference pictures. Each test writes the shared settings and chord state first, lays out the
 * bar, then has HighlightChordCell or a slide carry the texts into the view. Ticks are called by
 * hand, so the results don't depend on real time.
 */
#include "karaoke/view/chord_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "cmake/reference_image.h"
#include "core/ui_state.h"
#include "midi/lyric_chord_state.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"

namespace tb {
namespace {

class ChordBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    Settings().Chordbarcells = 4;
    Settings().Chrdbarsize = 12;
    Chords().HasChords = true;
  }
  // Fills from cell 0 on; cells beyond the list keep the text they had.
  static void SetCells(std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* n : names) Chords().ChordBarCell[i++] = n;
  }
  void Expect(const char* picture) {
    std::string why;
    // The grab is 400 pixels wide even when the bar has a fifth column, which is then cut off as
    // it would be at the window's edge.
    EXPECT_TRUE(testing::MatchesReference(bar.grab(QRect(0, 0, 400, bar.height())).toImage(), picture, &why)) << why;
  }
  ChordBar bar;
};

TEST_F(ChordBarTest, ScrollingBarShowsTheChordBeforeTheCurrentAndTheComingOnes) {
  Settings().ChbScrll = true;
  Settings().smthscrchrd = false;
  bar.LayoutChordGrid(400);
  EXPECT_EQ(bar.height(), 24);
  EXPECT_EQ(bar.Columns(), 4);
  SetCells({"Am", "C", "G7", "F", "Dm"});
  bar.HighlightChordCell(false);
  Expect("karaoke/view/testdata/chord_bar_scrolling.png");
}

TEST_F(ChordBarTest, PagedBarHighlightsTheCurrentChordsCell) {
  Settings().ChbScrll = false;
  Settings().smthscrchrd = false;
  bar.LayoutChordGrid(400);
  SetCells({"C", "Am", "F", "G7"});
  Chords().CurrentChord = 2;
  bar.HighlightChordCell(false);
  EXPECT_EQ(bar.View().Highlighted, 2);
  Expect("karaoke/view/testdata/chord_bar_paged.png");
}

TEST_F(ChordBarTest, ASlideMovesTheCellsLeftThenTakesTheNewTexts) {
  Settings().ChbScrll = true;
  Settings().smthscrchrd = true;
  bar.LayoutChordGrid(400);
  // Smooth scrolling adds one column to the four set, so the bar is 5 * 100 pixels wide.
  EXPECT_EQ(bar.Columns(), 5);
  SetCells({"Am", "C", "G7", "F", "Dm"});
  bar.HighlightChordCell(true);
  // These names reach only the shared state; the view still holds the ones loaded just above.
  SetCells({"C", "G7", "F", "Dm", "E7"});
  bar.StartScrolling();
  // Each tick moves 100 * 15 / 300 = 5 pixels, so ten ticks stop halfway through the cell.
  for (int i = 0; i < 10; ++i) bar.TimerScrollingChords_Timer();
  EXPECT_EQ(bar.ChordScrollOffset(), 50);
  EXPECT_EQ(bar.View().Cells[1], "C");  // the texts wait for the end of the slide
  Expect("karaoke/view/testdata/chord_bar_sliding.png");
  // The twentieth tick reaches 100 pixels, which stops the timer, clears the offset and loads the
  // waiting names.
  for (int i = 0; i < 10; ++i) bar.TimerScrollingChords_Timer();
  EXPECT_FALSE(bar.TimerScrollingChords.isActive());
  EXPECT_EQ(bar.ChordScrollOffset(), 0);
  EXPECT_EQ(bar.View().Cells[1], "G7");
}

TEST_F(ChordBarTest, ANarrowCellStillSlidesAndTheSlideEnds) {
  Settings().ChbScrll = true;
  Settings().smthscrchrd = true;
  bar.LayoutChordGrid(48);  // 12 px cells: less than a pixel a tick by the cell's share
  bar.StartScrolling();
  int ticks = 0;
  // The limit of 100 turns an endless slide into a failed test instead of a hang.
  while (bar.TimerScrollingChords.isActive() && ticks < 100) {
    bar.TimerScrollingChords_Timer();
    ++ticks;
  }
  EXPECT_FALSE(bar.TimerScrollingChords.isActive());
  // The share 12 * 15 / 300 rounds down to 0, so the minimum of one pixel applies and 12 pixels
  // take 12 ticks.
  EXPECT_EQ(ticks, 12);
}

TEST_F(ChordBarTest, ClearingEmptiesTheCellsButNotTheChordList) {
  bar.LayoutChordGrid(400);
  SetCells({"C", "Am", "F", "G7"});
  bar.HighlightChordCell(true);
  bar.ClearChordGrid(false);
  EXPECT_EQ(bar.View().Cells[1], "");
  EXPECT_EQ(Chords().ChordBarCell[1], "Am");
}

}  // namespace
}  // namespace tb
