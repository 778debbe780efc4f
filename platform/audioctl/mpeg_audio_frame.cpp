#include "platform/audioctl/mpeg_audio_frame.h"

namespace tb::audioctl {
namespace {

// Kilobits per second by bitrate index 1 to 14.
constexpr uint16_t kBitrates[5][14] = {
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1 layer I
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1 layer II
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1 layer III
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2 and 2.5 layer I
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG 2 and 2.5 layers II, III
};
constexpr uint32_t kSampleRates[3] = {44100, 48000, 32000};

}  // namespace

MpegAudioFrame ReadMpegAudioFrame(const uint8_t h[4]) {
  const int version = (h[1] >> 3) & 3;  // 0 MPEG 2.5, 2 MPEG 2, 3 MPEG 1
  const int layer = 4 - ((h[1] >> 1) & 3);  // 1 to 3; 4 is reserved
  const int bitrate = h[2] >> 4, rate = (h[2] >> 2) & 3, padding = (h[2] >> 1) & 1;
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || layer == 4 || bitrate == 0 || bitrate == 15 ||
      rate == 3) {
    return {};
  }
  const bool mpeg1 = version == 3;
  const uint32_t kbps = kBitrates[mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4)][bitrate - 1];
  const uint32_t sampleRate = kSampleRates[rate] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  size_t bytes = 0;
  if (layer == 1) bytes = (12000 * kbps / sampleRate + size_t(padding)) * 4;
  else if (layer == 3 && !mpeg1) bytes = 72000 * kbps / sampleRate + size_t(padding);
  else bytes = 144000 * kbps / sampleRate + size_t(padding);
  return {bytes, uint32_t(h[1] & 0xFE) << 8 | (h[2] & 0x0C)};
}

}  // namespace tb::audioctl
