/*
 * Drives the recorder with a simulated capture device and a task queue drained by hand, so each
 * test decides when samples arrive and when the owner's side runs. Pushing a block plays the part
 * of the device's thread; draining the queue runs the hand-over, which appends to the fixture's
 * samples and byte counts. The tests then compare what came out with what was pushed, at full
 * buffers, at a stop, at overflow and after a refused start. The device and mixer calls are
 * checked against the simulated mixer's state.
 */
#include "platform/audio/wave_in_recorder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/capture_test_support.h"

namespace tb::audio {
namespace {

using testing::SignalCapture;
using testing::TaskQueue;

// Consecutive values make a lost, repeated or swapped sample show up in a plain comparison of
// vectors.
std::vector<int16_t> Ramp(size_t samples, int16_t from) {
  std::vector<int16_t> v(samples);
  for (size_t i = 0; i < samples; ++i) v[i] = static_cast<int16_t>(from + static_cast<int>(i));
  return v;
}

class WaveInRecorderTest : public ::testing::Test {
 protected:
  WaveInRecorderTest() {
    // Copies the samples out, since the array stays the recorder's, and halves the byte count to
    // get 16-bit samples.
    rec_.GotData = [this](int16_t* buffer, int32_t bytes) {
      sizes_.push_back(bytes);
      got_.insert(got_.end(), buffer, buffer + bytes / 2);
      // The flag stays set, so a buffer handed over by this nested stop calls StopRecord again
      // from inside it.
      if (stopInHandler_) rec_.StopRecord();
    };
  }
  SignalCapture capture_;
  TaskQueue ui_;
  // Declared after the device and the queue because it is built from both; it is also destroyed
  // before them.
  WaveInRecorder rec_{capture_, ui_.Poster()};
  std::vector<int16_t> got_;
  std::vector<int32_t> sizes_;
  bool stopInHandler_ = false;
};

TEST_F(WaveInRecorderTest, HandsOverEveryBufferInOrderAndKeepsTheLastOnes) {
  ASSERT_TRUE(rec_.StartRecord(44100, 2));
  EXPECT_TRUE(rec_.IsRecording());
  EXPECT_EQ(capture_.openedIndex, -1) << "no device chosen: the default input";
  EXPECT_EQ(capture_.openedRate, 44100);
  std::vector<int16_t> all;
  // 12 blocks of 1000 stereo frames, drained after every block: nothing is lost.
  for (int b = 0; b < 12; ++b) {
    // Block 0 starts at -12000 and block 11 ends at 11999, so the 24000 samples are all different
    // and fit 16 bits.
    const std::vector<int16_t> block = Ramp(2000, static_cast<int16_t>(b * 2000 - 12000));
    all.insert(all.end(), block.begin(), block.end());
    capture_.Push(block);
    ui_.Drain();
  }
  ASSERT_EQ(sizes_.size(), 4u);  // 24000 samples: four full buffers of 5120
  for (int32_t s : sizes_) EXPECT_EQ(s, 10240);
  ASSERT_TRUE(rec_.StopRecord());
  EXPECT_FALSE(rec_.IsRecording());
  ASSERT_EQ(sizes_.size(), 5u) << "the partial last buffer is handed over at the stop";
  // 24000 - 20480 leaves 3520 samples, or 7040 bytes: the length tells the recorded part, not the
  // buffer's size.
  EXPECT_EQ(sizes_.back(), (24000 - 4 * 5120) * 2);
  EXPECT_EQ(got_, all);
  EXPECT_EQ(ui_.Drain(), 0);
  EXPECT_TRUE(rec_.StopRecord()) << "a stop while idle";
}

TEST_F(WaveInRecorderTest, BuffersFilledBeforeTheStopAreNotDropped) {
  ASSERT_TRUE(rec_.StartRecord(44100, 2));
  // 15360 values from -30000 to -14641. The queue is not drained before the stop, so StopRecord
  // itself has to hand them over.
  const std::vector<int16_t> block = Ramp(5120 * 3, -30000);
  capture_.Push(block);  // three full buffers the owner has not seen yet
  ASSERT_TRUE(rec_.StopRecord());
  EXPECT_EQ(got_, block);
  ui_.Drain();  // the wake-up of the ended recording hands over nothing more
  EXPECT_EQ(got_.size(), block.size());
}

TEST_F(WaveInRecorderTest, InputIsLostOnlyWhenEveryBufferIsFull) {
  rec_.SetBufferCount(2);
  // 8 bytes hold 4 samples, so two buffers take 8 of the 12 pushed below; 8 to 11 are dropped, and
  // the drain frees the buffers for 100 to 103.
  rec_.SetBufferSize(8);
  ASSERT_TRUE(rec_.StartRecord(44100, 2));
  capture_.Push(Ramp(12, 0));  // room for 8 samples: the rest is lost
  ui_.Drain();
  capture_.Push(Ramp(4, 100));
  ui_.Drain();
  rec_.StopRecord();
  EXPECT_EQ(got_, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 100, 101, 102, 103}));
}

TEST_F(WaveInRecorderTest, StopInsideTheHandlerEndsTheHandOver) {
  stopInHandler_ = true;
  ASSERT_TRUE(rec_.StartRecord(44100, 2));
  capture_.Push(Ramp(5120 * 2, 0));
  ui_.Drain();
  EXPECT_FALSE(rec_.IsRecording());
  EXPECT_EQ(sizes_.size(), 2u) << "the stop hands over the other filled buffer, then nothing more";
}

TEST_F(WaveInRecorderTest, FailedStartLeavesNothingRunning) {
  capture_.opens = false;
  EXPECT_FALSE(rec_.StartRecord(44100, 2));
  EXPECT_FALSE(rec_.IsRecording());
  capture_.opens = true;
  // The device would open again here, so the refusal comes from the rate of 0.
  EXPECT_FALSE(rec_.StartRecord(0, 2));
}

TEST_F(WaveInRecorderTest, BufferShapeIsKeptWithinItsLimits) {
  // One value below the minimum, one odd and one negative: each is ignored and the defaults stay.
  rec_.SetBufferCount(0);
  rec_.SetBufferSize(101);
  rec_.SetBufferSize(-2);
  EXPECT_EQ(rec_.BufferCount(), 5);
  EXPECT_EQ(rec_.BufferSize(), 10240);
  ASSERT_TRUE(rec_.StartRecord(44100, 2));
  rec_.SetBufferCount(3);
  EXPECT_EQ(rec_.BufferCount(), 5) << "not while recording";
}

TEST_F(WaveInRecorderTest, DevicesAndTheirMixer) {
  EXPECT_EQ(rec_.DeviceCount(), 1);
  EXPECT_EQ(rec_.DeviceName(0), "Sound card input");
  EXPECT_EQ(rec_.DeviceName(1), "");
  // Until a device is selected there is no mixer, and its queries answer with 0 or an empty
  // string.
  EXPECT_EQ(rec_.MixerLineCount(), 0);
  EXPECT_EQ(rec_.MixerLineName(0), "");
  EXPECT_FALSE(rec_.SelectMixerLine(0));
  EXPECT_EQ(rec_.MixerLineVolume(), 0u);

  ASSERT_TRUE(rec_.SelectDevice(0));
  EXPECT_EQ(rec_.SelectedDevice(), 0);
  EXPECT_FALSE(rec_.SelectDevice(-1));
  EXPECT_FALSE(rec_.SelectDevice(1));
  EXPECT_EQ(rec_.SelectedDevice(), 0) << "a bad index keeps the device";
  EXPECT_EQ(rec_.MixerLineCount(), 3);
  EXPECT_EQ(rec_.MixerLineName(1), "Line In");
  EXPECT_EQ(rec_.SelectedMixerLine(), 2) << "item 0 is the last line";

  ASSERT_TRUE(rec_.SelectMixerLine(0));
  EXPECT_EQ(capture_.mixer.mux, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(rec_.SelectedMixerLine(), 0);
  EXPECT_EQ(rec_.MixerLineType(-1), kLineTypeMicrophone);
  EXPECT_TRUE(rec_.SelectMixerLine(-1)) << "no entry chosen";
  EXPECT_EQ(capture_.mixer.mux, (std::vector<bool>{false, false, true}));

  rec_.SetMixerLineVolume(32760);
  EXPECT_EQ(capture_.mixer.volume[0][0], 32760u);
  EXPECT_EQ(capture_.mixer.volume[0][1], 32760u);
  // Makes the two channels differ, so the reading shows which one is used.
  capture_.mixer.volume[0][1] = 5;
  EXPECT_EQ(rec_.MixerLineVolume(), 32760u) << "the left channel's";

  ASSERT_TRUE(rec_.StartRecord(44100, 1));
  EXPECT_EQ(capture_.openedIndex, 0);
}

TEST_F(WaveInRecorderTest, MixerWithoutMultiplexerOrThatCannotOpen) {
  capture_.mixer.hasMux = false;
  ASSERT_TRUE(rec_.SelectDevice(0));
  EXPECT_FALSE(rec_.SelectMixerLine(1));
  EXPECT_EQ(rec_.SelectedMixerLine(), 2);
  capture_.mixerOpens = false;
  // Unlike a bad index, a mixer that fails to open clears the earlier selection.
  EXPECT_FALSE(rec_.SelectDevice(0));
  EXPECT_EQ(rec_.SelectedDevice(), -1);
  EXPECT_EQ(rec_.MixerLineCount(), 0);
}

}  // namespace
}  // namespace tb::audio
