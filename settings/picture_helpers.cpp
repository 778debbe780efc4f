/*
 * Fits pictures into a target size, unpacks their pixels into bytes and searches files for text.
 * The short ResizePicture takes a snapshot of the shared view state and options and hands it to
 * the long one, which reads no shared state itself. The search works on file bytes, so it converts
 * the text to Windows-1252 first and then reads the file in overlapping blocks.
 */
#include "settings/picture_helpers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <filesystem>

#include "core/cp1252.h"
#include "core/program_reset.h"
#include "platform/os/input_file.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

// Halves go to the even neighbour.
int Round(double value) { return int(std::nearbyint(value)); }

constexpr QRgb kGreyText = 0x6D6D6D;  // the system's colour for grey text
constexpr int64_t kLargestWindowKb = 100000;

}  // namespace

PictureViewState& PictureView() {
  static PictureViewState state;
  return state;
}
const ProgramStateReset kPictureViewReset("PictureView", [] { PictureView().reset(); });

PictureFitRules PresentPictureFitRules() {
  const PictureViewState& view = PictureView();
  const ProgramSettings& s = Settings();
  return {view.PdfPageShown || view.SongHasPicture, s.ImageCrop, s.Pdfmzoom, view.PdfPageHalf};
}

bool ResizePicture(QImage& picture, int width, int height, int yOffset, int xOffset) {
  return ResizePicture(picture, width, height, yOffset, xOffset, PresentPictureFitRules());
}

bool ResizePicture(QImage& picture, int width, int height, int yOffset, int xOffset, const PictureFitRules& rules) {
  if (picture.isNull() || width <= 0 || height <= 0) return false;
  // An offset beyond the size counts as none, but a yOffset from half the height up to the height
  // stays and leaves no room: the result is all black and still true.
  if (yOffset > height) yOffset = 0;
  if (xOffset > width) xOffset = 0;
  const bool pageOrSongPicture = rules.pageOrSongPicture;
  const double sw = picture.width(), sh = picture.height();

  QImage target(width, height, QImage::Format_RGB32);
  target.fill(Qt::black);
  QPainter p(&target);
  // Halftone stretching, except for pages and song pictures, which keep the plain one.
  p.setRenderHint(QPainter::SmoothPixmapTransform, !pageOrSongPicture);
  const int h = height - 2 * yOffset;  // no room left draws nothing
  if (h > 0 && (pageOrSongPicture || rules.imageCrop == 4)) {
    // The zoom matters only for a page or song picture; with crop 4 alone the whole picture is
    // fitted.
    if (rules.pdfZoom == 0 || !pageOrSongPicture) {
      const int w = std::min(Round(sw / sh * h), width);
      p.drawImage(QRect(Round((width - w) / 2.0), yOffset, w, h), picture);
    } else if (rules.pdfZoom == 1) {
      // The fold is drawn on a copy at source size, so it scales with the page.
      QImage marked = picture.convertToFormat(QImage::Format_RGB32);
      {
        QPainter line(&marked);
        line.setPen(QPen(QColor(kGreyText), 1, Qt::DotLine));
        line.drawLine(QPointF(0, sh / 2), QPointF(sw, sh / 2));
      }
      const double from = rules.pdfPageHalf == 1 ? sh * 0.45 : 0;
      // Only 0.55 of the page fills the height, so the width grows by 1 / 0.55: a 100 x 200 page
      // at h 100 gives 0.5 / 0.55 * 100 = 91. In a width of 200 it starts at 54.5, rounded to the
      // even 54.
      const int w = std::min(Round(sw / sh / kHalfPageShare * h), width);
      p.drawImage(QRect(Round((width - w) / 2.0), yOffset, w, h), marked,
                  QRectF(0, from, sw, sh * kHalfPageShare));
    }
  } else if (h > 0) {
    p.drawImage(QRect(xOffset, yOffset, width - xOffset, h), picture);
  }
  // The painter must let go of target before the image is moved away.
  p.end();
  picture = std::move(target);
  return true;
}

std::vector<uint8_t> GetPictureBits(const QImage& picture) {
  const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
  std::vector<uint8_t> bits(size_t(pixels.width()) * size_t(pixels.height()) * 4);
  for (int y = 0; y < pixels.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    uint8_t* out = bits.data() + size_t(y) * size_t(pixels.width()) * 4;
    for (int x = 0; x < pixels.width(); ++x, out += 4) {
      out[0] = uint8_t(qBlue(line[x]));
      out[1] = uint8_t(qGreen(line[x]));
      out[2] = uint8_t(qRed(line[x]));
      out[3] = uint8_t(qAlpha(line[x]));
    }
  }
  return bits;
}

int32_t FindTextInFile(const std::string& path, std::string_view text, int32_t start,
                       int64_t maxBytes) {
  os::InputFile file(path);
  if (!file.ok() || file.size() == 0) return 0;
  const int64_t n = maxBytes > 0 ? std::min<int64_t>(maxBytes, file.size()) : file.size();
  // The division drops the remainder: 100000999 bytes still pass, 100001000 do not. The bound also
  // keeps every position within int32_t.
  if (n / 1000 > kLargestWindowKb) return 0;

  // The text as the file's characters: a character outside Windows-1252 is never there.
  const std::string needle = Utf8ToCp1252(text);
  if (needle.empty() || start < 1 || Cp1252ToUtf8(needle) != text) return 0;
  // Searched a block at a time, each block overlapping the last by all but a byte of the text.
  constexpr int64_t kBlock = int64_t{1} << 20;
  for (int64_t from = start - 1; from < n;) {
    const std::string block = file.Read(from, size_t(std::min<int64_t>(kBlock + int64_t(needle.size()), n - from)));
    const size_t at = block.find(needle);
    if (at != std::string::npos) return int32_t(from + int64_t(at) + 1);
    // A read shorter than the text ends the search; otherwise the unsigned subtraction below would
    // wrap.
    if (block.size() < needle.size() || from + int64_t(block.size()) >= n) return 0;
    // With a 10-byte text a full block is 1048586 bytes and the next starts 1048577 further on, so
    // 9 bytes are read twice and a match across the border is found.
    from += int64_t(block.size() - needle.size()) + 1;
  }
  return 0;
}

}  // namespace tb
