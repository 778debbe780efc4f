#include "midi/song_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb {
namespace {

struct Placed {
  int32_t time;
  std::string text;
  uint8_t track;
};

void Put(const std::vector<Placed>& events) {
  for (size_t i = 0; i < events.size(); ++i) {
    SongEvent& e = Song().SongEventList[i];
    e.EventTime = events[i].time;
    e.sTesto = events[i].text;
    e.MetaData = events[i].text + "-bytes";
    e.EventStatus = uint8_t(0x80 + i);
    e.Track = events[i].track;
    e.EventDelta = double(i);
  }
}

// Each event moves whole with its time, equal times keep their order, the deltas stay in
// their slots and nothing outside the range moves.
TEST(SongEventSort, EventsMoveWholeAndStablyWithinTheirRange) {
  Put({{50, "fifty", 1}, {10, "ten-a", 2}, {-5, "minus", 3}, {10, "ten-b", 4}, {0, "zero", 5}, {10, "ten-c", 6}, {1, "out", 7}});
  SortKaraokeEventsByTime(0, 5);
  std::vector<std::string> texts;
  for (int i = 0; i < 7; ++i) {
    const SongEvent& e = Song().SongEventList[i];
    texts.push_back(e.sTesto);
    EXPECT_EQ(e.MetaData, e.sTesto + "-bytes");
    EXPECT_EQ(e.EventDelta, double(i));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"minus", "zero", "ten-a", "ten-b", "ten-c", "fifty", "out"}));
  EXPECT_EQ(Song().SongEventList[0].Track, 3);
  EXPECT_EQ(Song().SongEventList[0].EventStatus, 0x82);
  EXPECT_EQ(Song().SongEventList[6].EventTime, 1);
}

// A range reaching past either end of the table sorts what lies inside it.
TEST(SongEventSort, ARangePastTheTableStaysInside) {
  Put({{3, "c", 0}, {2, "b", 0}, {1, "a", 0}});
  SongEvent& last = Song().SongEventList[kEventSlots - 1];
  last.EventTime = -1;
  last.sTesto = "first";
  SortKaraokeEventsByTime(-4, kEventSlots + 100);
  EXPECT_EQ(Song().SongEventList[0].sTesto, "first");
  EXPECT_EQ(Song().SongEventList[1].sTesto, "");  // an empty slot at time 0
  EXPECT_EQ(Song().SongEventList[kEventSlots - 1].sTesto, "c");
}

// The table holds the blocks its events reached: reading an untouched slot makes nothing, a
// slot written far on makes its own block alone, and references stay good as the song grows.
TEST(EventSlots, HoldOnlyTheBlocksASongReaches) {
  EventSlots table;
  const EventSlots& reading = table;
  EXPECT_EQ(table.HeldSlots(), 0u);
  EXPECT_EQ(reading[kEventSlots - 1].EventStatus, 0);
  EXPECT_EQ(table.HeldSlots(), 0u) << "a read of an untouched slot makes no block";

  SongEvent& first = table[1];
  first.sTesto = "first";
  table[kEventSlots - 1].EventTime = 99;
  EXPECT_EQ(table.HeldSlots(), 2 * EventSlots::kBlockSlots);
  for (size_t i = 2; i < 3 * EventSlots::kBlockSlots; ++i) table[i].EventTime = int32_t(i);
  EXPECT_EQ(first.sTesto, "first") << "the block of slot 1 stayed where it was";
  EXPECT_EQ(table.HeldSlots(), 4 * EventSlots::kBlockSlots);

  EventSlots copy = table;
  table.clear();
  EXPECT_EQ(reading[1].sTesto, "");
  EXPECT_EQ(reading[kEventSlots - 1].EventTime, 0);
  EXPECT_EQ(table.HeldSlots(), 4 * EventSlots::kBlockSlots) << "cleared, the blocks wait for the next song";
  EXPECT_EQ(copy[1].sTesto, "first");
  EXPECT_EQ(copy[kEventSlots - 1].EventTime, 99);

  table = std::move(copy);
  EXPECT_EQ(reading[2 * EventSlots::kBlockSlots].EventTime, int32_t(2 * EventSlots::kBlockSlots));
  EXPECT_EQ(reading[kEventSlots - 1].EventTime, 99);
}

}  // namespace
}  // namespace tb
