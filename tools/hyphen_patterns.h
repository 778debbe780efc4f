#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <hyphen.h>

namespace tb::sybnew {

// A hyphenation pattern file read into libhyphen's own tables, state for state as
// hnj_hyphen_load builds them, for hnj_hyphen_hyphenate3 to read. libhyphen looks its states
// up in a fixed table of 31,627 chains, which makes a large file (the German patterns, close
// to 300,000 states) take seconds to load; here they are found by a hash that grows.
class HyphenPatterns {
 public:
  // Null when the file cannot be read.
  static std::unique_ptr<HyphenPatterns> Load(const std::string& path);
  // The text of a pattern file: its character set on the first line, then a pattern or a
  // keyword on each; a second level follows "NEXTLEVEL", else the standard one is added.
  static std::unique_ptr<HyphenPatterns> Parse(std::string_view text);

  ~HyphenPatterns();

  // The level hyphenation starts at, the other linked to it; owned here.
  HyphenDict* Dictionary() { return top_; }

 private:
  struct Level;
  HyphenPatterns();
  std::unique_ptr<Level> first_, second_;
  HyphenDict* top_ = nullptr;
};

}  // namespace tb::sybnew
