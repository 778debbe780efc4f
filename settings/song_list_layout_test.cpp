/*
 * Checks the two-line positions from 0 to 20 and the rounding of the band's column count.
 */
#include "settings/song_list_layout.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(SongListLayout, TwoLineLayoutsAreTheInterpreterOnItsOwnLine) {
  for (int pos = 0; pos <= 20; ++pos) {
    const bool twoLines = pos == 2 || pos == 3 || pos == 6 || pos == 7 || (pos >= 10 && pos <= 15);
    EXPECT_EQ(IsTwoLineLayout(static_cast<uint8_t>(pos)), twoLines) << pos;
  }
}

TEST(SongListLayout, BandColumnsRoundToTheNearestWithHalvesToEven) {
  struct Case { int32_t rows; std::optional<int32_t> want; };
  // The two ties show the rule: 16000 rows give 9.5, rounded up to 10, and 48000 give 4.5, rounded
  // down to 4.
  for (auto c : {Case{3, 40002}, Case{5, 24002}, Case{7, 17145}, Case{16000, 10}, Case{48000, 4},
                 Case{0, std::nullopt}}) {
    EXPECT_EQ(BandColumnCount(c.rows), c.want) << c.rows;
  }
}

}  // namespace
}  // namespace tb
