#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tb::audioctl {

// Where a player's worker takes its sound from: interleaved stereo floats at the engine rate.
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  // Appends up to about maxFrames frames to out; 0 at the end.
  virtual size_t Read(std::vector<float>* out, size_t maxFrames) = 0;
  virtual bool Seek(int64_t ms) = 0;
  // Decodes at `rate` from now on where it can, so that its sound, played at the engine rate,
  // is that much higher and faster (what it held is dropped: called before a seek or the
  // first read); the rate it decodes at.
  virtual int DecodeAt(int rate) = 0;
};

using SharedSound = std::shared_ptr<const std::vector<float>>;

// A sound held in memory (a decoded copy, or an audio editor's sound), read forwards or
// backwards; its time runs from 0 either way.
class DecodedSound : public SoundSource {
 public:
  DecodedSound(SharedSound frames, int rate, bool backwards)
      : frames_(std::move(frames)), rate_(rate), backwards_(backwards) {}
  size_t Read(std::vector<float>* out, size_t maxFrames) override;
  bool Seek(int64_t ms) override;
  int DecodeAt(int) override { return rate_; }
  int64_t LengthMs() const { return int64_t(FrameCount()) * 1000 / rate_; }

 private:
  size_t FrameCount() const { return frames_->size() / 2; }
  SharedSound frames_;
  int rate_;
  bool backwards_;
  size_t next_ = 0;  // frames read in the playing direction
};

// The whole sound of a file decoded into memory. Refused (null, with the reason in error)
// when it would take more than maxBytes.
SharedSound DecodeWholeFile(const std::string& path, int rate, size_t maxBytes, std::string* error);

}  // namespace tb::audioctl
