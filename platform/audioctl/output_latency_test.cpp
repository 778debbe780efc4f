#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "testing/wait_until.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/output_test_support.h"
#include "platform/audioctl/audio_control.h"

namespace tb::audioctl {
namespace {

using audio::AudioStream;
using audio::kEngineRate;


// The control opens PulseAudio for the latency of its buffer setting, and the latency the
// server reports for the stream (its buffer and the sink's) comes down to the setting and one
// block once the null sink has played the long block it renders while idle.
TEST(OutputLatency, PulseAudioIsAskedForTheBufferSetting) {
  audio::testing::PrivatePulseServer server;
  const std::string why = server.Start();
  if (server.CouldNotStart()) GTEST_SKIP() << why;
  ASSERT_EQ(why, "");
  for (int ms : {10, 50, 200}) {
    SCOPED_TRACE(ms);
    // The tone outlives the stream, whose callback renders it until the stream closes.
    audio::testing::ToneSource tone(1000, 0.5f);
    AudioStream stream;
    stream.AddSource(&tone);
    AudioControl ctl(&stream);
    ctl.SetBufferSetting(ms);
    ctl.Initialise(1, 0, 0, 0, 0, 0);
    ASSERT_FALSE(ctl.OnNullOutput()) << stream.LastError();
    ASSERT_EQ(stream.Kind(), audio::OutputKind::PulseAudio);
    const int asked = ms * kEngineRate / 1000;
    EXPECT_EQ(stream.AskedLatencyFrames(), stream.BufferFrames() * AudioStream::kLatencyBlocks);
    EXPECT_NEAR(stream.AskedLatencyFrames(), asked, AudioStream::kLatencyBlocks);
    // The server knows the stream once its first blocks are written.
    ASSERT_TRUE(tb::testing::WaitUntil([&] { return tone.Frames() > uint64_t(asked) * 2; }));
    const int most = ms + 1 + stream.BufferFrames() * 1000 / kEngineRate;
    int reported = -1;
    EXPECT_TRUE(tb::testing::WaitUntil([&] {
      reported = ctl.OutputLatencyMs();
      return reported > 0 && reported <= most;
    })) << reported << " ms reported";
    ctl.CloseAll();
  }
}

// Without a device the control reports no latency.
TEST(OutputLatency, NoneOnTheNullOutput) {
  AudioStream stream;
  AudioControl ctl(&stream);
  ctl.ForceNullOutput(true);
  ctl.Initialise(1, 0, 0, 0, 0, 0);
  EXPECT_EQ(stream.Kind(), audio::OutputKind::Null);
  EXPECT_EQ(ctl.OutputLatencyMs(), -1);
  ctl.CloseAll();
}

}  // namespace
}  // namespace tb::audioctl
