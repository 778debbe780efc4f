/*
 * Checks the quality table directly, and then by encoding a second of sound and reading the bit
 * rate and channel mode back from the first MP3 frame header.
 */
#include "audio/mp3_export_quality.h"

#include <gtest/gtest.h>
#include <lame/lame.h>

#include <cmath>
#include <vector>

namespace tb {
namespace {

// The bit rate (kbit/s) and channel mode of the first MPEG-1 layer III frame header.
struct FrameHeader {
  int kbps = -1;
  int mode = -1;  // 3: mono
};
// Returns the -1 defaults when no header is found, so an empty encoding fails the mode checks for
// mono.
FrameHeader FirstFrame(const std::vector<unsigned char>& mp3) {
  static constexpr int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static constexpr int kBitratesV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
  for (size_t i = 0; i + 4 <= mp3.size(); ++i) {
    // A frame starts with eleven set bits: a whole 0xFF byte and the top three bits of the next.
    if (mp3[i] != 0xFF || (mp3[i + 1] & 0xE0) != 0xE0) continue;
    // Both version bits set means MPEG-1. The lower sample rates use the other versions, which
    // have their own bit rate table.
    const bool mpeg1 = (mp3[i + 1] & 0x18) == 0x18;
    const int index = mp3[i + 2] >> 4;
    // The bit rate index is the upper half of the third byte, and the channel mode the top two
    // bits of the fourth.
    return {mpeg1 ? kBitrates[index] : kBitratesV2[index], mp3[i + 3] >> 6};
  }
  return {};
}

FrameHeader Encode(int quality, int rate) {
  lame_t lame = lame_init();
  lame_set_in_samplerate(lame, rate);
  lame_set_num_channels(lame, 2);
  ConfigureLameForQuality(lame, quality);
  EXPECT_EQ(lame_init_params(lame), 0);
  std::vector<short> left(rate), right(rate);
  // One second of the same tone on both channels.
  for (int i = 0; i < rate; ++i) left[size_t(i)] = right[size_t(i)] = short(8000 * std::sin(i * 0.05));
  std::vector<unsigned char> out(size_t(rate) * 2 + 7200);
  int n = lame_encode_buffer(lame, left.data(), right.data(), rate, out.data(), int(out.size()));
  // LAME holds back samples until a frame is full, so the flush adds the remaining frames behind
  // those already written.
  n += lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
  lame_close(lame);
  out.resize(size_t(std::max(n, 0)));
  return FirstFrame(out);
}

TEST(Mp3ExportQuality, EveryQualityHasItsRow) {
  struct Case {
    int quality;
    bool mono;
    int kbps;
  };
  // 0 and 10 lie just outside the range and must give the row of quality 6.
  for (const Case& c : {Case{1, true, 16}, Case{2, true, 32}, Case{3, false, 48}, Case{4, true, 64},
                        Case{5, false, 96}, Case{6, false, 128}, Case{7, false, 192}, Case{8, false, 256},
                        Case{9, false, 320}, Case{0, false, 128}, Case{10, false, 128}}) {
    EXPECT_EQ(Mp3QualitySetting(c.quality).mono, c.mono) << c.quality;
    EXPECT_EQ(Mp3QualitySetting(c.quality).kbps, c.kbps) << c.quality;
  }
}

TEST(Mp3ExportQuality, TheEncoderMakesThatRow) {
  const FrameHeader best = Encode(9, 44100);
  EXPECT_EQ(best.kbps, 320);
  EXPECT_NE(best.mode, 3);
  const FrameHeader compact = Encode(4, 44100);
  EXPECT_EQ(compact.kbps, 64);
  EXPECT_EQ(compact.mode, 3);
  // The smallest row: LAME takes 16 kbit/s at a lower rate of its own choosing.
  const FrameHeader smallest = Encode(1, 44100);
  EXPECT_EQ(smallest.mode, 3);
  // The header may show less than 16, since the rate LAME picks decides which bit rates exist.
  EXPECT_LE(smallest.kbps, 16);
}

}  // namespace
}  // namespace tb
