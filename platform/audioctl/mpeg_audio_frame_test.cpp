#include "platform/audioctl/mpeg_audio_frame.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audioctl/audio_test_support.h"
#include "platform/audioctl/media_decoder.h"
#include "testing/temp_folder.h"

namespace tb::audioctl {
namespace {

TEST(MpegAudioFrame, LengthsOfEachVersionAndLayerAndWhatIsNoHeader) {
  struct Case {
    uint8_t header[4];
    size_t bytes;
  } cases[] = {
      {{0xFF, 0xFB, 0x90, 0x00}, 417},  // MPEG 1 layer III, 128 kbit/s, 44100 Hz
      {{0xFF, 0xFB, 0x92, 0x00}, 418},  // the same, padded
      {{0xFF, 0xF3, 0x84, 0x00}, 192},  // MPEG 2 layer III, 64 kbit/s, 24000 Hz
      {{0xFF, 0xE3, 0x18, 0x00}, 72},   // MPEG 2.5 layer III, 8 kbit/s, 8000 Hz
      {{0xFF, 0xFF, 0x18, 0x00}, 48},   // MPEG 1 layer I, 32 kbit/s, 32000 Hz
      {{0xFF, 0xFD, 0x10, 0x00}, 104},  // MPEG 1 layer II, 32 kbit/s, 44100 Hz (104.4)
      {{0xFE, 0xFB, 0x90, 0x00}, 0},    // no sync
      {{0xFF, 0xEB, 0x90, 0x00}, 0},    // reserved version
      {{0xFF, 0xF9, 0x90, 0x00}, 0},    // reserved layer (an AAC stream's)
      {{0xFF, 0xFB, 0x00, 0x00}, 0},    // free bitrate
      {{0xFF, 0xFB, 0xF0, 0x00}, 0},    // bad bitrate
      {{0xFF, 0xFB, 0x9C, 0x00}, 0},    // reserved sample rate
  };
  for (const Case& c : cases) EXPECT_EQ(ReadMpegAudioFrame(c.header).bytes, c.bytes) << int(c.header[1]) << " " << int(c.header[2]);
  const uint8_t padded[4] = {0xFF, 0xFB, 0x92, 0x00}, plain[4] = {0xFF, 0xFB, 0x90, 0x00}, mono[4] = {0xFF, 0xFB, 0x90, 0xC0},
                other[4] = {0xFF, 0xFB, 0x94, 0x00};
  EXPECT_EQ(ReadMpegAudioFrame(padded).stream, ReadMpegAudioFrame(plain).stream);
  EXPECT_EQ(ReadMpegAudioFrame(mono).stream, ReadMpegAudioFrame(plain).stream);
  EXPECT_NE(ReadMpegAudioFrame(other).stream, ReadMpegAudioFrame(plain).stream) << "48000 Hz is another stream";
}

// The fast open says what playback would: a real MP3 and a WAV open, junk named .mp3 does not.
TEST(MpegAudioFrame, OpeningForTagsAgreesWithPlayback) {
  tb::testing::TempFolder dir;
  const std::string mp3 = dir.Path("a.mp3"), wav = dir.Path("a.wav"), junk = dir.Path("junk.mp3"),
                    framesOnly = dir.Path("frames.mp3");
  ASSERT_TRUE(testing::WriteMp3Tone(mp3, 440, 0.5));
  testing::WriteTones(wav, {{440, 0.2, 0.5, 0.5}});
  std::ofstream(junk) << std::string("ID3\3\0\0\0\0\0\0", 10) << std::string(4000, '\0');
  // Two headers that agree, then nothing a decoder can use.
  std::ofstream(framesOnly) << std::string("\xFF\xFB\x90\x00", 4) << std::string(413, '\0')
                            << std::string("\xFF\xFB\x90\x00", 4);
  for (const std::string& path : {mp3, wav, junk, framesOnly}) {
    MediaDecoder fast, full;
    EXPECT_EQ(fast.OpenTags(path), full.Open(path, 44100)) << path;
  }
  MediaDecoder decoder;
  ASSERT_TRUE(decoder.OpenTags(mp3));
  std::vector<float> samples;
  EXPECT_EQ(decoder.Read(&samples, 1024), 0u) << "opened for its tags, it decodes nothing";
}

}  // namespace
}  // namespace tb::audioctl
