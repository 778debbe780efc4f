#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/audio/audio_stream.h"
#include "platform/audio/output_test_support.h"
#include "testing/wait_until.h"

namespace tb::audio {
namespace {

// The stream plays on a server of the test's own for as long as the server serves; when the
// server goes, the stream says so once and the null clock keeps the sources running.
TEST(PulseOutputTest, PlaysUntilTheServerGoesThenTheNullClockGoesOn) {
  testing::PrivatePulseServer server;
  const std::string why = server.Start();
  if (server.CouldNotStart()) GTEST_SKIP() << why;
  ASSERT_EQ(why, "");
  AudioStream stream;
  testing::ToneSource tone(1000, 0.5f);
  stream.AddSource(&tone);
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

// Without a server the open fails, says why, and the null clock runs in its place.
TEST(PulseOutputTest, NoServerIsAnErrorAndTheNullClockRuns) {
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
