// The HTML report's template: its fields are pieces of the text in their order, and a
// report written from any template ends with the table's closing line.
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_support.h"
#include "songdb/grid_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string templatePath = tb::fuzz::ScratchPath("report.tpl");
  static const std::string reportPath = tb::fuzz::ScratchPath("report.html");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string start = tb::ReadReportTemplate(text);
  // Every byte kept is one of the text's, in the same order.
  size_t at = 0;
  for (char c : start) {
    at = text.find(c, at);
    TB_FUZZ_CHECK(at != std::string_view::npos);
    ++at;
  }
  tb::fuzz::WriteFile(templatePath, data, size);
  tb::DatabaseGridView grid;
  grid.cells = {std::vector<std::string>(14, "title"), std::vector<std::string>(14, "<a & b>")};
  grid.widths = std::vector<int>(14, 100);
  TB_FUZZ_CHECK(tb::ExportGridToHtml(grid, templatePath, reportPath));
  std::ifstream in(reportPath, std::ios::binary);
  const std::string report{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  TB_FUZZ_CHECK(report.ends_with("<td>&lt;a &amp; b&gt;</td></tr>\r\n  </table></div></b></body>\r\n"));
  return 0;
}
