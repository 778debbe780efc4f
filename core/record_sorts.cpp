#include "core/record_sorts.h"

namespace tb {

void MergeSortByNumber(size_t first, size_t end, std::vector<NumberSortRecord>& records) {
  record_sorts_detail::MergeSortRecords(first, end, records);
}

}  // namespace tb
