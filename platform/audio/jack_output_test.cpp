#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/audio_stream.h"
#include "platform/audio/jack_test_support.h"
#include "platform/audio/signal_measures.h"
#include "testing/wait_until.h"

namespace tb::audio {
namespace {

using testing::JackRecorder;
using testing::PrivateJackServer;
using testing::ToneSource;

// Waits until the recorder holds `frames` frames, or a minute has gone by.
std::vector<float> Record(JackRecorder& recorder, size_t frames) {
  std::vector<float> got;
  tb::testing::WaitUntil([&] {
    recorder.Take(got);
    return got.size() >= frames;
  });
  return got;
}

// The stream plays into a JACK server's dummy driver at the server's period; a client of the
// test hears its tone on the stream's port, whole, and the stream tells the latency the
// server gives its outputs.
TEST(JackOutput, PlaysItsToneThroughTheServerAtItsPeriod) {
#ifdef __SANITIZE_THREAD__
  // libjack ends its client threads by cancelling them inside blocking calls, where
  // ThreadSanitizer (ignoring the uninstrumented library) loses track and stops the run.
  GTEST_SKIP() << "JACK's client threads cannot be followed by ThreadSanitizer";
#endif
  for (int period : {128, 256}) {
    SCOPED_TRACE(period);
    PrivateJackServer server;
    const std::string why = server.Start(period, /*sync=*/true, /*realTime=*/false);
    if (server.CouldNotStart()) GTEST_SKIP() << why;
    ASSERT_EQ(why, "");
    ASSERT_FALSE(ListOutputDevices(OutputKind::Jack).empty());

    AudioStream stream;
    ToneSource tone(1000, 0.5f);
    stream.AddSource(&tone);
    ASSERT_TRUE(stream.OpenDevice(OutputKind::Jack, 0, 441)) << stream.LastError();
    EXPECT_EQ(stream.Kind(), OutputKind::Jack);
    EXPECT_EQ(stream.BufferFrames(), period);  // JACK keeps its own period

    JackRecorder recorder;
    ASSERT_EQ(recorder.Open("Tamboro Pro"), "");
    EXPECT_EQ(stream.ReportedLatencyFrames(), recorder.PlaybackLatency());
    EXPECT_GE(stream.ReportedLatencyFrames(), period);

    const std::vector<float> got = Record(recorder, 44100);
    ASSERT_GE(got.size(), 44100u);
    const size_t start = FirstAbove(got, 0.25f);
    ASSERT_LT(start, got.size() - 22050);
    const std::vector<float> tail(got.begin() + long(start), got.end());
    EXPECT_NEAR(Pitch(tail, kEngineRate), 1000, 2);
    EXPECT_NEAR(ToneLevel(tail, 1000, kEngineRate), 0.5, 0.02);
    EXPECT_EQ(ToneBreaks(tail, 1000, kEngineRate, 0.5), std::vector<size_t>{});
    EXPECT_EQ(recorder.Dropped(), 0u);
    recorder.Close();
    stream.Close();
  }
}

}  // namespace
}  // namespace tb::audio
