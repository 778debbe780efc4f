#pragma once
#include <cstdint>
#include <string>

namespace tb {

// PDF pages through Ghostscript's library, always with -dSAFER. UI thread (one Ghostscript
// at a time).

// Renders page (from 1) of the PDF to a JPEG picture at picture, replacing it; false when
// Ghostscript cannot produce that page.
bool RenderPdfPageToJpeg(const std::string& pdf, const std::string& picture, int32_t page);
// The PDF's page count; -1 when it cannot be read.
int32_t GetPdfPageCount(const std::string& pdf);

}  // namespace tb
