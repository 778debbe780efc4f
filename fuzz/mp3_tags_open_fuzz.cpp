// A song file opened for its tags, the way the import reads MP3s: the frame headers and the
// ID3v2 tag size read, the container opened, a tag asked for; what playback could not open is
// refused the same way.
#include "fuzz/fuzz_support.h"
#include "platform/audioctl/id3v2_header.h"
#include "platform/audioctl/media_decoder.h"
#include "platform/audioctl/mpeg_audio_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 10) {
    TB_FUZZ_CHECK(tb::audioctl::ReadMpegAudioFrame(data).bytes <= 2884 * 4);
    TB_FUZZ_CHECK(tb::audioctl::Id3v2TagBytes(data) <= 20 + (size_t(1) << 28));
  }
  static const std::string path = tb::fuzz::ScratchPath("input.mp3");
  tb::fuzz::WriteFile(path, data, size);
  tb::audioctl::MediaDecoder decoder;
  if (decoder.OpenTags(path)) {
    (void)decoder.Tag("title");
    std::vector<float> samples;
    TB_FUZZ_CHECK(decoder.Read(&samples, 64) == 0);
  }
  return 0;
}
