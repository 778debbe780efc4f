#include "core/string_builder.h"

namespace tb {

void StringConcat::ADD(std::string_view strAddString) {
  const std::size_t length = strAddString.size();
  if (length == 0) return;
  if (used_ + length > allocated_) {
    // Whole blocks, always at least one beyond the need.
    const std::size_t extra = ((length + used_ - allocated_) / allocSize_ + 1) * allocSize_;
    buffer_.append(extra, ' ');
    allocated_ += extra;
  }
  buffer_.replace(used_, length, strAddString);
  used_ += length;
}

void StringConcat::CLEAR() {
  used_ = 0;
  allocSize_ = 1000;
  // The capacity goes with the old buffer: the next append grows the new one from nothing.
  allocated_ = 0;
  buffer_.clear();
  buffer_.shrink_to_fit();
}

void TString::ADD(std::string text) {
  if (items_.size() < std::size_t(count_) + 101) items_.resize(std::size_t(count_) + 101);
  items_[std::size_t(count_)] = std::move(text);
  ++count_;
}

void TString::CLEAR() {
  items_.clear();
  items_.resize(101);
  count_ = 0;
}

const std::string& TString::Item(int index) const {
  static const std::string empty;
  if (index < 0 || index >= count_) return empty;
  return items_[std::size_t(index)];
}

}  // namespace tb
