#include "core/string_builder.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(StringConcat, GrowsInWholeBlocksBeyondTheNeed) {
  struct Step { size_t length; size_t allocated; };
  struct Case { std::vector<Step> steps; };
  for (const auto& c : {Case{{{999, 1000}, {1, 1000}, {1, 2000}}},
                        Case{{{2500, 3000}}},
                        Case{{{1000, 2000}, {0, 2000}, {1000, 2000}, {1, 3000}}}}) {
    StringConcat s;
    std::string want;
    char fill = 'a';
    for (const auto& step : c.steps) {
      const std::string piece(step.length, fill++);
      s.ADD(piece);
      want += piece;
      EXPECT_EQ(s.lngAllocated(), step.allocated) << "after " << want.size();
    }
    EXPECT_EQ(s.lngUsed(), want.size());
    EXPECT_EQ(s.GetStr(), want);  // exactly what was appended, none of the spare spaces
  }
}

TEST(StringConcat, ClearStartsAfresh) {
  StringConcat s;
  EXPECT_EQ(s.GetStr(), "");
  s.ADD("first part ");
  s.ADD(std::string(1500, 'x'));
  s.CLEAR();
  EXPECT_EQ(s.GetStr(), "");
  EXPECT_EQ(s.lngUsed(), 0u);
  EXPECT_EQ(s.lngAllocSize(), 1000u);
  s.ADD("abc");
  s.ADD("d\xC3\xA9");  // UTF-8 passes through untouched
  EXPECT_EQ(s.GetStr(), "abcd\xC3\xA9");
}

TEST(TString, KeepsTextsInOrderAcrossGrowth) {
  TString list;
  EXPECT_EQ(list.COUNT(), 0);
  for (int i = 0; i < 250; ++i) list.ADD("item " + std::to_string(i));
  EXPECT_EQ(list.COUNT(), 250);
  EXPECT_EQ(list.Item(0), "item 0");
  EXPECT_EQ(list.Item(100), "item 100");
  EXPECT_EQ(list.Item(249), "item 249");
  list.CLEAR();
  EXPECT_EQ(list.COUNT(), 0);
  EXPECT_EQ(list.Item(0), "");
  list.ADD("again");
  EXPECT_EQ(list.Item(0), "again");
}

TEST(TString, IndexOutsideTheListGivesTheEmptyText) {
  TString list;
  list.ADD("one");
  list.ADD("two");
  for (int index : {2, 3, 101, 5000, -1, -100}) EXPECT_EQ(list.Item(index), "") << index;
}

}  // namespace
}  // namespace tb
