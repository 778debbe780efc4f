// The syllabifier: sybnew input output mode 517063
// writes the input text to the output with "|" at each line, word (mode 1) or syllable
// (mode 2) boundary. The hyphenation dictionary is the file named by TB_HYPHEN_DICT; mode 2
// without it fails at once.
// The output appears whole or not at all.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "platform/os/files.h"
#include "tools/hyphen_patterns.h"
#include "tools/syllable_split.h"

namespace {

int Usage() {
  std::fputs("usage: sybnew input output (0 | 1 | 2) 517063\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || std::string_view(argv[4]) != "517063") return Usage();
  const std::string_view mode = argv[3];
  if (mode != "0" && mode != "1" && mode != "2") return Usage();
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "sybnew: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto unit = static_cast<tb::sybnew::SplitUnit>(mode[0] - '0');
  std::unique_ptr<tb::sybnew::HyphenPatterns> patterns;
  if (unit == tb::sybnew::SplitUnit::Syllable) {
    // Without the language's patterns there are no syllables to give: no output at all.
    const char* path = std::getenv("TB_HYPHEN_DICT");
    if (path && *path) patterns = tb::sybnew::HyphenPatterns::Load(path);
    if (!patterns) {
      std::fprintf(stderr, "sybnew: no hyphenation dictionary %s\n", path && *path ? path : "named in TB_HYPHEN_DICT");
      return 1;
    }
  }
  // The file already ends with its own line end; it gets no second one.
  std::string_view body = text;
  if (body.ends_with("\r\n")) body.remove_suffix(2);
  const std::string result = tb::sybnew::SplitSyncUnits(body, unit, patterns ? patterns->Dictionary() : nullptr);
  // Written beside and renamed: a reader never sees half an output, even of a run killed
  // at its limit.
  if (!tb::os::WriteFileAtomic(argv[2], result)) {
    std::fprintf(stderr, "sybnew: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
