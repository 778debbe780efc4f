// The sound of a video clip written as a WAV file, as the extraction writes it: it ends, and
// a file it reports is a whole RIFF WAVE whose sizes agree with its length. The picture size
// probe of the same clip ends with a size or none.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern "C" {
#include <libavutil/cpu.h>
}

#include "fuzz/fuzz_support.h"
#include "platform/audioctl/media_decoder.h"
#include "platform/audioctl/video_object.h"

// One decoding thread: a decoder's threads, made and ended with every clip, would cost most of
// a run, and they are FFmpeg's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  av_cpu_force_count(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.video");
  tb::fuzz::WriteFile(path, data, size);
  int width = 0, height = 0;
  if (tb::audioctl::MediaDecoder().VideoFrameSize(path, &width, &height)) TB_FUZZ_CHECK(width > 0 && height > 0);
  tb::audioctl::VideoObject video(tb::fuzz::ScratchFolder());
  video.Load(path);
  video.StartSoundWriting();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (video.WrittenPath().empty() && video.Failure().empty()) {
    TB_FUZZ_CHECK(std::chrono::steady_clock::now() < deadline);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  const std::string written = video.WrittenPath();
  if (written.empty()) return 0;
  std::ifstream in(written, std::ios::binary);
  const std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TB_FUZZ_CHECK(wav.size() >= 44 && wav.compare(0, 4, "RIFF") == 0 && wav.compare(8, 8, "WAVEfmt ") == 0);
  uint32_t riff = 0, dataBytes = 0;
  std::memcpy(&riff, wav.data() + 4, 4);
  std::memcpy(&dataBytes, wav.data() + 40, 4);
  TB_FUZZ_CHECK(riff == wav.size() - 8 && dataBytes == wav.size() - 44);
  std::filesystem::remove(written);
  return 0;
}
