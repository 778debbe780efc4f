#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace tb::pdf {

// Ghostscript's library in this process, always with -dSAFER: the PDF child runs these.

// Renders page (from 1) of the PDF to a JPEG picture at picture, dpi dots per inch,
// replacing it; false when Ghostscript cannot produce that page.
bool RenderPageToJpeg(const std::string& pdf, const std::string& picture, int32_t page, int32_t dpi);
// What Ghostscript printed counting the PDF's pages; nothing when it failed.
std::optional<std::string> PageCountOutput(const std::string& pdf);

}  // namespace tb::pdf
