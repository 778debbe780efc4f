#pragma once
#include <QImage>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// What the picture views tell ResizePicture about the current picture.
struct PictureViewState {
  bool PdfPageShown = false;    // a PDF page is the current picture (the PDF view sets it)
  bool SongHasPicture = false;  // the current song has a linked picture of its own
  int PdfPageHalf = 0;          // 0 the upper, 1 the lower half of the PDF page is shown
  void reset() { *this = PictureViewState{}; }
};
PictureViewState& PictureView();  // the one instance

// The share of a page's height the half-page view shows, from the top or from 0.45 down.
inline constexpr double kHalfPageShare = 0.55;

// Replaces picture by a new one of width x height pixels with the old one drawn into it:
// fitted with its aspect ratio kept (a PDF page or a song picture shown, or "ImageCrop" 4;
// half a page with "Pdfmzoom" 1), else stretched from (xOffset, yOffset); yOffset is kept
// free above and below. What is not drawn is black. False, and nothing changes, for an empty
// picture or a size of 0.
bool ResizePicture(QImage& picture, int width, int height, int yOffset, int xOffset);

// What ResizePicture reads from the picture views and the options, read at once: a fit given
// them runs on any thread.
struct PictureFitRules {
  bool pageOrSongPicture = false;
  uint8_t imageCrop = 0;
  uint8_t pdfZoom = 0;
  int pdfPageHalf = 0;
  bool operator==(const PictureFitRules&) const = default;
};
PictureFitRules PresentPictureFitRules();
bool ResizePicture(QImage& picture, int width, int height, int yOffset, int xOffset, const PictureFitRules& rules);

// The picture's pixels, rows from the top, four bytes each: blue, green, red and one that
// carries no colour.
std::vector<uint8_t> GetPictureBits(const QImage& picture);

// The 1-based byte position of text at or after position start within the first maxBytes
// bytes of the file (the whole file when maxBytes is 0 or less), the bytes taken as
// Windows-1252 characters and compared case-sensitively; 0 when it is not there, when the
// file is missing or empty, or when the window to search would be 100 MB or more. A file
// shorter than asked is searched as far as it goes.
int32_t FindTextInFile(const std::string& path, std::string_view text, int32_t start,
                       int64_t maxBytes);

}  // namespace tb
