#pragma once
#include <cstdint>
#include <string>

namespace tb {

// The playing time of a media file in milliseconds as the audio control's decoder reads it;
// 0 when the file cannot be opened or tells no length.
int32_t GetAudioFileLength(const std::string& path);

}  // namespace tb
