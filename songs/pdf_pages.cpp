#include "songs/pdf_pages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include <QImageReader>

#include "core/console_runner.h"
#include "platform/os/input_file.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

std::chrono::milliseconds& TimeLimit() {
  static std::chrono::milliseconds limit{20000};
  return limit;
}

// What the renderer printed; nothing when it failed, crashed, reached a limit or took too long.
std::optional<std::string> RunRenderer(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), os::ProgramFolder() + "/TBPDF");
  return RunProgramToEnd(arguments, TimeLimit());
}

// Ghostscript is handed only a regular file that starts as a PDF (its header may stand
// anywhere in the first kilobyte): a pipe would hold it for good and a large file of another
// kind would be searched whole for its pages.
bool PdfFileOpens(const std::string& pdf) {
  os::InputFile in(pdf);
  return in.Read(0, 1024).find("%PDF-") != std::string::npos;
}

constexpr int32_t kMostDpi = 900;

// The console's resolution, held to what the renderer takes.
int32_t PdfDpi() { return std::clamp<int32_t>(Settings().PdfRenderDpi, 32, kMostDpi); }

}  // namespace

void SetPdfRenderTimeLimit(std::chrono::milliseconds limit) { TimeLimit() = limit; }

namespace {

bool RenderAt(const std::string& pdf, const std::string& picture, int32_t page, int32_t dpi) {
  std::error_code ec;
  std::filesystem::remove(picture, ec);
  const auto answer = RunRenderer({"page", pdf, picture, std::to_string(page), std::to_string(dpi)});
  return answer && answer->starts_with("ok") && std::filesystem::is_regular_file(picture, ec) &&
         std::filesystem::file_size(picture, ec) > 0;
}

}  // namespace

int32_t PdfDpiForHeight(int32_t dpi, int32_t height, int32_t minHeight) {
  if (height <= 0 || height >= minHeight || dpi >= kMostDpi) return dpi;
  const auto wanted = static_cast<int32_t>(std::ceil(double(dpi) * minHeight / height));
  return std::clamp(wanted, dpi, kMostDpi);
}

bool RenderPdfPageToJpeg(const std::string& pdf, const std::string& picture, int32_t page, int32_t minHeight) {
  if (page < 1 || !PdfFileOpens(pdf)) return false;
  const int32_t dpi = PdfDpi();
  if (!RenderAt(pdf, picture, page, dpi)) return false;
  const int32_t height = QImageReader(QString::fromStdString(picture)).size().height();
  const int32_t sharper = PdfDpiForHeight(dpi, height, minHeight);
  return sharper == dpi || RenderAt(pdf, picture, page, sharper);
}

int32_t GetPdfPageCount(const std::string& pdf) {
  if (!PdfFileOpens(pdf)) return -1;
  const auto answer = RunRenderer({"count", pdf});
  return answer ? PdfPageCountOf(*answer) : -1;
}

int32_t PdfPageCountOf(std::string_view answer) {
  const size_t start = answer.find_first_of("0123456789");
  if (start == std::string_view::npos) return -1;
  int32_t count = -1;
  const auto [end, error] = std::from_chars(answer.data() + start, answer.data() + answer.size(), count);
  (void)end;
  return error == std::errc{} && count > 0 ? count : -1;
}

}  // namespace tb
