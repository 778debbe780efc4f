#pragma once
#include <cstddef>
#include <cstdint>

namespace tb::audioctl {

// The header of one MPEG audio frame (layers I to III, MPEG 1, 2 and 2.5).
struct MpegAudioFrame {
  size_t bytes = 0;     // the whole frame, header and padding included; 0: no frame header
  uint32_t stream = 0;  // version, layer and sample rate bits: equal in every frame of a stream
};
MpegAudioFrame ReadMpegAudioFrame(const uint8_t header[4]);

}  // namespace tb::audioctl
