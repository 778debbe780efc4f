/*
 * Encodes small pictures, reads them back with Qt's own GIF reader and compares pixels, so the
 * writer is judged by a separate decoder. The cases cover exact palettes, reduction by median cut,
 * and transparency with blending.
 */
#include "scripts/picture_generator/gif_writer.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>
#include <cstdlib>

namespace tb::pictures {
namespace {

QImage Decode(const QByteArray& gif) {
  QImage image = QImage::fromData(gif, "GIF");
  return image.convertToFormat(QImage::Format_ARGB32);
}

// The largest difference of the three channels; alpha is left out.
int Difference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

// A fixed pseudo-random sequence, the same on every machine.
uint32_t Next(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

TEST(GifWriter, FewColoursComeBackExactlyAtEverySize) {
  // Sizes and colour counts that take the code width from its smallest to 12 bits and
  // fill the code table several times over (noise never repeats long runs).
  struct Case { int w, h, colours; };
  // One colour checks the table's minimum of two entries, 129 the step to 8 bits, and 256 a full
  // table without fillers.
  for (const Case c : {Case{1, 1, 1}, Case{3, 2, 2}, Case{37, 23, 5}, Case{64, 64, 16},
                       Case{300, 200, 256}, Case{17, 400, 129}}) {
    QImage image(c.w, c.h, QImage::Format_ARGB32);
    uint32_t state = uint32_t(c.w * 1000 + c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const int k = int(Next(state) % uint32_t(c.colours));
        // Red is k itself, so different k give different colours.
        image.setPixel(x, y, qRgb(k, (k * 7) & 0xFF, 255 - k));
      }
    const QByteArray gif = EncodeGif(image, Qt::white);
    ASSERT_TRUE(gif.startsWith("GIF89a"));
    const QImage back = Decode(gif);
    // A GIF that Qt cannot read gives a null image and stops here, before any pixel is compared.
    ASSERT_EQ(back.size(), image.size()) << c.w << "x" << c.h;
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) wrong += back.pixel(x, y) != image.pixel(x, y);
    EXPECT_EQ(wrong, 0) << c.w << "x" << c.h << " with " << c.colours << " colours";
  }
}

TEST(GifWriter, ManyColoursAreReducedCloseToTheOriginal) {
  // All 24576 pixels differ, since red tells x and green tells y, so the palette has to be reduced
  // to 256.
  QImage image(256, 96, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x, y * 2, 255 - x / 2));
  const QImage back = Decode(EncodeGif(image, Qt::white));
  ASSERT_EQ(back.size(), image.size());
  int worst = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      worst = std::max(worst, Difference(back.pixel(x, y), image.pixel(x, y)));
  EXPECT_LE(worst, 24);
}

TEST(GifWriter, ClearPixelsStayClearAndSoftEdgesBlendIntoTheMatte) {
  QImage image(4, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(0, 0, 0, 0));
  image.setPixel(1, 0, qRgba(255, 0, 0, 255));
  image.setPixel(2, 0, qRgba(255, 0, 0, 128));
  image.setPixel(3, 0, qRgba(255, 0, 0, 20));
  // Alpha 0 and 20 are below 64 and become transparent. Alpha 128 gives red (255 * 128 + 127) /
  // 255 = 128 and blue (255 * 127 + 127) / 255 = 127.
  const QImage back = Decode(EncodeGif(image, QColor(0, 0, 255), 64));
  ASSERT_EQ(back.width(), 4);
  EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0);
  EXPECT_EQ(back.pixel(1, 0), qRgb(255, 0, 0));
  EXPECT_EQ(back.pixel(2, 0), qRgb(128, 0, 127)) << "half red over the blue matte";
  EXPECT_EQ(qAlpha(back.pixel(3, 0)), 0) << "below the threshold";
}

}  // namespace
}  // namespace tb::pictures
