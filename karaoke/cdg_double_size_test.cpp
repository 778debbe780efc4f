/*
 * Checks the doubling on small synthetic frames: block copying, corner blending, scanline levels,
 * the gradient and the colour conversion. Frame positions are source pixels while Out takes
 * doubled ones, so source (50, 50) is read back from (100, 100). The hue phase outlives each test,
 * so the gradient test measures from wherever it stands.
 */
#include "karaoke/cdg_double_size.h"

#include <gtest/gtest.h>

#include <cmath>

#include "karaoke/cdg_player.h"

namespace tb::karaoke {
namespace {

constexpr int kW = kCdgWidth, kH = kCdgFrameHeight;
using Bgr = std::array<uint8_t, 3>;

struct Frame {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kCdgFrameBytes);
  explicit Frame(Bgr fill) {
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) Set(x, y, fill);
  }
  // Writes three of the four bytes, so the last one keeps its initial 0.
  void Set(int x, int y, Bgr c) { std::copy(c.begin(), c.end(), bytes.begin() + (y * kW + x) * 4); }
};

Bgr Out(const std::vector<uint8_t>& out, int x, int y) {
  const uint8_t* p = out.data() + (size_t(y) * 2 * kW + size_t(x)) * 4;
  return {p[0], p[1], p[2]};
}

TEST(CdgDoubleSize, FlatFieldsAndSinglePixelsStayBlocks) {
  const Bgr white{255, 255, 255}, black{0, 0, 0};
  Frame f(white);
  f.Set(100, 100, black);
  std::vector<uint8_t> out;
  UpscaleCdgFrame(f.bytes, out, {}, false, false);
  ASSERT_EQ(out.size(), size_t{600 * 496 * 4});
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      EXPECT_EQ(Out(out, 200 + dx, 200 + dy), black);
      // The lone pixel's neighbours are all white and so all alike, which rules out blending there
      // as well as in the flat field.
      EXPECT_EQ(Out(out, 10 + dx, 10 + dy), white);
      EXPECT_EQ(Out(out, 202 + dx, 200 + dy), white);
    }
}

TEST(CdgDoubleSize, ADiagonalEdgeBlendsItsInnerCorner) {
  // Above and left of (50, 50) red, right and below blue, the pixel itself green.
  const Bgr red{0, 0, 200}, blue{200, 0, 0}, green{0, 200, 0};
  Frame f(blue);
  f.Set(50, 49, red);
  f.Set(49, 50, red);
  f.Set(50, 50, green);
  std::vector<uint8_t> out;
  UpscaleCdgFrame(f.bytes, out, {}, false, false);
  // Green is (0 + 0 + 2 * 200) / 4 = 100 and red is (200 + 200 + 0) / 4 = 100.
  EXPECT_EQ(Out(out, 100, 100), (Bgr{0, 100, 100})) << "(U + L + 2C) / 4";
  EXPECT_EQ(Out(out, 101, 100), green) << "a corner between unlike neighbours is C";
}

TEST(CdgDoubleSize, ScanlinesDimRowsByTheirPlaceInFour) {
  const Frame f(Bgr{200, 200, 200});
  std::vector<uint8_t> out;
  UpscaleCdgFrame(f.bytes, out, {}, false, true);
  EXPECT_EQ(Out(out, 0, 2 * 1)[0], 200);
  EXPECT_EQ(Out(out, 0, 2 * 3)[0], 196);
  for (int y : {0, 2}) {
    const int v = Out(out, 0, 2 * y)[0];
    // These rows have random levels, so only a range can be checked: 180 to 186 for row 0 and 186
    // to 192 for row 2.
    EXPECT_GE(v, 200 * (90 + 3 * y / 2) / 100) << y;
    EXPECT_LE(v, 200 * (93 + 3 * y / 2) / 100) << y;
  }
}

TEST(CdgDoubleSize, TheAnimatedBackgroundIsAGradientThatTurnsOncePerHundredCalls) {
  const Frame f(Bgr{0, 0, 0});
  std::vector<uint8_t> out;
  const float start = CdgHue();
  UpscaleCdgFrame(f.bytes, out, {0, 0, 0}, true, false);
  int32_t r, g, b;
  // The phase is advanced before the colours are computed, so its value after the call is the one
  // the top row used.
  HsvToRgb(CdgHue() * 360, 1, 0.4f, r, g, b);
  EXPECT_EQ(Out(out, 0, 0), (Bgr{uint8_t(b), uint8_t(g), uint8_t(r)})) << "the black band on top takes the top colour";
  const Bgr bottom = Out(out, 0, 2 * kH - 1);
  EXPECT_LE(std::max({bottom[0], bottom[1], bottom[2]}), 21);
  // With the call above this makes 100 steps of 0.01. The sum drifts a little in float and may end
  // just either side of the wrap, hence the distance round the circle.
  for (int i = 0; i < 99; ++i) UpscaleCdgFrame(f.bytes, out, {0, 0, 0}, true, false);
  const float moved = std::fabs(CdgHue() - start);
  EXPECT_LT(std::min(moved, 1 - moved), 0.001f) << "back near its phase, round the circle";
}

TEST(CdgDoubleSize, HsvSectors) {
  struct Case {
    float hue, s, v;
    int32_t r, g, b;
  };
  // Hue 30 is halfway through sector 0, so green is 127.5, which rounds to the even 128.
  for (const Case c : {Case{0, 1, 1, 255, 0, 0}, Case{120, 1, 1, 0, 255, 0}, Case{240, 1, 1, 0, 0, 255},
                       Case{360, 1, 1, 255, 0, 255}, Case{30, 1, 1, 255, 128, 0}, Case{0, 0, 0.5f, 128, 128, 128}}) {
    int32_t r, g, b;
    HsvToRgb(c.hue, c.s, c.v, r, g, b);
    using Rgb = std::array<int32_t, 3>;
    EXPECT_EQ((Rgb{r, g, b}), (Rgb{c.r, c.g, c.b})) << c.hue;
  }
}

}  // namespace
}  // namespace tb::karaoke
