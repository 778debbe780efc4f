#pragma once
#include <cstdint>
#include <vector>

namespace tffplayer {

// A decoded picture at the render size: rows top to bottom, bytes blue, green, red, each row
// raised to a multiple of 4 bytes.
struct FrameBuffer {
  FrameBuffer(int w, int h) : width(w), height(h), stride((w * 3 + 3) & ~3), pixels(size_t(stride) * size_t(h)) {}
  int width;
  int height;
  int stride;
  std::vector<uint8_t> pixels;
  const uint8_t* Row(int y) const { return pixels.data() + size_t(y) * size_t(stride); }
};

}  // namespace tffplayer
