#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/audio_stream.h"
#include "platform/audio/output_test_support.h"
#include "testing/wait_until.h"

namespace tb::audio {
namespace {

// A stream with a tone for its source, on a server of the test's own.
class PulseOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = server.Start();
    if (server.CouldNotStart()) GTEST_SKIP() << why;
    ASSERT_EQ(why, "");
    stream.AddSource(&tone);
  }

  testing::PrivatePulseServer server;
  testing::ToneSource tone{1000, 0.5f};
  AudioStream stream;
};

// The stream plays on a server of the test's own for as long as the server serves; when the
// server goes, the stream says so once and the null clock keeps the sources running.
TEST_F(PulseOutputTest, PlaysUntilTheServerGoesThenTheNullClockGoesOn) {
  std::atomic<int> losses{0};
  stream.SetDeviceLostHandler([&](const std::string&) { ++losses; });
  const int latency = kEngineRate / 50;
  ASSERT_TRUE(stream.OpenDevice(OutputKind::PulseAudio, 0, latency)) << stream.LastError();
  EXPECT_EQ(stream.Kind(), OutputKind::PulseAudio);
  EXPECT_NEAR(stream.AskedLatencyFrames(), latency, AudioStream::kLatencyBlocks);
  // The server asks for blocks while it plays: a second's worth of them arrives.
  ASSERT_TRUE(tb::testing::WaitUntil([&] { return tone.Frames() > uint64_t(kEngineRate); }));

  server.Stop();
  ASSERT_TRUE(tb::testing::WaitUntil([&] { return losses.load() == 1; }));
  EXPECT_EQ(stream.Kind(), OutputKind::Null);
  EXPECT_NE(stream.LastError().find("audio device lost"), std::string::npos) << stream.LastError();
  const uint64_t after = tone.Frames();
  EXPECT_TRUE(tb::testing::WaitUntil([&] { return tone.Frames() > after + kEngineRate / 10; }));
  EXPECT_EQ(losses.load(), 1);
  stream.Close();
}

// The latency is the server's for the block written last, timed as it is written: a block is
// heard that long after its render, so readings at any moment between blocks agree, where the
// server's queue read at those moments swings by the blocks it asks for at once.
TEST_F(PulseOutputTest, TheLatencyIsTheBlockWrittenLastsAtAnyMoment) {
  const int asked = kEngineRate / 5;  // 200 ms, in blocks of 50
  ASSERT_TRUE(stream.OpenDevice(OutputKind::PulseAudio, 0, asked)) << stream.LastError();
  ASSERT_TRUE(tb::testing::WaitUntil([&] { return tone.Frames() > uint64_t(asked) * 4; }));
  // Read at every moment the poll lands on while some blocks are written.
  std::vector<int> readings;
  const uint64_t from = tone.Frames();
  ASSERT_TRUE(tb::testing::WaitUntil([&] {
    readings.push_back(stream.ReportedLatencyFrames());
    return tone.Frames() > from + uint64_t(stream.BufferFrames()) * 6;
  }));
  ASSERT_GE(readings.size(), 6u);
  const auto [least, most] = std::minmax_element(readings.begin(), readings.end());
  EXPECT_GT(*least, 0);
  EXPECT_LE(*most, asked + stream.BufferFrames());
  // A starved server may raise its latency once (an underrun); readings that follow the
  // moment in the block would jump between most neighbours.
  int jumps = 0;
  for (size_t i = 1; i < readings.size(); ++i) jumps += std::abs(readings[i] - readings[i - 1]) > stream.BufferFrames() / 5;
  EXPECT_LE(jumps, 1) << "from " << *least << " to " << *most << " frames";
  stream.Close();
}

// Without a server the open fails, says why, and the null clock runs in its place.
TEST(PulseOutputWithoutAServer, OpeningIsAnErrorAndTheNullClockRuns) {
  testing::ServerProcess nowhere;
  nowhere.SetEnv("PULSE_SERVER", "unix:" + (nowhere.Dir() / "none").string());
  AudioStream stream;
  testing::ToneSource tone(1000, 0.5f);
  stream.AddSource(&tone);
  EXPECT_FALSE(stream.OpenDevice(OutputKind::PulseAudio, 0, kEngineRate / 50));
  EXPECT_EQ(stream.Kind(), OutputKind::Null);
  EXPECT_FALSE(stream.LastError().empty());
  EXPECT_TRUE(tb::testing::WaitUntil([&] { return tone.Frames() > uint64_t(kEngineRate / 10); }));
  stream.Close();
}

}  // namespace
}  // namespace tb::audio
