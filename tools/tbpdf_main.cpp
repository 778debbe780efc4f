// The PDF renderer the program starts as a child of its own, so that a PDF that hangs or
// crashes Ghostscript ends only this process, within its limits of memory and processor time:
//   TBPDF count file            prints what Ghostscript printed counting the pages
//   TBPDF page file picture n dpi   renders page n into picture at dpi (32 to 900) and
//                                   prints "ok"
// It fails (1) with nothing printed when Ghostscript does.
#include <sys/resource.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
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

// The whole text as a number.
std::optional<int32_t> Number(std::string_view text) {
  int32_t value = 0;
  const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
  if (parsed.ec != std::errc{} || parsed.ptr != text.data() + text.size()) return std::nullopt;
  return value;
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
  if (command == "page" && argc == 6) {
    const auto page = Number(argv[4]), dpi = Number(argv[5]);
    if (!page || !dpi || *dpi < 32 || *dpi > 900) return 2;
    if (!tb::pdf::RenderPageToJpeg(argv[2], argv[3], *page, *dpi)) return 1;
    std::puts("ok");
    return 0;
  }
  std::fputs("usage: TBPDF count file | TBPDF page file picture page dpi\n", stderr);
  return 2;
}
