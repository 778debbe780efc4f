// The PDF renderer the program starts as a child of its own, so that a PDF that hangs or
// crashes Ghostscript ends only this process, within its limits of memory and processor time:
//   TBPDF count file            prints what Ghostscript printed counting the pages
//   TBPDF page file picture n   renders page n into picture and prints "ok"
// It fails (1) with nothing printed when Ghostscript does.
#include <sys/resource.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/pdf_render.h"

namespace {

constexpr rlim_t kMemoryBytes = rlim_t{1} << 30;
constexpr rlim_t kProcessorSeconds = 60;

void Limit(int resource, rlim_t value) {
  const rlimit limit{value, value};
  ::setrlimit(resource, &limit);
}

}  // namespace

int main(int argc, char** argv) {
#ifndef TB_SANITIZED
  Limit(RLIMIT_AS, kMemoryBytes);
#endif
  Limit(RLIMIT_CPU, kProcessorSeconds);
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "count" && argc == 3) {
    const auto output = tb::pdf::PageCountOutput(argv[2]);
    if (!output) return 1;
    std::fputs(output->c_str(), stdout);
    return 0;
  }
  if (command == "page" && argc == 5) {
    const std::string_view number = argv[4];
    int32_t page = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), page);
    if (parsed.ec != std::errc{} || parsed.ptr != number.data() + number.size()) return 2;
    if (!tb::pdf::RenderPageToJpeg(argv[2], argv[3], page)) return 1;
    std::puts("ok");
    return 0;
  }
  std::fputs("usage: TBPDF count file | TBPDF page file picture page\n", stderr);
  return 2;
}
