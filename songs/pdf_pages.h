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
// page or the renderer fails.
bool RenderPdfPageToJpeg(const std::string& pdf, const std::string& picture, int32_t page);
// The PDF's page count; -1 when it cannot be read.
int32_t GetPdfPageCount(const std::string& pdf);
// The page count in what the renderer printed counting them; -1 when it holds none.
int32_t PdfPageCountOf(std::string_view answer);

// Longest one renderer run may take before it is ended (20 s; tests shorten it).
void SetPdfRenderTimeLimit(std::chrono::milliseconds limit);

}  // namespace tb
