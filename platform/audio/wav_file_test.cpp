#include "platform/audio/wav_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb::audio {
namespace {

std::string Le32(uint32_t v) {
  return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

// A 16-bit stereo file of four frames, with `extra` chunks between the header and "fmt ".
std::string FourFrames(tb::testing::TempFolder& dir, const std::string& extra) {
  const std::string path = dir.Path("four.wav");
  WavWriter w;
  EXPECT_TRUE(w.Open(path, 8000, 2));
  const float frames[8] = {0.5f, -0.5f, 0.25f, -0.25f, 0, 0, 1, -1};
  EXPECT_TRUE(w.Write(frames, 4));
  EXPECT_TRUE(w.Close());
  std::string bytes = tb::testing::ReadBytes(path);
  bytes.insert(12, extra);
  return bytes;
}

TEST(WavFile, ChunkWalk) {
  tb::testing::TempFolder dir;
  struct Case { const char* what; std::string bytes; size_t frames; };
  const std::string junk = "junk" + Le32(3) + "abc" + std::string(1, '\0');  // odd size, one pad byte
  std::string cut = FourFrames(dir, junk);
  cut.resize(cut.size() - 6);  // the data chunk claims more than the file holds
  for (const Case& c : {Case{"plain", FourFrames(dir, ""), 4}, Case{"odd chunk padded", FourFrames(dir, junk), 4},
                        Case{"data cut short", cut, 2}}) {
    SCOPED_TRACE(c.what);
    tb::testing::WriteBytes(dir.Path("t.wav"), c.bytes);
    WavData out;
    ASSERT_TRUE(ReadWavFile(dir.Path("t.wav"), &out));
    EXPECT_EQ(out.sampleRate, 8000);
    EXPECT_EQ(out.channels, 2);
    ASSERT_EQ(out.Frames(), c.frames);
    EXPECT_EQ(out.samples.size(), c.frames * 2);  // whole frames only
    EXPECT_NEAR(out.samples[0], 0.5f, 1e-4);
    EXPECT_NEAR(out.samples[3], -0.25f, 1e-4);
  }
}

TEST(WavFile, AChunkHeaderEndingTheFileHasNoBodyToRead) {
  // Its body starts at the end of the file: nothing past the bytes read may be indexed.
  tb::testing::TempFolder dir;
  for (const char* id : {"LIST", "fmt ", "data"}) {
    tb::testing::WriteBytes(dir.Path("h.wav"), "RIFF" + Le32(12) + "WAVE" + id + Le32(16));
    WavData out;
    EXPECT_FALSE(ReadWavFile(dir.Path("h.wav"), &out)) << id;
  }
}

TEST(WavFile, ChunkSizesNearTheTopEndTheWalk) {
  tb::testing::TempFolder dir;
  // A chunk size of 0xFFFFFFF7: a 32-bit step 8 + size + pad wraps to nothing.
  WavData out;
  EXPECT_FALSE(ReadWavFile(std::string(TB_SOURCE_DIR) + "/platform/audio/testdata/wav/min-chunk-size-wrap", &out));
  for (uint32_t size : {0xFFFFFFF7u, 0xFFFFFFFFu, 0xFFFFFFF8u}) {
    tb::testing::WriteBytes(dir.Path("w.wav"), FourFrames(dir, "junk" + Le32(size) + "x"));
    EXPECT_FALSE(ReadWavFile(dir.Path("w.wav"), &out)) << size;
  }
}

}  // namespace
}  // namespace tb::audio
