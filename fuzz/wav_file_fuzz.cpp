// A WAV file as the audio engine reads it.
#include "fuzz/fuzz_support.h"
#include "platform/audio/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = tb::fuzz::ScratchPath("input.wav");
  tb::fuzz::WriteFile(path, data, size);
  tb::audio::WavData wav;
  if (tb::audio::ReadWavFile(path, &wav)) {
    TB_FUZZ_CHECK(wav.channels > 0 && wav.sampleRate > 0);
    TB_FUZZ_CHECK(wav.samples.size() <= size);
  }
  return 0;
}
