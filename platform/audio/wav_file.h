#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tb::os {
class AtomicFile;
}

namespace tb::audio {

// Writes a PCM WAV file: 16-bit integer or 32-bit float samples, from interleaved floats.
// The file is written under a temporary name beside the target and renamed over it by
// Close, so an earlier file of that name stays whole until the new one is complete.
class WavWriter {
 public:
  WavWriter();
  ~WavWriter();  // an unfinished file is discarded
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  bool Open(const std::string& path, int sampleRate, int channels, bool floatSamples = false);
  bool Write(const float* interleaved, size_t frames);
  bool Close();  // completes the header and puts the file in place
  void Discard();
  bool IsOpen() const { return file_ != nullptr; }
  uint64_t FramesWritten() const { return frames_; }

 private:
  std::unique_ptr<os::AtomicFile> temp_;
  std::FILE* file_ = nullptr;  // buffered writes into temp_
  int rate_ = 0, channels_ = 0;
  bool float_ = false;
  uint64_t frames_ = 0;
  bool failed_ = false;
  std::vector<int16_t> scratch_;
};

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved, -1..1
  size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

// Reads a PCM WAV file of 8, 16, 24 or 32-bit integers or 32-bit floats; false when the file
// is missing or not such a WAV.
bool ReadWavFile(const std::string& path, WavData* out);

}  // namespace tb::audio
