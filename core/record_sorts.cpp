#include "core/record_sorts.h"

namespace tb {

void MergeSortByNumber(size_t first, size_t end, std::vector<NumberSortRecord>& records) {
  record_sorts_detail::MergeSortRecords(first, end, records);
}

void SortKaraokeEventsByTime(std::span<int32_t> time, std::span<uint8_t> status,
                             std::span<uint8_t> data1, std::span<uint8_t> data2,
                             std::span<std::string> text, int first, int last) {
  const size_t n = std::min({time.size(), status.size(), data1.size(), data2.size(), text.size()});
  if (!record_sorts_detail::ClampRange(first, last, n)) return;
  std::vector<NumberSortRecord> records;
  records.reserve(last - first + 1);
  for (int i = first; i <= last; ++i) {
    records.push_back({time[i], status[i], data1[i], data2[i], std::move(text[i])});
  }
  MergeSortByNumber(0, records.size(), records);
  for (int i = first; i <= last; ++i) {
    NumberSortRecord& r = records[i - first];
    time[i] = r.key;
    status[i] = r.status;
    data1[i] = r.data1;
    data2[i] = r.data2;
    text[i] = std::move(r.text);
  }
}

}  // namespace tb
