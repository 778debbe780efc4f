/*
 * Runs the encoder on files in a temporary folder, reads them back as raw bytes and checks header
 * fields at fixed offsets, along with the result numbers callers see. With the plain 18-byte
 * format record the RIFF size is at 4, the format size at 16, the data size at 42 and the audio
 * starts at 46. Sine supplies the input and ScriptedChooser stands for the user's choice of
 * format.
 */
#include "platform/audioctl/encoder_wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/audio/wav_file.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb::audioctl {
namespace {

namespace fs = std::filesystem;

// Reads a little-endian 32-bit field, highest byte first, so the bytes 1, 2, 0, 0 give 513. The
// cast keeps bytes above 127 from being sign-extended; at + 3 must lie inside the string.
uint32_t U32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(s[at + i]);
  return v;
}

// Interleaved stereo 16-bit frames of a 441 Hz sine, right channel inverted.
std::vector<int16_t> Sine(size_t frames) {
  std::vector<int16_t> pcm;
  for (size_t i = 0; i < frames; ++i) {
    // One period is 100 frames, with the peak of 20000 at frame 25. The inverted right channel
    // makes swapped or mixed channels show up.
    const auto v = static_cast<int16_t>(std::lround(20000 * std::sin(2 * M_PI * 441 * i / 44100.0)));
    pcm.push_back(v);
    pcm.push_back(static_cast<int16_t>(-v));
  }
  return pcm;
}

// Gives back the answer set beforehand, where an empty one means cancelled, and keeps the offered
// list for the test to look at.
class ScriptedChooser : public FormatChooserView {
 public:
  std::optional<int> answer;
  std::vector<ChoosableFormat> offered;
  std::optional<int> Choose(const std::vector<ChoosableFormat>& formats, const std::string&) override {
    offered = formats;
    return answer;
  }
};

class EncoderWavTest : public ::testing::Test {
 protected:
  tb::testing::TempFolder dir_{"tb_encoder_wav"};
  // Initialized from dir_, so it has to be declared after it.
  std::string path_ = dir_.Path("take.wav");
};

TEST_F(EncoderWavTest, OneSecondOfTheDefaultFormat) {
  EncoderWAV enc;
  EXPECT_EQ(enc.FormatTag(), "PCM");
  EXPECT_EQ(enc.FormatID(), "44.1 kHz 16 Bit Stereo");
  EXPECT_EQ(enc.Encoder_EncoderMetrics(0), -1);
  ASSERT_EQ(enc.Encoder_EncoderInit(44100, 2, path_), 0);
  EXPECT_EQ(enc.Encoder_EncoderMetrics(0), 4);
  EXPECT_EQ(enc.Encoder_EncoderMetrics(1), 176400);
  EXPECT_EQ(enc.Encoder_EncoderMetrics(2), 0);
  const std::vector<int16_t> pcm = Sine(44100);
  int32_t used = -1;
  // 176400 bytes are exactly one second, the largest buffer a single call accepts.
  ASSERT_EQ(enc.Encoder_Encode(pcm.data(), 176400, &used), 0);
  EXPECT_EQ(used, 176400);
  ASSERT_EQ(enc.Encoder_EncoderClose(), 0);

  const std::string file = tb::testing::ReadBytes(path_);
  // 46 header bytes and 176400 of audio; the RIFF size below is 8 less.
  ASSERT_EQ(file.size(), 176446u);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(U32(file, 4), 176438u);
  EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(U32(file, 16), 18u);
  EXPECT_EQ(file.substr(38, 4), "data");
  EXPECT_EQ(U32(file, 42), 176400u);
  // Input and output are both 16-bit stereo, so the samples must come through byte for byte.
  EXPECT_EQ(std::memcmp(file.data() + 46, pcm.data(), 176400), 0);
  audio::WavData wav;
  // A separate WAV reader has to accept the file too, not only the offsets checked above.
  ASSERT_TRUE(audio::ReadWavFile(path_, &wav));
  EXPECT_EQ(wav.sampleRate, 44100);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.Frames(), 44100u);
}

TEST_F(EncoderWavTest, CloseWhileIdleAnswersTwo) {
  EncoderWAV enc;
  EXPECT_EQ(enc.Encoder_EncoderClose(), 2);
  ASSERT_EQ(enc.Encoder_EncoderInit(44100, 2, path_), 0);
  EXPECT_EQ(enc.Encoder_EncoderClose(), 0);
  EXPECT_EQ(enc.Encoder_EncoderClose(), 2);
  // Only the finished file may remain in the folder, with no temporary one beside it.
  EXPECT_EQ(dir_.EntryCount(), 1u);
}

TEST_F(EncoderWavTest, BadInitClosesTheRunningFileAndOpensNothing) {
  EncoderWAV enc;
  ASSERT_EQ(enc.Encoder_EncoderInit(44100, 2, path_), 0);
  const std::vector<int16_t> pcm = Sine(100);
  ASSERT_EQ(enc.Encoder_Encode(pcm.data(), 400, nullptr), 0);
  // Zero channels are refused, but only after the running file has been closed, so its data size
  // of 100 * 4 = 400 is already in the header.
  EXPECT_EQ(enc.Encoder_EncoderInit(44100, 0, dir_.Path("second.wav")), 7);
  EXPECT_FALSE(enc.Running());
  EXPECT_EQ(U32(tb::testing::ReadBytes(path_), 42), 400u) << "the first file got its header";
  EXPECT_FALSE(fs::exists(dir_.Path("second.wav")));
  EXPECT_EQ(enc.Encoder_EncoderInit(0, 2, dir_.Path("second.wav")), 7);
  // A folder that does not exist gives kFileError rather than kStreamError, and the encoder stays
  // idle.
  EXPECT_EQ(enc.Encoder_EncoderInit(44100, 2, dir_.Path("no/such/folder/x.wav")), 2);
  EXPECT_FALSE(enc.Running());
  // An output the 16-bit input cannot be turned into (another rate) cannot be opened.
  enc.SetPCMFormat(48000, 2, "", "");
  // Empty names are composed from the format; a rate of whole kHz shows no decimal.
  EXPECT_EQ(enc.FormatID(), "48 16 Bit stereo");
  EXPECT_EQ(enc.Encoder_EncoderInit(44100, 2, path_), 7);
}

TEST_F(EncoderWavTest, ReplacesAnExistingFile) {
  // The old content is far longer than the 46 bytes of an empty recording, so any remainder of it
  // would show in the size.
  dir_.Write("take.wav", std::string(300000, 'x'));
  EncoderWAV enc;
  ASSERT_EQ(enc.Encoder_EncoderInit(44100, 2, path_), 0);
  ASSERT_EQ(enc.Encoder_EncoderClose(), 0);
  EXPECT_EQ(fs::file_size(path_), 46u);
}

TEST_F(EncoderWavTest, MoreThanOneSecondAtOnceIsRefused) {
  EncoderWAV enc;
  ASSERT_EQ(enc.Encoder_EncoderInit(44100, 2, path_), 0);
  // One byte above a second of 44100 Hz 16-bit stereo.
  std::vector<uint8_t> big(176401);
  int32_t used = 1234;
  EXPECT_EQ(enc.Encoder_Encode(big.data(), 176401, &used), 8);
  // A refused buffer leaves the caller's count untouched, and the file size below shows that none
  // of it was written.
  EXPECT_EQ(used, 1234);
  ASSERT_EQ(enc.Encoder_EncoderClose(), 0);
  EXPECT_EQ(fs::file_size(path_), 46u);
}

TEST_F(EncoderWavTest, WithoutHeaderTheFileIsTheAudioAlone) {
  EncoderWAV enc;
  ASSERT_EQ(enc.SetWriteHeader(false), 0);
  ASSERT_EQ(enc.Encoder_EncoderInit(44100, 2, path_), 0);
  // The header flag cannot change during a run, and the file below stays without a header.
  EXPECT_EQ(enc.SetWriteHeader(true), EncoderWAV::kAlreadyRunning);
  EXPECT_FALSE(enc.WriteHeader());
  const std::vector<int16_t> pcm = Sine(10);
  ASSERT_EQ(enc.Encoder_Encode(pcm.data(), 40, nullptr), 0);
  ASSERT_EQ(enc.Encoder_EncoderClose(), 0);
  const std::string file = tb::testing::ReadBytes(path_);
  ASSERT_EQ(file.size(), 40u);
  EXPECT_EQ(std::memcmp(file.data(), pcm.data(), 40), 0);
}

TEST_F(EncoderWavTest, FormatChooser) {
  EncoderWAV enc;
  ScriptedChooser chooser;
  // The chooser has no answer yet, which counts as cancelled: the result is kNoFormatChosen and
  // the default format keeps its names.
  EXPECT_EQ(enc.SelectFormat(44100, 2, chooser, "Select output format"), 11);
  EXPECT_EQ(enc.FormatTag(), "PCM");
  EXPECT_EQ(enc.FormatID(), "44.1 kHz 16 Bit Stereo");
  ASSERT_FALSE(chooser.offered.empty());
  for (const ChoosableFormat& f : chooser.offered) EXPECT_EQ(f.format.samplesPerSec, 44100u);

  chooser.answer = 0;  // 8 bit mono
  ASSERT_EQ(enc.SelectFormat(44100, 2, chooser, "Select output format"), 0);
  EXPECT_EQ(enc.FormatID(), "44.1 8 Bit mono");
  ASSERT_EQ(enc.Encoder_EncoderInit(44100, 2, path_), 0);
  // Three stereo frames, mixed to mono and cut to 8 bits, make three bytes. The last two frames
  // are the extremes, which must reach 0 and 255 without wrapping.
  const int16_t frames[] = {1000, 3000, -32768, -32768, 32767, 32767};
  ASSERT_EQ(enc.Encoder_Encode(frames, sizeof frames, nullptr), 0);
  ASSERT_EQ(enc.Encoder_EncoderClose(), 0);
  const std::string file = tb::testing::ReadBytes(path_);
  // Three data bytes and the pad byte that keeps the chunk even.
  ASSERT_EQ(file.size(), 46u + 4u);
  EXPECT_EQ(U32(file, 4), file.size() - 8);
  EXPECT_EQ(U32(file, 42), 3u);
  // The average of 1000 and 3000 is 2000; its high byte 7 plus the offset 128 gives 135.
  EXPECT_EQ(static_cast<uint8_t>(file[46]), (2000 >> 8) + 128);
  EXPECT_EQ(static_cast<uint8_t>(file[47]), 0);
  EXPECT_EQ(static_cast<uint8_t>(file[48]), 255);
  // The pad byte, which the data size of 3 above leaves out.
  EXPECT_EQ(static_cast<uint8_t>(file[49]), 0);
}

TEST_F(EncoderWavTest, ExtraFormatBytesGoIntoTheFormatChunk) {
  EncoderWAV enc;
  WaveFormat f = WaveFormat::Pcm(44100, 2);
  // 12 extra bytes make the record 18 + 12 = 30 bytes long.
  f.extra.assign(12, 7);
  const std::vector<uint8_t> bytes = f.Bytes();
  enc.SetFormat(bytes.data(), static_cast<int32_t>(bytes.size()), "id", "tag");
  EXPECT_EQ(enc.FormatID(), "id");
  // The first 20 bytes still announce 12 extra ones but hold only 2, so neither the format nor its
  // names may change.
  enc.SetFormat(bytes.data(), 20, "short", "short");  // its extra bytes are not all there
  EXPECT_EQ(enc.FormatID(), "id");
  ASSERT_EQ(enc.Encoder_EncoderInit(44100, 2, path_), 0);
  ASSERT_EQ(enc.Encoder_EncoderClose(), 0);
  const std::string file = tb::testing::ReadBytes(path_);
  // 28 + 30 bytes with no audio; the longer record moves the data tag from 38 to 50.
  ASSERT_EQ(file.size(), 58u);
  EXPECT_EQ(U32(file, 16), 30u);
  EXPECT_EQ(file.substr(50, 4), "data");
}

TEST_F(EncoderWavTest, APartialFrameWaitsForTheNextBuffer) {
  EncoderWAV enc;
  ASSERT_EQ(enc.Encoder_EncoderInit(44100, 2, path_), 0);
  const std::vector<int16_t> pcm = Sine(50);
  const auto* bytes = reinterpret_cast<const uint8_t*>(pcm.data());
  int32_t used = 0;
  // 200 bytes in pieces that cut frames and samples.
  for (auto [at, len] : {std::pair{0, 3}, {3, 1}, {4, 7}, {11, 120}, {131, 69}}) {
    // The first piece completes no frame and the second completes one. The third gives a frame and
    // leaves 3 bytes, the fourth makes 123 bytes, or 30 frames and 3 over, and the last makes the
    // remaining 18.
    ASSERT_EQ(enc.Encoder_Encode(bytes + at, len, &used), 0);
    // Carried bytes count as used, so the caller must not send them again.
    EXPECT_EQ(used, len);
  }
  ASSERT_EQ(enc.Encoder_EncoderClose(), 0);
  const std::string file = tb::testing::ReadBytes(path_);
  ASSERT_EQ(file.size(), 246u);
  EXPECT_EQ(std::memcmp(file.data() + 46, bytes, 200), 0);
}

TEST_F(EncoderWavTest, StopsAtTheSizeLimitWithAWholeFile) {
  // Of the 1001 bytes past the header one is kept for padding, which leaves 1000, or 250 frames of
  // 4 bytes.
  EncoderWAV enc(46 + 1001);  // room for 250 frames
  ASSERT_EQ(enc.Encoder_EncoderInit(44100, 2, path_), 0);
  const std::vector<int16_t> pcm = Sine(300);
  ASSERT_EQ(enc.Encoder_Encode(pcm.data(), 800, nullptr), 0);
  // 800 bytes are in, so 200 of these 400 still fit; they are written although the call reports
  // failure.
  EXPECT_EQ(enc.Encoder_Encode(pcm.data() + 400, 400, nullptr), 10);
  EXPECT_EQ(enc.Encoder_Encode(pcm.data(), 4, nullptr), 10) << "nothing more after the limit";
  EXPECT_EQ(enc.Encoder_EncoderClose(), 10) << "a recording that was cut short says so";
  const std::string file = tb::testing::ReadBytes(path_);
  ASSERT_EQ(file.size(), 46u + 1000u);
  EXPECT_EQ(U32(file, 42), 1000u);
  // 4 + 8 + 18 + 8 + 1000: the header describes the shortened audio, not what was offered.
  EXPECT_EQ(U32(file, 4), 1038u);
  EXPECT_EQ(std::memcmp(file.data() + 46, pcm.data(), 1000), 0);
}

TEST_F(EncoderWavTest, CloseReportsAFileItCouldNotPutInPlace) {
  const std::string folder = dir_.Path("gone");
  fs::create_directory(folder);
  EncoderWAV enc;
  ASSERT_EQ(enc.Encoder_EncoderInit(44100, 2, folder + "/take.wav"), 0);
  // With the folder removed during the run, the close cannot put the file in place. It has to
  // report kWriteFailed and still leave the encoder idle.
  fs::remove_all(folder);
  EXPECT_EQ(enc.Encoder_EncoderClose(), 10);
  EXPECT_FALSE(enc.Running());
}

}  // namespace
}  // namespace tb::audioctl
