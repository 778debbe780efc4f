/*
 * Reads the length through a decoder that lives only for the call.
 */
#include "audio/audio_file_length.h"

#include <algorithm>

#include "platform/audioctl/media_decoder.h"

namespace tb {

int32_t GetAudioFileLength(const std::string& path) {
  audioctl::MediaDecoder decoder;
  if (!decoder.Open(path, 44100)) return 0;
  // A negative length becomes 0, and 3000000000 becomes 2147483647.
  return int32_t(std::clamp<int64_t>(decoder.LengthMs(), 0, INT32_MAX));
}

}  // namespace tb
