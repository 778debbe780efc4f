#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// Builds a long text by appending into a buffer that grows in whole blocks, so that an
// append does not copy everything built so far. Lengths count bytes of the UTF-8 text.
class StringConcat {
 public:
  StringConcat() = default;
  void ADD(std::string_view strAddString);
  void CLEAR();
  std::string GetStr() const { return buffer_.substr(0, used_); }

  std::size_t lngUsed() const { return used_; }
  std::size_t lngAllocated() const { return allocated_; }
  std::size_t lngAllocSize() const { return allocSize_; }

 private:
  std::string buffer_;  // the text so far, then spare spaces
  std::size_t used_ = 0;
  std::size_t allocated_ = 0;
  std::size_t allocSize_ = 1000;
};

// A growable list of texts, indexed from 0.
class TString {
 public:
  TString() { CLEAR(); }
  void ADD(std::string text);
  int COUNT() const { return count_; }
  void CLEAR();
  // The empty text for any index outside 0 .. COUNT() - 1.
  const std::string& Item(int index) const;

 private:
  std::vector<std::string> items_;  // always 100 free places after the last text
  int count_ = 0;
};

}  // namespace tb
