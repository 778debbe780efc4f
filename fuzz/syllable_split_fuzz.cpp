// A lyric text through the syllabifier in each mode, with the English and the Italian (UTF-8)
// patterns: taking out the marks and the line ends gives back the text's lines
// with CR LF ends.
#include <hyphen.h>

#include <string>

#include "fuzz/fuzz_support.h"
#include "tools/syllable_split.h"

namespace {

std::string Unmarked(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '|') out += c;
  return out;
}

// The text's lines, each ended by CR LF in place of its LF or CR LF.
std::string CrLfLines(const std::string& text) {
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out += line + "\r\n";
    start = end + 1;
  }
  return out;
}

HyphenDict* English() {
  static HyphenDict* d = hnj_hyphen_load("/usr/share/hyphen/hyph_en_US.dic");
  return d;
}

HyphenDict* Italian() {
  static HyphenDict* d = hnj_hyphen_load("/usr/share/hyphen/hyph_it_IT.dic");
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (text.find('|') != std::string::npos) return 0;
  const std::string lines = CrLfLines(text);
  for (HyphenDict* d : {English(), Italian(), static_cast<HyphenDict*>(nullptr)}) {
    for (int unit = 0; unit <= 2; ++unit) {
      const std::string out = tb::sybnew::SplitSyncUnits(text, static_cast<tb::sybnew::SplitUnit>(unit), d);
      TB_FUZZ_CHECK(Unmarked(out) == lines);
      if (unit == 0) TB_FUZZ_CHECK(out.find('|') == std::string::npos);
    }
  }
  return 0;
}
