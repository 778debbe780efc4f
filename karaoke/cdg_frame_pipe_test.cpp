/*
 * Runs the pipe against a real FIFO in a temporary folder, with the test itself as the reader. The
 * pipe is shared by the process, so each test must close it again or the next creation would
 * return 0. The reader opens without blocking, which lets one thread write and then read.
 */
#include <filesystem>

#include "karaoke/cdg_frame_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/named_paths.h"
#include "karaoke/cdg_player.h"
#include "testing/temp_folder.h"

namespace tb::karaoke {
namespace {

class CdgFramePipe : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pipe's path is built from this folder on each call, so it must be set before the first
    // creation.
    Paths().TempFolderPath = dir.path();
  }
  void TearDown() override {
    CloseCdgFramePipe();
    if (reader >= 0) close(reader);
  }
  std::vector<uint8_t> Frame(uint8_t seed) const {
    std::vector<uint8_t> f(kCdgFrameBytes);
    for (size_t i = 0; i < f.size(); ++i) f[i] = (i % 4 == 3) ? 0 : uint8_t(i * 7 + seed);
    return f;
  }
  std::string ReadAll() const {
    std::string got;
    char chunk[65536];
    // Ends on 0 or on -1. With the writer still open, an empty FIFO gives -1 here because the
    // descriptor is non-blocking.
    for (ssize_t n; (n = read(reader, chunk, sizeof chunk)) > 0;) got.append(chunk, size_t(n));
    return got;
  }
  tb::testing::TempFolder dir{"tb_cdg_pipe"};
  int reader = -1;
};

constexpr size_t kFrameBytes = size_t{kCdgWidth} * kCdgFrameHeight * 3;

TEST_F(CdgFramePipe, SendsWholeFramesOfThreeBytePixelsOnceAReaderIsThere) {
  EXPECT_FALSE(IsCdgFramePipeOpen());
  WriteCdgFramePipe(Frame(1), kCdgWidth, kCdgFrameHeight);  // not open: nothing
  // 320 x 240 reserves 691200 bytes, enough for three of the 223200-byte frames sent below.
  ASSERT_GE(CreateCdgFramePipe(320, 240), 1);
  EXPECT_EQ(CreateCdgFramePipe(320, 240), 0) << "an open pipe is not made again";
  WriteCdgFramePipe(Frame(2), kCdgWidth, kCdgFrameHeight);  // no reader yet: dropped, no wait
  reader = open(CdgFramePipePath().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // Nothing is read until all ten are written, so later frames may be dropped, but only whole.
  for (uint8_t seed = 3; seed < 13; ++seed) WriteCdgFramePipe(Frame(seed), kCdgWidth, kCdgFrameHeight);
  const std::string got = ReadAll();
  ASSERT_EQ(got.size() % kFrameBytes, 0u) << "only whole frames";
  ASSERT_GE(got.size() / kFrameBytes, 3u) << "the buffer holds at least three";
  const std::vector<uint8_t> first = Frame(3);
  EXPECT_EQ(uint8_t(got[0]), first[0]) << "blue of the top-left pixel first";
  // Byte 3 sent is the second pixel's blue, which is byte 4 in the source.
  EXPECT_EQ(uint8_t(got[3]), first[4]);
  EXPECT_EQ(uint8_t(got[kFrameBytes - 1]), first[kCdgFrameBytes - 2]);
}

TEST_F(CdgFramePipe, AReaderThatLeavesNeitherBlocksNorEndsTheProgram) {
  ASSERT_GE(CreateCdgFramePipe(300, 248), 1);
  reader = open(CdgFramePipePath().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  WriteCdgFramePipe(Frame(1), kCdgWidth, kCdgFrameHeight);
  close(reader);
  // Keeps TearDown from closing the same descriptor twice.
  reader = -1;
  // Writing to a FIFO whose last reader has gone raises SIGPIPE, which ends a process by default,
  // so merely getting past this loop is part of the check.
  for (int i = 0; i < 3; ++i) WriteCdgFramePipe(Frame(2), kCdgWidth, kCdgFrameHeight);
  EXPECT_TRUE(IsCdgFramePipeOpen());
  CloseCdgFramePipe();
  EXPECT_FALSE(IsCdgFramePipeOpen());
  EXPECT_FALSE(std::filesystem::exists(CdgFramePipePath()));
  // Made again, it takes the next reader.
  ASSERT_GE(CreateCdgFramePipe(300, 248), 1);
  reader = open(CdgFramePipePath().c_str(), O_RDONLY | O_NONBLOCK);
  WriteCdgFramePipe(Frame(4), kCdgWidth, kCdgFrameHeight);
  // Exactly one frame: nothing from before the close reaches the new reader.
  EXPECT_EQ(ReadAll().size(), kFrameBytes);
}

}  // namespace
}  // namespace tb::karaoke
