#include "platform/audioctl/sound_source.h"

#include <algorithm>

#include "platform/audioctl/media_decoder.h"

namespace tb::audioctl {

size_t DecodedSound::Read(std::vector<float>* out, size_t maxFrames) {
  const size_t total = FrameCount();
  const size_t n = std::min(maxFrames, total - std::min(next_, total));
  const std::vector<float>& f = *frames_;
  if (backwards_) {
    for (size_t i = 0; i < n; ++i) {
      const size_t at = total - 1 - (next_ + i);
      out->push_back(f[2 * at]);
      out->push_back(f[2 * at + 1]);
    }
  } else {
    out->insert(out->end(), f.begin() + std::ptrdiff_t(2 * next_), f.begin() + std::ptrdiff_t(2 * (next_ + n)));
  }
  next_ += n;
  return n;
}

bool DecodedSound::Seek(int64_t ms) {
  next_ = std::min(FrameCount(), size_t(std::max<int64_t>(0, ms)) * size_t(rate_) / 1000);
  return true;
}

SharedSound DecodeWholeFile(const std::string& path, int rate, size_t maxBytes, std::string* error) {
  MediaDecoder dec;
  if (!dec.Open(path, rate)) {
    *error = "The file could not be read";
    return nullptr;
  }
  const size_t maxSamples = maxBytes / sizeof(float);
  auto frames = std::make_shared<std::vector<float>>();
  // The length the file tells is checked first; a file that tells too little stops at the bound.
  if (size_t(dec.LengthMs()) * size_t(rate) / 1000 * 2 > maxSamples) {
    *error = "The song is too long to play backwards";
    return nullptr;
  }
  frames->reserve(size_t(dec.LengthMs()) * size_t(rate) / 1000 * 2 + 8192);
  while (dec.Read(frames.get(), 8192) > 0) {
    if (frames->size() > maxSamples) {
      *error = "The song is too long to play backwards";
      return nullptr;
    }
  }
  return frames;
}

}  // namespace tb::audioctl
