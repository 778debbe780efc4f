// A hyphenation pattern file read into libhyphen's tables: whatever the text, every move and
// fallback leads to a state of the same level, and the sequences never broken are as many as
// the dictionary says, all within their buffer.
#include <cstring>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "tools/hyphen_patterns.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto patterns = tb::sybnew::HyphenPatterns::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  TB_FUZZ_CHECK(patterns && patterns->Dictionary());
  int levels = 0;
  for (const HyphenDict* d = patterns->Dictionary(); d; d = d->nextlevel) {
    TB_FUZZ_CHECK(++levels <= 2);
    TB_FUZZ_CHECK(d->num_states >= 1 && d->states[0].fallback_state == -1);
    for (int i = 0; i < d->num_states; ++i) {
      const HyphenState& s = d->states[i];
      TB_FUZZ_CHECK(i == 0 || (s.fallback_state >= 0 && s.fallback_state < d->num_states));
      for (int t = 0; t < s.num_trans; ++t) TB_FUZZ_CHECK(s.trans[t].new_state > 0 && s.trans[t].new_state < d->num_states);
      if (s.match) TB_FUZZ_CHECK(std::strlen(s.match) <= 100);
    }
    const char* p = d->nohyphen;
    for (int i = 0; p && i <= d->nohyphenl; ++i) p += std::strlen(p) + 1;
  }
  return 0;
}
