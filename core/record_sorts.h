#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace tb {

// A song event as the sort moves it: the time is the key.
struct NumberSortRecord {
  int32_t key = 0;
  uint8_t status = 0;
  uint8_t data1 = 0;
  uint8_t data2 = 0;
  std::string text;
};

// A booking-list entry (or any record) with its key text.
template <typename Entry>
struct TextSortRecord {
  std::string key;
  Entry entry;
};

namespace record_sorts_detail {

// Sorts [a, b) of the work area, whose buffers hold the range from index base on; returns
// the buffer that holds the sorted run. Ties keep their order: the right element is taken
// only when strictly less.
template <typename Record>
int MergeSortRange(std::array<std::vector<Record>, 2>& work, size_t base, size_t a, size_t b) {
  if (b - a < 2) return 0;
  if (b - a == 2) {
    auto& w = work[0];
    if (w[a + 1 - base].key < w[a - base].key) std::swap(w[a - base], w[a + 1 - base]);
    return 0;
  }
  const size_t m = (a + b) / 2;
  const int l = MergeSortRange(work, base, a, m);
  const int r = MergeSortRange(work, base, m, b);
  const int o = 1 - l;
  auto& left = work[l];
  auto& right = work[r];
  auto& out = work[o];
  size_t i = a, j = m, k = a;
  while (i < m && j < b) {
    if (right[j - base].key < left[i - base].key) {
      out[k++ - base] = std::move(right[j++ - base]);
    } else {
      out[k++ - base] = std::move(left[i++ - base]);
    }
  }
  while (i < m) out[k++ - base] = std::move(left[i++ - base]);
  // A right run that already sits in the output buffer is in place.
  if (r != o) {
    while (j < b) out[k++ - base] = std::move(right[j++ - base]);
  }
  return o;
}

template <typename Record>
void MergeSortRecords(size_t first, size_t end, std::vector<Record>& records) {
  end = std::min(end, records.size());
  if (first + 1 >= end) return;
  std::array<std::vector<Record>, 2> work;
  work[0].assign(std::make_move_iterator(records.begin() + first),
                 std::make_move_iterator(records.begin() + end));
  work[1].resize(end - first);
  const int held = MergeSortRange(work, first, first, end);
  std::move(work[held].begin(), work[held].end(), records.begin() + first);
}

// Clamps a closed range first..last to n elements; false when nothing is left to sort.
inline bool ClampRange(int& first, int& last, size_t n) {
  if (first < 0) first = 0;
  if (last >= static_cast<int>(n)) last = static_cast<int>(n) - 1;
  return first < last;
}

}  // namespace record_sorts_detail

// Stable sorts of the half-open range first..end (end excluded), in place.
void MergeSortByNumber(size_t first, size_t end, std::vector<NumberSortRecord>& records);

template <typename Entry>
void MergeSortByText(size_t first, size_t end, std::vector<TextSortRecord<Entry>>& records) {
  record_sorts_detail::MergeSortRecords(first, end, records);
}

// Sorts entries first..last (both included) by their key texts (byte order, case-sensitive),
// stably, moving keys and entries together.
template <typename Entry>
void SortSongArrayByKey(std::span<std::string> keys, std::span<Entry> entries, int first,
                        int last) {
  if (!record_sorts_detail::ClampRange(first, last, std::min(keys.size(), entries.size()))) {
    return;
  }
  std::vector<TextSortRecord<Entry>> records;
  records.reserve(last - first + 1);
  for (int i = first; i <= last; ++i) {
    records.push_back({std::move(keys[i]), std::move(entries[i])});
  }
  MergeSortByText(0, records.size(), records);
  for (int i = first; i <= last; ++i) {
    keys[i] = std::move(records[i - first].key);
    entries[i] = std::move(records[i - first].entry);
  }
}

}  // namespace tb
