/*
 * Feeds short note lists to QuantizeSheetNotes and checks the rhythm it reports and single slots
 * of the list it rewrites. ListOf turns (start, length) pairs into slots from 0 up. The tests with
 * notes pass the number of notes as n, so slot n is the empty one after the last note, which the
 * quantiser also visits.
 */
#include "midi/sheet_quantiser.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tb {
namespace {

// A list of (start, length) notes; the slot after them stays empty.
SheetNoteList ListOf(const std::vector<std::pair<int32_t, int32_t>>& notes) {
  // The quantiser looks past the last note, so the slots behind it must not hold stray values.
  SheetNoteList list;
  list.clear();
  for (size_t i = 0; i < notes.size(); ++i) {
    list.start[i] = notes[i].first;
    list.length[i] = notes[i].second;
  }
  return list;
}

// PPQN 480 in 4/4 with the starts on eighths: the grid is the eighth (240).
TEST(SheetQuantiserTest, BarLineMovesAndSnapsOnTheEighthGrid) {
  // With a unit of 240 and a bar of 1920, the first case has 1880 > 1920 - 360, length 400 > 360
  // and the next start 2400 >= 2160, so the note moves to 1920. In the second, 2100 is below 2160,
  // yet snapping gives (1880 + 120) / 240 = 8 units, again 1920.
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> notes;
    int slot;
    int32_t start, length;
  } cases[] = {
      {"a long note just before the bar moves onto it", {{240, 240}, {1880, 400}, {2400, 240}}, 1, 1920, 480},
      {"the next note too near: snapped anyway", {{240, 240}, {1880, 400}, {2100, 240}}, 1, 1920, 480},
      {"a note just after the bar line is shortened and moved back", {{480, 240}, {1950, 600}, {2880, 240}}, 1, 1920, 480},
      {"a short note closely followed gets one unit", {{240, 240}, {960, 50}, {1000, 240}}, 1, 960, 240},
      {"a short note far from the next keeps 0", {{240, 240}, {960, 50}, {2000, 240}}, 1, 960, 0},
      {"the last note before the empty slot gets one unit", {{240, 240}, {480, 50}}, 1, 480, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SheetNoteList list = ListOf(c.notes);
    const SheetRhythm r = QuantizeSheetNotes(list, int32_t(c.notes.size()), 480, 4, true);
    EXPECT_FALSE(r.tripletsFound);
    EXPECT_EQ(list.start[size_t(c.slot)], c.start);
    EXPECT_EQ(list.length[size_t(c.slot)], c.length);
  }
}

TEST(SheetQuantiserTest, SixEightCountsSixQuartersToTheBar) {
  // The bar is 6 * 480 = 2880 ticks: 2760 lies within 360 of its end, and 3600 leaves room for the
  // move.
  SheetNoteList list = ListOf({{240, 240}, {2760, 400}, {3600, 240}});
  QuantizeSheetNotes(list, 3, 480, 6, true);
  EXPECT_EQ(list.start[1], 2880) << "the bar line of 6/8 counted in quarters is at 2880";
}

TEST(SheetQuantiserTest, SextupletsWhenMostStartsLieOnSixthsOfTheBeat) {
  std::vector<std::pair<int32_t, int32_t>> notes;
  // Five ticks late is within tolerance: all 14 starts count on sixths, 10 on thirds and 4 on
  // sixteenths. Thirds win with 10 > 4 and 10 > 7, then sixths with 14 > 11.
  for (int32_t at : {80, 160, 320, 400, 480, 640, 720, 800, 960, 1040, 1120, 1280, 1440, 1600})
    notes.push_back({at + 5, 70});
  SheetNoteList list = ListOf(notes);
  const SheetRhythm r = QuantizeSheetNotes(list, int32_t(notes.size()), 480, 4, true);
  EXPECT_TRUE(r.tripletsFound);
  EXPECT_TRUE(r.sextupletsFound);
  EXPECT_EQ(list.start[3], 400) << "the sextuplet grid is 80 ticks";
  EXPECT_EQ(list.length[3], 80);
}

// A bad song value leaves the list as read and no triplets; nothing divides by zero.
TEST(SheetQuantiserTest, BadValuesLeaveTheListUnchanged) {
  for (auto [ppqn, beats] : {std::pair{0, 4}, std::pair{-96, 4}, std::pair{3, 4}, std::pair{1, 4}, std::pair{480, 0}}) {
    SCOPED_TRACE(ppqn);
    SheetNoteList list = ListOf({{7, 5}, {13, 2}});
    const SheetRhythm r = QuantizeSheetNotes(list, 2, ppqn, beats, true);
    EXPECT_FALSE(r.tripletsFound);
    EXPECT_EQ(list.start[0], 7);
    EXPECT_EQ(list.length[1], 2);
  }
  // With n = 0 the walk still visits slot 0, where an empty note snaps to 0.
  SheetNoteList empty = ListOf({});
  EXPECT_FALSE(QuantizeSheetNotes(empty, 0, 480, 4, true).tripletsFound);
  EXPECT_EQ(empty.start[0], 0);
  SheetNoteList tiny = ListOf({{5, 4}, {9, 4}});
  QuantizeSheetNotes(tiny, 2, 5, 4, true);  // PPQN 5: a grid step of 0 ticks is skipped
}

}  // namespace
}  // namespace tb
