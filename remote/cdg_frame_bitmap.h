#pragma once
// The CD+G picture as remote clients get it: a 24-bit BMP of 300 x 248 pixels, zlib
// compressed, sent only when it changed.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tb::remote {

inline constexpr int kCdgFrameWidth = 300;
inline constexpr int kCdgFrameHeight = 248;
inline constexpr size_t kCdgBitmapHeaderBytes = 54;
inline constexpr size_t kCdgFrameBytes =
    kCdgBitmapHeaderBytes + size_t{kCdgFrameWidth} * kCdgFrameHeight * 3;

// The 54-byte header of the frame image.
std::vector<uint8_t> InitCdgBitmapHeader();

// The frame image of captured pixels (blue, green, red and a spare byte per pixel, rows top
// down); false unless they are 300 x 248 at 4 bytes.
bool BuildCdgBitmap(const uint8_t* pixels, size_t size, int width, int height,
                    std::vector<uint8_t>& image);

class CdgFrameCompressor {
 public:
  // One tick's capture: true when the frame changed and its compressed bytes are ready.
  bool Capture(const uint8_t* pixels, size_t size, int width, int height);
  bool FrameReady() const { return ready_; }
  const std::vector<uint8_t>& Compressed() const { return compressed_; }

 private:
  std::vector<uint8_t> previous_ = std::vector<uint8_t>(2, 0);
  std::vector<uint8_t> compressed_;
  bool ready_ = false;
};

}  // namespace tb::remote
