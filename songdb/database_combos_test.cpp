#include "songdb/database_combos.h"

#include <gtest/gtest.h>

#include "settings/display_tables.h"

namespace tb::dbw {
namespace {

TEST(DatabaseCombos, EntriesStandWhereTheHandlersLookForThem) {
  SongListNameTable names;
  for (int n = 0; n <= 40; ++n) names[size_t(n)] = n == 3 ? "" : "L" + std::to_string(n);
  const std::vector<std::string> filter = FilterListEntries(names), chooser = ChooserListEntries(names);
  ASSERT_EQ(filter.size(), 41u);
  ASSERT_EQ(chooser.size(), 40u);
  EXPECT_EQ(filter[0], "All song lists");
  EXPECT_EQ(filter[3], "F3 - 3 : ");  // an empty name: the label alone
  EXPECT_EQ(filter[10], "10 (res)");
  EXPECT_EQ(chooser[9], "10 (res)");
  EXPECT_EQ(filter[11], "s+F1 - 11 : L11");
  EXPECT_EQ(chooser[10], "sF1 - 11 : L11");
  EXPECT_EQ(filter[30], "c+F10 - 30 : L30");
  EXPECT_EQ(chooser[39], "scF10 - 40 : L40");
  const std::vector<std::string> types = TypeFilterEntries();
  ASSERT_EQ(types.size(), 30u);
  EXPECT_EQ(types[27], "YTB (You Tube Files)");
  InitKeySignatureNames();
  const std::vector<std::string> keys = KeyEntries();
  ASSERT_EQ(keys.size(), 31u);
  EXPECT_EQ(keys[0], "-");
  EXPECT_EQ(keys[1], "C#  ");
  EXPECT_EQ(keys[2], "A# m");
  EXPECT_EQ(keys[15], "C   ");
  EXPECT_EQ(keys[16], "A m ");
  EXPECT_EQ(keys[30], "Ab m");
  EXPECT_EQ(DisplayModeWidths(2)[3], 3000);
  EXPECT_EQ(DisplayModeWidths(1)[16], 1000);
}

}  // namespace
}  // namespace tb::dbw
