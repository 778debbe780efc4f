#include "core/record_sorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

struct Entry {
  std::string title;
  int32_t databaseId = 0;
  bool operator==(const Entry&) const = default;
};

// The standard library's stable sort is the oracle for ties as well as order.
TEST(RecordSorts, MergeSortByNumberMatchesAStableSort) {
  std::mt19937 rng(7);
  for (size_t n = 0; n <= 70; ++n) {
    for (int keyRange : {3, 1000}) {
      std::vector<tb::NumberSortRecord> records(n);
      for (size_t i = 0; i < n; ++i) {
        records[i].key = static_cast<int32_t>(rng() % keyRange) - keyRange / 2;
        records[i].status = static_cast<uint8_t>(i);
        records[i].text = "e" + std::to_string(i);
      }
      auto want = records;
      std::stable_sort(want.begin(), want.end(),
                       [](const auto& x, const auto& y) { return x.key < y.key; });
      tb::MergeSortByNumber(0, n, records);
      for (size_t i = 0; i < n; ++i) {
        ASSERT_EQ(records[i].key, want[i].key) << n << " @" << i;
        ASSERT_EQ(records[i].text, want[i].text) << n << " @" << i;
        ASSERT_EQ(records[i].status, want[i].status) << n << " @" << i;
      }
    }
  }
}

TEST(RecordSorts, MergeSortByNumberTouchesOnlyItsRange) {
  std::vector<tb::NumberSortRecord> r(6);
  const int32_t keys[] = {9, 5, 4, 3, 1, 0};
  for (int i = 0; i < 6; ++i) r[i].key = keys[i];
  tb::MergeSortByNumber(1, 4, r);  // 5 4 3 -> 3 4 5
  std::vector<int32_t> got;
  for (auto& x : r) got.push_back(x.key);
  EXPECT_EQ(got, (std::vector<int32_t>{9, 3, 4, 5, 1, 0}));
  tb::MergeSortByNumber(4, 4, r);  // empty
  tb::MergeSortByNumber(5, 6, r);  // one element
  EXPECT_EQ(r[4].key, 1);
  EXPECT_EQ(r[5].key, 0);
}

TEST(RecordSorts, SongArrayByKeyIsCaseSensitiveAndStable) {
  std::vector<std::string> keys = {"b", "AB", "a", "B", "A", "a"};
  std::vector<Entry> entries = {{"b", 1}, {"AB", 2}, {"a", 3}, {"B", 4}, {"A", 5}, {"a2", 6}};
  tb::SortSongArrayByKey<Entry>(keys, entries, 0, 5);
  EXPECT_EQ(keys, (std::vector<std::string>{"A", "AB", "B", "a", "a", "b"}));
  std::vector<int32_t> ids;
  for (auto& e : entries) ids.push_back(e.databaseId);
  EXPECT_EQ(ids, (std::vector<int32_t>{5, 2, 4, 3, 6, 1}));

  // Sorting what is already sorted changes nothing.
  const auto before = entries;
  tb::SortSongArrayByKey<Entry>(keys, entries, 0, 5);
  EXPECT_EQ(entries, before);

  // Keys above ASCII sort by their bytes, after every ASCII key.
  std::vector<std::string> k2 = {"\u00C8", "Z", "E"};
  std::vector<Entry> e2(3);
  tb::SortSongArrayByKey<Entry>(k2, e2, 0, 2);
  EXPECT_EQ(k2, (std::vector<std::string>{"E", "Z", "\u00C8"}));
}

}  // namespace
