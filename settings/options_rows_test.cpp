/*
 * Checks the options table against the file layout in one pass over its rows, then compares totals
 * by kind. The pass also collects the address of each setting, so two rows bound to the same
 * storage by mistake are caught.
 */
#include "settings/options_rows.h"

#include <gtest/gtest.h>

#include <set>

namespace tb {
namespace {

struct Address {
  const void* operator()(std::monostate) const { return nullptr; }
  template <typename T>
  const void* operator()(T* p) const { return p; }
};

TEST(OptionRows, TheTableMatchesTheFileLayout) {
  const auto rows = OptionRows();
  ASSERT_EQ(rows.size(), size_t(kOptionRowCount));
  int kinds[6] = {};
  std::set<const void*> storage;
  int32_t lastVersion = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const OptionRow& row = rows[i];
    EXPECT_EQ(row.row, int(i) + 1);
    EXPECT_GE(row.version, lastVersion) << row.row;
    lastVersion = row.version;
    ++kinds[int(row.kind)];
    const OptionField field = FieldOf(row, Settings());
    // Only the two placeholder rows may lack a setting; they still count towards their kind, since
    // the six totals below add up to all 488 rows.
    if (!row.field) {
      EXPECT_TRUE(row.row == 453 || row.row == 458) << row.row;
      continue;
    }
    // The member's type is the row's kind.
    EXPECT_EQ(field.index(), size_t(row.kind) + 1) << row.row;
    // Only the two preload rows share a setting.
    if (row.row != 96) {
      // Row 70 comes first and enters the shared address, so row 96 is left out above and compared
      // with it at the end.
      EXPECT_TRUE(storage.insert(std::visit(Address{}, field)).second) << "row " << row.row;
    }
  }
  EXPECT_EQ(kinds[int(OptionKind::Long)], 136);
  EXPECT_EQ(kinds[int(OptionKind::Integer)], 42);
  EXPECT_EQ(kinds[int(OptionKind::Boolean)], 183);
  EXPECT_EQ(kinds[int(OptionKind::Byte)], 82);
  EXPECT_EQ(kinds[int(OptionKind::String)], 30);
  EXPECT_EQ(kinds[int(OptionKind::Single)], 15);
  EXPECT_EQ(rows[70 - 1].field(Settings()), rows[96 - 1].field(Settings()));
}

}  // namespace
}  // namespace tb
