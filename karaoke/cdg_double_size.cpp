/*
 * Doubles a frame in one pass: each source pixel is recoloured first, by gradient and then by
 * scanline dimming, and is then written as four corners that compare its four direct neighbours in
 * the unmodified source. The hue phase is shared by the whole process and moves one step per
 * animated call, so the gradient's speed follows the call rate. That phase and the random
 * generator are unlocked statics, so calls must not overlap between threads.
 */
#include "karaoke/cdg_double_size.h"

#include <chrono>
#include <cmath>
#include <random>

#include "core/fuzz_coverage.h"
#include "karaoke/cdg_player.h"

namespace tb::karaoke {
namespace {

constexpr int kW = kCdgWidth;
constexpr int kH = kCdgFrameHeight;
// Limit on a squared distance: a difference of 22 in one channel (484) still counts as alike, 23
// (529) does not.
constexpr int kNear = 500;

float& Hue() {
  static float hue = 0;
  return hue;
}

int32_t Round255(float v) { return static_cast<int32_t>(std::nearbyint(v * 255)); }

TB_NO_FUZZ_COVERAGE int Distance(const uint8_t* a, const uint8_t* b) {
  int sum = 0;
  for (int i = 0; i < 3; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return sum;
}

// One corner of a doubled pixel: its colour c, or with blend softened towards its two like
// neighbours a and b.
TB_NO_FUZZ_COVERAGE void PutCorner(uint8_t* o, bool blend, const uint8_t* a, const uint8_t* b, const int* c,
                                   uint8_t alpha) {
  // a and b are raw source bytes while c is already recoloured. The sum is taken in int, so it
  // cannot wrap before the division.
  for (size_t i = 0; i < 3; ++i) o[i] = uint8_t(blend ? (a[i] + b[i] + 2 * c[i]) / 4 : c[i]);
  o[3] = alpha;
}

}  // namespace

float CdgHue() { return Hue(); }

void HsvToRgb(float hue, float s, float v, int32_t& red, int32_t& green, int32_t& blue) {
  if (s == 0) {
    red = green = blue = Round255(v);
    return;
  }
  const int sector = static_cast<int>(std::floor(hue / 60));
  const float f = hue / 60 - float(sector);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // These starting values are the answer for sector 5, which has no case below.
  float r = v, g = p, b = q;
  switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: break;
  }
  red = Round255(r);
  green = Round255(g);
  blue = Round255(b);
}

TB_NO_FUZZ_COVERAGE void UpscaleCdgFrame(const std::vector<uint8_t>& frame, std::vector<uint8_t>& out, std::array<uint8_t, 3> backgroundRgb,
                     bool animate, bool scanlines) {
  // Twice the width times twice the height. The loops run over kW x kH whatever the size of frame,
  // so the caller must pass a full one.
  out.resize(frame.size() * 4);
  // Gradient colours, blue, green, red like the frame's bytes.
  std::array<int32_t, 3> top{}, bottom{};
  if (animate) {
    float& hue = Hue();
    hue += 0.01f;
    if (hue > 1) hue -= 1;
    const float h1 = hue * 360;
    float h2 = h1 + 60;
    if (h2 > 360) h2 -= 360;
    // Index 2 takes red, to match the frame's byte order. Value 0.4 peaks at 102, and 0.08 below
    // at 20.
    HsvToRgb(h1, 1, 0.4f, top[2], top[1], top[0]);
    HsvToRgb(h2, 1, 0.08f, bottom[2], bottom[1], bottom[0]);
  }
  static std::mt19937 random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_real_distribution<float> unit(0, 1);
  // Percent per source row modulo four. The two random levels, 90 to 93 and 93 to 96, are drawn
  // anew on each call, which makes the flicker.
  const std::array<int, 4> level{static_cast<int>(std::nearbyint(unit(random) * 3 + 90)), 100,
                                 static_cast<int>(std::nearbyint(unit(random) * 3 + 93)), 98};
  // The loops below call nothing inline (core/fuzz_coverage.h says why).
  const uint8_t* src = frame.data();
  const int background[3] = {backgroundRgb[2], backgroundRgb[1], backgroundRgb[0]};
  const int from[3] = {top[0], top[1], top[2]};
  const int span[3] = {bottom[0] - top[0], bottom[1] - top[1], bottom[2] - top[2]};
  for (int y = 0; y < kH; ++y) {
    const float t = float(y) / float(kH - 1);
    const int percent = level[size_t(y % 4)];
    uint8_t* row0 = out.data() + size_t(2 * y) * (2 * kW) * 4;
    uint8_t* row1 = row0 + size_t(2 * kW) * 4;
    // At the frame's edges the missing neighbour is replaced by the pixel itself.
    const uint8_t* above = src + size_t(y > 0 ? y - 1 : 0) * kW * 4;
    const uint8_t* here = src + size_t(y) * kW * 4;
    const uint8_t* below = src + size_t(y + 1 < kH ? y + 1 : kH - 1) * kW * 4;
    for (int x = 0; x < kW; ++x) {
      const uint8_t* u = above + size_t(x) * 4;
      const uint8_t* d = below + size_t(x) * 4;
      const uint8_t* l = here + size_t(x > 0 ? x - 1 : 0) * 4;
      const uint8_t* r = here + size_t(x + 1 < kW ? x + 1 : kW - 1) * 4;
      const uint8_t* self = here + size_t(x) * 4;
      int c[3] = {self[0], self[1], self[2]};
      if (animate && c[0] == background[0] && c[1] == background[1] && c[2] == background[2]) {
        for (size_t i = 0; i < 3; ++i) c[i] = int(nearbyintf(t * float(span[i]))) + from[i];
      }
      if (scanlines && percent < 100) {
        for (size_t i = 0; i < 3; ++i) c[i] = c[i] * percent / 100;
      }
      // A corner blends only when its two neighbours are alike and neither resembles the next one
      // round. In a flat area all four are alike, so nothing blends.
      const bool ul = Distance(u, l) < kNear, ur = Distance(u, r) < kNear;
      const bool ld = Distance(l, d) < kNear, rd = Distance(r, d) < kNear;
      PutCorner(row0 + size_t(2 * x) * 4, ul && !ur && !ld, u, l, c, self[3]);
      PutCorner(row0 + size_t(2 * x + 1) * 4, ur && !ul && !rd, u, r, c, self[3]);
      PutCorner(row1 + size_t(2 * x) * 4, ld && !ul && !rd, l, d, c, self[3]);
      PutCorner(row1 + size_t(2 * x + 1) * 4, rd && !ld && !ur, r, d, c, self[3]);
    }
  }
}

}  // namespace tb::karaoke
