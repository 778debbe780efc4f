/*
 * Feeds made-up captures to the compressor and unpacks the result with zlib to compare it with the
 * source pixels. The tests cover the header and row order, the silence on an unchanged picture,
 * the refusal of wrong sizes, and a change in the very last byte.
 */
#include "remote/cdg_frame_bitmap.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace tb::remote {
namespace {

std::vector<uint8_t> Capture(uint8_t seed) {
  std::vector<uint8_t> pixels(size_t{kCdgFrameWidth} * kCdgFrameHeight * 4);
  // Steps of 31, wrapped to a byte, make neighbouring bytes differ, so a swapped colour or shifted
  // pixel shows.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 31 + seed);
  return pixels;
}

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& packed) {
  // The spare 16 bytes let an image slightly too long unpack and fail on its size.
  std::vector<uint8_t> out(kCdgFrameBytes + 16);
  uLongf size = out.size();
  EXPECT_EQ(uncompress(out.data(), &size, packed.data(), packed.size()), Z_OK);
  out.resize(size);
  return out;
}

TEST(CdgFrameBitmap, InflatesToTheBottomUpBitmapOfTheCapture) {
  const auto pixels = Capture(3);
  CdgFrameCompressor frames;
  ASSERT_TRUE(frames.Capture(pixels.data(), pixels.size(), kCdgFrameWidth, kCdgFrameHeight));
  const auto image = Inflate(frames.Compressed());
  // 54 header bytes plus 300 * 248 * 3 = 223200 bytes of pixels.
  ASSERT_EQ(image.size(), 223254u);
  EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 54), InitCdgBitmapHeader());
  EXPECT_EQ(image[0], 'B');
  EXPECT_EQ(image[2] | image[3] << 8 | image[4] << 16, 223254);
  EXPECT_EQ(image[34] | image[35] << 8 | image[36] << 16, 223200);
  // Row 0 of the image is the capture's last row; the spare byte is dropped.
  for (int r : {0, 100, 247}) {
    for (int c : {0, 150, 299}) {
      // Image rows are 900 bytes, capture rows 300 pixels of 4 bytes; row 0 here is compared with
      // row 247 there.
      const uint8_t* got = &image[54 + size_t(r) * 900 + size_t(c) * 3];
      const uint8_t* want = &pixels[(size_t(247 - r) * 300 + c) * 4];
      EXPECT_EQ(std::vector<uint8_t>(got, got + 3), std::vector<uint8_t>(want, want + 3));
    }
  }
}

TEST(CdgFrameBitmap, OnlyAChangedFrameIsReady) {
  auto pixels = Capture(1);
  CdgFrameCompressor frames;
  EXPECT_TRUE(frames.Capture(pixels.data(), pixels.size(), 300, 248));
  EXPECT_FALSE(frames.Capture(pixels.data(), pixels.size(), 300, 248));
  EXPECT_FALSE(frames.FrameReady());
  // One byte of the capture that reaches the image.
  pixels[size_t(299) * 4] ^= 1;
  EXPECT_TRUE(frames.Capture(pixels.data(), pixels.size(), 300, 248));
  const auto before = frames.Compressed();
  EXPECT_FALSE(frames.Capture(pixels.data(), pixels.size() - 4, 300, 248));
  EXPECT_FALSE(frames.Capture(pixels.data(), pixels.size(), 301, 248));
  // Neither the short capture nor the wrong width disturbs the bytes of the last good frame.
  EXPECT_EQ(frames.Compressed(), before);
}

TEST(CdgFrameBitmap, ADifferenceInTheImagesLastByteCounts) {
  auto pixels = Capture(9);
  CdgFrameCompressor frames;
  ASSERT_TRUE(frames.Capture(pixels.data(), pixels.size(), 300, 248));
  // The image ends with the red byte of the capture's top-right pixel.
  pixels[size_t(299) * 4 + 2] ^= 0x80;
  // A comparison that stopped short of the end would take this frame for unchanged.
  EXPECT_TRUE(frames.Capture(pixels.data(), pixels.size(), 300, 248));
  EXPECT_EQ(Inflate(frames.Compressed()).back(), pixels[size_t(299) * 4 + 2]);
}

}  // namespace
}  // namespace tb::remote
