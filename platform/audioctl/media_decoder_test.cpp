#include "platform/audioctl/media_decoder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/signal_measures.h"
#include "platform/audioctl/audio_test_support.h"
#include "testing/temp_folder.h"

namespace tb::audioctl {
namespace {

// A RIFF header over 1 GiB of zeros (a sparse file): FFmpeg's WAV reader walks it in steps of
// eight bytes, for minutes, unless the open gives up at its deadline.
TEST(MediaDecoder, APaddedFileIsGivenUpAtTheOpensDeadlineAndAGoodOneStillOpens) {
  tb::testing::TempFolder dir;
  const std::string padded = dir.Path("padded.wav"), good = dir.Path("good.wav");
  std::ofstream(padded, std::ios::binary) << std::string("RIFF\xF0\xFF\xFF\xFFWAVE", 12);
  std::filesystem::resize_file(padded, std::uintmax_t(1) << 30);
  testing::WriteTones(good, {{440, 0.2, 0.5, 0.5}});
  for (int mode = 0; mode < 3; ++mode) {
    MediaDecoder decoder;
    int w = 0, h = 0;
    auto open = [&](const std::string& path) {
      return mode == 0 ? decoder.Open(path, 44100) : mode == 1 ? decoder.OpenTags(path) : decoder.VideoFrameSize(path, &w, &h);
    };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(open(padded)) << mode;
    // The deadline and a loaded machine's slack; without the deadline it takes minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8)) << mode;
    if (mode < 2) {
      EXPECT_TRUE(open(good)) << mode;
    }
  }
  MediaDecoder decoder;
  ASSERT_TRUE(decoder.Open(good, 44100));
  std::vector<float> samples;
  // Reads after the open are not timed: the whole file decodes.
  while (decoder.Read(&samples, 4096) > 0) {
  }
  EXPECT_NEAR(double(samples.size()) / 2 / 44100, 0.2, 0.02);
}

// A damaged WAV of 4.5 kB, found by fuzzing, whose information chunks make FFmpeg's reader
// allocate the 1.9 GB one of them claims before it reads it: the open must not take the
// memory with it.
TEST(MediaDecoder, AChunkClaimingGigabytesTakesNoMemory) {
  const std::string path = std::string(TB_SOURCE_DIR) +
                           "/fuzz/regressions/mp3_tags_open/oom-958140d1d26cc6698836cb03a26fd0d10e65f5e1";
  rusage before{}, after{};
  ::getrusage(RUSAGE_SELF, &before);
  for (int mode = 0; mode < 2; ++mode) {
    MediaDecoder decoder;
    (void)(mode == 0 ? decoder.Open(path, 44100) : decoder.OpenTags(path));
  }
  ::getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "kB more at the peak";
}

// Decoded at a lower rate from a seek on, a tone has that many fewer frames and, played at
// the engine rate, sounds that much higher; a sound held in memory keeps the engine rate.
TEST(MediaDecoder, DecodedAtAnotherRateFromASeekOn) {
  tb::testing::TempFolder dir;
  const std::string tone = dir.Path("tone.wav");
  testing::WriteTones(tone, {{440, 1.0, 0.5, 0.5}});
  for (const int rate : {44100, 22050, 39289}) {
    MediaDecoder decoder;
    ASSERT_TRUE(decoder.Open(tone, 44100));
    std::vector<float> samples;
    decoder.Read(&samples, 4096);  // what was read before at the old rate is dropped by the seek
    EXPECT_EQ(decoder.DecodeAt(rate), rate);
    ASSERT_TRUE(decoder.Seek(500));
    samples.clear();
    while (decoder.Read(&samples, 4096) > 0) {
    }
    EXPECT_NEAR(double(samples.size()) / 2, 0.5 * rate, 0.01 * rate) << rate;
    EXPECT_NEAR(audio::Pitch(audio::Channel(samples, 2, 0), 44100), 440.0 * 44100 / rate, 440.0 * 44100 / rate * 0.01)
        << rate;
  }
  DecodedSound held(std::make_shared<const std::vector<float>>(size_t(2 * 44100), 0.0f), 44100, false);
  EXPECT_EQ(held.DecodeAt(22050), 44100);
}

// An MP3 whose frames change rate and channels on the way plays whole, each piece at its pitch.
TEST(MediaDecoder, AnMp3WhoseFramesChangeFormatPlaysWhole) {
  tb::testing::TempFolder dir;
  const std::string song = dir.Path("changing.mp3");
  for (const auto& [rate, channels] : {std::pair{44100, 2}, {22050, 1}, {44100, 2}, {32000, 1}}) {
    const std::string piece = dir.Path("piece.mp3");
    ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:duration=0.5 -ar " +
                           std::to_string(rate) + " -ac " + std::to_string(channels) + " -b:a 64k " + piece).c_str()),
              0);
    std::ifstream in(piece, std::ios::binary);
    std::ofstream(song, std::ios::binary | std::ios::app) << in.rdbuf();
  }
  MediaDecoder decoder;
  ASSERT_TRUE(decoder.Open(song, 44100)) << decoder.LastError();
  std::vector<float> samples;
  while (decoder.Read(&samples, 4096) > 0) {
  }
  // Each piece brings its encoder's padding.
  EXPECT_NEAR(double(samples.size()) / 2, 2.0 * 44100, 0.3 * 44100);
  const std::vector<float> left = audio::Channel(samples, 2, 0);
  const size_t quarter = left.size() / 4;
  for (size_t i = 0; i < 4; ++i) {
    const std::vector<float> part(left.begin() + ptrdiff_t(i * quarter + quarter / 4),
                                  left.begin() + ptrdiff_t(i * quarter + 3 * quarter / 4));
    EXPECT_NEAR(audio::Pitch(part, 44100), 440.0, 5.0) << "piece " << i;
  }
}

// A chained Ogg whose second song has nine channels, which no converter can fold to stereo:
// the song ends there, told, and what comes after it (a stereo song again) plays nothing.
TEST(MediaDecoder, AFrameTheConverterCannotTakeEndsTheSong) {
  tb::testing::TempFolder dir;
  const std::string song = dir.Path("chained.ogg");
  ASSERT_TRUE(testing::WriteChainedOgg(dir, song, {2, 9, 2}));
  MediaDecoder decoder;
  ASSERT_TRUE(decoder.Open(song, 44100)) << decoder.LastError();
  EXPECT_EQ(decoder.LastError(), "");
  std::vector<float> samples;
  while (decoder.Read(&samples, 4096) > 0) {
  }
  EXPECT_EQ(decoder.LastError(), "cannot convert the audio");
  // The first song, whole, at its pitch; nothing of the others.
  EXPECT_NEAR(double(samples.size()) / 2, 0.5 * 44100, 0.05 * 44100);
  const std::vector<float> left = audio::Channel(samples, 2, 0);
  EXPECT_NEAR(audio::Pitch(std::vector<float>(left.begin(), left.begin() + ptrdiff_t(left.size() * 3 / 4)), 44100),
              440.0, 5.0);
  // Ended for good: a seek finds nothing to play.
  EXPECT_FALSE(decoder.Seek(0));
  EXPECT_EQ(decoder.Read(&samples, 4096), 0u);
}

TEST(MediaDecoder, AVideoWithoutSoundPlaysSilenceAsLongAsItsPicture) {
  tb::testing::TempFolder dir;
  const std::string clip = dir.Path("silent.mp4");
  ASSERT_EQ(std::system(("ffmpeg -nostdin -v error -y -f lavfi -i color=c=blue:size=160x120:rate=25:duration=2 "
                         "-c:v mpeg4 " + clip).c_str()),
            0);
  MediaDecoder decoder;
  ASSERT_TRUE(decoder.Open(clip, 44100)) << decoder.LastError();
  EXPECT_NEAR(double(decoder.LengthMs()), 2000, 100);
  std::vector<float> samples;
  while (decoder.Read(&samples, 4096) > 0) {
  }
  EXPECT_NEAR(double(samples.size()) / 2, 2.0 * 44100, 0.05 * 44100);
  EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 0.0f);
  // From a seek on, what is left of it.
  ASSERT_TRUE(decoder.Seek(1500));
  samples.clear();
  while (decoder.Read(&samples, 4096) > 0) {
  }
  EXPECT_NEAR(double(samples.size()) / 2, 0.5 * 44100, 0.05 * 44100);
  // Its sound is not for the editors, and a file with neither sound nor picture stays refused.
  EXPECT_FALSE(MediaDecoder().OpenSource(clip));
  std::ofstream(dir.Path("noise.mp3"), std::ios::binary) << std::string(20000, '\x55');
  EXPECT_FALSE(MediaDecoder().Open(dir.Path("noise.mp3"), 44100));
}

// A tag larger than the probe reads (a big cover), then the encoder's own tag: the frames after
// both are found, for the tags as for playback.
TEST(MediaDecoder, ASongWhoseBigTagPrecedesTheEncodersOwnOpens) {
  tb::testing::TempFolder dir;
  const std::string tone = dir.Path("tone.mp3"), tagged = dir.Path("tagged.mp3");
  ASSERT_TRUE(testing::WriteMp3Tone(tone, 440, 1.0));
  const size_t padding = MediaDecoder::kProbeBytes + (1 << 20);
  std::string tag = "ID3\x04";
  tag.resize(6, '\0');
  for (int shift : {21, 14, 7, 0}) tag += char((padding >> shift) & 0x7F);
  tag.resize(tag.size() + padding, '\0');
  std::ifstream in(tone, std::ios::binary);
  std::ofstream(tagged, std::ios::binary) << tag << in.rdbuf();
  EXPECT_TRUE(MediaDecoder().OpenTags(tagged));
  MediaDecoder decoder;
  ASSERT_TRUE(decoder.Open(tagged, 44100));
  std::vector<float> samples;
  while (decoder.Read(&samples, 4096) > 0) {
  }
  EXPECT_NEAR(double(samples.size()) / 2 / 44100, 1.0, 0.1);
}

// A tag flooded with frames of distinct keys, which FFmpeg's tag reader would take seconds
// to walk (past the open's deadline): the song after it opens, and its sound plays whole.
TEST(MediaDecoder, ASongAfterATagFloodOpensAndPlays) {
  tb::testing::TempFolder dir;
  const std::string tone = dir.Path("tone.mp3"), flood = dir.Path("flood.mp3");
  ASSERT_TRUE(testing::WriteMp3Tone(tone, 440, 1.0));
  std::string frames;
  for (int i = 0; i < 100000; ++i) {
    const std::string body = '\0' + std::to_string(i) + '\0' + "v";
    frames += "TXXX" + std::string(3, '\0') + char(body.size()) + std::string(2, '\0') + body;
  }
  std::string tag = "ID3\x03";
  tag.resize(6, '\0');
  for (int shift : {21, 14, 7, 0}) tag += char((frames.size() >> shift) & 0x7F);
  std::ifstream in(tone, std::ios::binary);
  std::ofstream(flood, std::ios::binary) << tag << frames << in.rdbuf();
  for (bool tagsOnly : {true, false}) {
    MediaDecoder decoder;
    ASSERT_TRUE(tagsOnly ? decoder.OpenTags(flood) : decoder.Open(flood, 44100)) << tagsOnly;
    if (tagsOnly) continue;
    std::vector<float> samples;
    while (decoder.Read(&samples, 4096) > 0) {
    }
    EXPECT_NEAR(double(samples.size()) / 2 / 44100, 1.0, 0.1);
  }
}

}  // namespace
}  // namespace tb::audioctl
