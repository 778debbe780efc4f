#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace tb {

// PDF pages through Ghostscript, always with -dSAFER, in the PDF renderer: a child process
// of ours (TBPDF in the program folder) with limits of its own, so that a PDF that hangs or
// crashes Ghostscript fails only that page. UI thread.

// Renders page (from 1) of the PDF to a JPEG picture at picture at the console's resolution
// ("PdfRenderDpi", 150 by default), replacing it; false when Ghostscript cannot produce that
// page or the renderer fails. A page that comes out less than minHeight pixels high is
// rendered again at the resolution that makes it so high (at most 900 dpi): the view never
// blows a small picture up.
bool RenderPdfPageToJpeg(const std::string& pdf, const std::string& picture, int32_t page, int32_t minHeight = 0);
// The resolution at which a page that came out height pixels high at dpi is at least
// minHeight high, within dpi and 900.
int32_t PdfDpiForHeight(int32_t dpi, int32_t height, int32_t minHeight);
// The PDF's page count; -1 when it cannot be read.
int32_t GetPdfPageCount(const std::string& pdf);
// The page count in what the renderer printed counting them; -1 when it holds none.
int32_t PdfPageCountOf(std::string_view answer);

// Longest one renderer run may take before it is ended (20 s; tests shorten it).
void SetPdfRenderTimeLimit(std::chrono::milliseconds limit);

}  // namespace tb
