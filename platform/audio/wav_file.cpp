/*
 * Writes float samples to WAV files and reads such files back as floats. Open writes a header for
 * zero frames, Write appends samples and counts frames, and Close rewrites the header with that
 * count before it commits the temporary file. A failed write is remembered until Close, which then
 * commits nothing. ReadWavFile works apart from the writer: it loads the whole file and walks its
 * chunks up to the samples.
 */
#include "platform/audio/wav_file.h"

#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/os/files.h"

namespace tb::audio {
namespace {

void Put16(std::FILE* f, uint16_t v) {
  uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, uint32_t v) {
  uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
uint32_t Get32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

// Takes 44 bytes whatever the arguments, so Close can write it again over the one from Open
// without touching the samples.
void WriteHeader(std::FILE* f, int rate, int channels, bool isFloat, uint64_t frames) {
  const int bytes = isFloat ? 4 : 2;
  const uint64_t data = frames * channels * bytes;
  const uint32_t dataSize = data > 0xFFFFFFF0u ? 0xFFFFFFF0u : uint32_t(data);
  std::fwrite("RIFF", 1, 4, f);
  Put32(f, 36 + dataSize);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, isFloat ? 3 : 1);
  Put16(f, uint16_t(channels));
  Put32(f, uint32_t(rate));
  Put32(f, uint32_t(rate * channels * bytes));
  Put16(f, uint16_t(channels * bytes));
  Put16(f, uint16_t(bytes * 8));
  std::fwrite("data", 1, 4, f);
  Put32(f, dataSize);
}

}  // namespace

WavWriter::WavWriter() = default;
WavWriter::~WavWriter() { Discard(); }

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, bool floatSamples) {
  Discard();
  if (sampleRate <= 0 || channels <= 0) return false;
  temp_ = std::make_unique<os::AtomicFile>(path);
  // The stream gets a duplicate descriptor, so that fclose closes that one and leaves the one
  // temp_ holds open.
  const int fd = temp_->ok() ? ::dup(temp_->fd()) : -1;
  file_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!file_) {
    if (fd >= 0) ::close(fd);
    temp_.reset();
    return false;
  }
  rate_ = sampleRate;
  channels_ = channels;
  float_ = floatSamples;
  frames_ = 0;
  failed_ = false;
  WriteHeader(file_, rate_, channels_, float_, 0);
  return !std::ferror(file_);
}

bool WavWriter::Write(const float* interleaved, size_t frames) {
  if (!file_) return false;
  const size_t n = frames * channels_;
  if (float_) {
    if (std::fwrite(interleaved, sizeof(float), n, file_) != n) failed_ = true;
  } else {
    scratch_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      // 1.5 is clamped to 1.0 and stored as 32767, -1.0 as -32767; unclamped, it would not fit 16
      // bits.
      float s = std::clamp(interleaved[i], -1.0f, 1.0f);
      scratch_[i] = int16_t(std::lrint(s * 32767.0f));
    }
    if (std::fwrite(scratch_.data(), 2, n, file_) != n) failed_ = true;
  }
  frames_ += frames;
  return !failed_;
}

bool WavWriter::Close() {
  if (!file_) return false;
  std::fseek(file_, 0, SEEK_SET);
  WriteHeader(file_, rate_, channels_, float_, frames_);
  bool ok = !failed_ && !std::ferror(file_);
  // fclose flushes what is still buffered and can fail at it, so it comes before Commit. It stands
  // first in the expression to close the stream even after an earlier error.
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  ok = ok && temp_->Commit();
  temp_.reset();
  return ok;
}

void WavWriter::Discard() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  temp_.reset();
}

bool ReadWavFile(const std::string& path, WavData* out) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + got);
  std::fclose(f);
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(&bytes[8], "WAVE", 4))
    return false;
  int format = 0, channels = 0, rate = 0, bits = 0;
  uint64_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint32_t size = Get32(&bytes[pos + 4]);
    const uint8_t* body = bytes.data() + pos + 8;  // the end itself for a last header without a body
    const size_t bodySize = size_t(std::min<uint64_t>(size, bytes.size() - pos - 8));
    if (!std::memcmp(&bytes[pos], "fmt ", 4) && bodySize >= 16) {
      format = Get16(body);
      channels = Get16(body + 2);
      rate = int(Get32(body + 4));
      bits = Get16(body + 14);
      // The extensible format keeps the actual sample format in the first two bytes of its
      // sub-format field, at offset 24.
      if (format == 0xFFFE && bodySize >= 26) format = Get16(body + 24);
    } else if (!std::memcmp(&bytes[pos], "data", 4)) {
      // Without an earlier "fmt " chunk these are still zero, and the samples could not be
      // interpreted.
      if (channels <= 0 || rate <= 0) return false;
      const int width = bits / 8;
      if (!((format == 1 && width >= 1 && width <= 4) || (format == 3 && width == 4))) return false;
      // Ten bytes of 16-bit stereo give 10 / 4 = 2 frames, so 4 samples; the last two bytes are
      // dropped.
      const size_t count = bodySize / (size_t(width) * channels) * channels;  // whole frames
      out->sampleRate = rate;
      out->channels = channels;
      out->samples.resize(count);
      for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = body + i * width;
        float v = 0;
        if (format == 3) {
          std::memcpy(&v, p, 4);
        } else if (width == 1) {
          // 8-bit samples are unsigned around 128: 0 gives -1.0 and 128 gives 0.
          v = (p[0] - 128) / 128.0f;
        } else if (width == 2) {
          v = int16_t(Get16(p)) / 32768.0f;
        } else if (width == 3) {
          // The three bytes go to the top of the word so that shifting back extends the sign: FF
          // FF FF becomes -1.
          int32_t s = (p[0] << 8 | p[1] << 16 | p[2] << 24) >> 8;
          v = s / 8388608.0f;
        } else {
          v = float(int32_t(Get32(p)) / 2147483648.0);
        }
        out->samples[i] = v;
      }
      return true;
    }
    // In 64 bits: a size near 2^32 must not wrap the step to nothing. A chunk reaching past
    // the end ends the walk at the loop's test.
    pos += 8 + uint64_t(size) + (size & 1);
  }
  return false;
}

}  // namespace tb::audio
