/*
 * Turns a captured picture into a complete BMP in memory and compresses it when it differs from
 * the one before. The capture's size is checked first, then header and pixels are built, and the
 * whole image is compared with the last one kept. The outcome of the latest capture shows in the
 * ready flag, while the compressed bytes can outlive it.
 */
#include "remote/cdg_frame_bitmap.h"

#include "core/text_encodings.h"

namespace tb::remote {
namespace {

// Writes the low byte first, as BMP wants: 300 in four bytes becomes 2C 01 00 00.
void PutLe(std::vector<uint8_t>& bytes, size_t offset, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> InitCdgBitmapHeader() {
  std::vector<uint8_t> header(kCdgBitmapHeaderBytes, 0);
  header[0] = 'B';
  header[1] = 'M';
  PutLe(header, 2, kCdgFrameBytes, 4);
  PutLe(header, 10, kCdgBitmapHeaderBytes, 4);
  PutLe(header, 14, 40, 4);
  PutLe(header, 18, kCdgFrameWidth, 4);
  // A positive height means rows stored from the bottom up, which is why BuildCdgBitmap starts
  // with the capture's last row.
  PutLe(header, 22, kCdgFrameHeight, 4);
  PutLe(header, 26, 1, 2);
  PutLe(header, 28, 24, 2);
  PutLe(header, 34, kCdgFrameBytes - kCdgBitmapHeaderBytes, 4);
  return header;
}

bool BuildCdgBitmap(const uint8_t* pixels, size_t size, int width, int height,
                    std::vector<uint8_t>& image) {
  if (!pixels || width != kCdgFrameWidth || height != kCdgFrameHeight ||
      size != size_t{kCdgFrameWidth} * kCdgFrameHeight * 4) {
    return false;
  }
  image = InitCdgBitmapHeader();
  image.resize(kCdgFrameBytes);
  // A row is 300 * 3 = 900 bytes, already a multiple of four, so the rows need no padding.
  uint8_t* out = image.data() + kCdgBitmapHeaderBytes;
  for (int r = 0; r < kCdgFrameHeight; ++r) {
    const uint8_t* row = pixels + size_t(kCdgFrameHeight - 1 - r) * kCdgFrameWidth * 4;
    for (int c = 0; c < kCdgFrameWidth; ++c) {
      *out++ = row[4 * c];
      *out++ = row[4 * c + 1];
      *out++ = row[4 * c + 2];
    }
  }
  return true;
}

bool CdgFrameCompressor::Capture(const uint8_t* pixels, size_t size, int width, int height) {
  // Cleared first, so a refused or unchanged capture is not ready, though the earlier compressed
  // bytes remain.
  ready_ = false;
  std::vector<uint8_t> image;
  if (!BuildCdgBitmap(pixels, size, width, height, image)) return false;
  if (image == previous_) return false;
  previous_ = image;
  std::vector<uint8_t> packed;
  int32_t packedLength = 0;
  if (ZlibCompressBytes(packed, packedLength, image, static_cast<int32_t>(image.size())) != 0 ||
      packedLength <= 0) {
    compressed_.clear();
    return false;
  }
  packed.resize(packedLength);
  compressed_ = std::move(packed);
  ready_ = true;
  return true;
}

}  // namespace tb::remote
