/*
 * Checks the WAV reader and writer, the mixing stream and the signal measures against values
 * worked out by hand. The stream tests attach sources that count or delay what the mixer asks of
 * them, and read those counts while another thread renders. No sound hardware is needed: the
 * stream runs on the null clock or renders into a temporary file. Sources are declared after the
 * stream and so die before it, which is why a test removes them or closes the stream before its
 * scope ends.
 */
#include "platform/audio/audio_stream.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/signal_measures.h"
#include "platform/audio/wav_file.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"

namespace tb::audio {
namespace {

namespace fs = std::filesystem;

// A constant source that counts what the mixer asked of it.
class ConstantSource : public MixSource {
 public:
  explicit ConstantSource(float left, float right) : left_(left), right_(right) {}
  void Render(float* out, int frames) noexcept override {
    for (int i = 0; i < frames; ++i) {
      out[2 * i] += left_;
      out[2 * i + 1] += right_;
    }
    frames_.fetch_add(frames);
  }
  uint64_t Frames() const { return frames_.load(); }

 private:
  float left_, right_;
  // Atomic because Render runs on the stream's thread while the test polls the count.
  std::atomic<uint64_t> frames_{0};
};

TEST(WavFile, RoundTripsIntegerAndFloatSamples) {
  tb::testing::TempFolder dir;
  const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
  for (bool isFloat : {false, true}) {
    const std::string path = dir.Path(isFloat ? "f.wav" : "i.wav");
    WavWriter w;
    ASSERT_TRUE(w.Open(path, 22050, 2, isFloat));
    // The count is in frames: 3 stereo frames use up the 6 floats.
    ASSERT_TRUE(w.Write(samples.data(), 3));
    ASSERT_TRUE(w.Close());
    WavData d;
    ASSERT_TRUE(ReadWavFile(path, &d));
    EXPECT_EQ(d.sampleRate, 22050);
    EXPECT_EQ(d.channels, 2);
    ASSERT_EQ(d.samples.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR(d.samples[i], samples[i], isFloat ? 0 : 1e-4);
  }
}

TEST(WavFile, KeepsTheOldFileUntilTheNewOneIsComplete) {
  tb::testing::TempFolder dir;
  const std::string path = dir.Path("song.wav");
  { std::ofstream(path) << "old"; }
  const float s[2] = {0.1f, 0.1f};
  {
    WavWriter w;
    ASSERT_TRUE(w.Open(path, 44100, 2));
    w.Write(s, 1);
    WavData d;
    EXPECT_FALSE(ReadWavFile(path, &d));  // still the old file
  }  // never closed: discarded
  std::ifstream in(path);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");
  // A single entry in the folder means that the discarded writer left no partial file beside
  // song.wav.
  EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()), fs::directory_iterator()), 1);
}

TEST(WavFile, RejectsWhatIsNoWav) {
  tb::testing::TempFolder dir;
  WavData d;
  EXPECT_FALSE(ReadWavFile(dir.Path("missing.wav"), &d));
  { std::ofstream(dir.Path("text.wav")) << "RIFF....WAVEnothing here"; }
  // RIFF and WAVE stand where a real header has them, but no valid chunk follows, so a reader that
  // checked only these two marks would accept the text.
  EXPECT_FALSE(ReadWavFile(dir.Path("text.wav"), &d));
}

TEST(AudioStream, NullClockConsumesBuffersInRealTime) {
  AudioStream stream;
  ConstantSource source(0.1f, 0.1f);
  ASSERT_TRUE(stream.AddSource(&source));
  const auto start = std::chrono::steady_clock::now();
  stream.OpenNull(256, true);
  // A quarter of a second is 11025 frames, reached with the 44th block of 256. The 10 seconds only
  // bound the wait if the clock stalls.
  tb::testing::WaitUntil([&] { return source.Frames() >= uint64_t(kEngineRate / 4); }, std::chrono::seconds(10));
  stream.Close();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_GE(source.Frames(), uint64_t(kEngineRate / 4)) << "the clock runs";
  // However late the clock thread wakes, it never takes more than the time that passed: a
  // clock that runs free is caught.
  EXPECT_LT(double(source.Frames()), seconds * kEngineRate * 1.2);
}

TEST(AudioStream, RemovedSourceIsNeverCalledAgain) {
  AudioStream stream;
  stream.OpenNull(64, false);  // as fast as it can, to meet the removal mid-mix
  ConstantSource staying(0, 0);  // its calls count the mixes
  ASSERT_TRUE(stream.AddSource(&staying));
  for (int round = 0; round < 50; ++round) {
    auto source = std::make_unique<ConstantSource>(0.1f, 0.1f);
    ASSERT_TRUE(stream.AddSource(source.get()));
    while (source->Frames() == 0) std::this_thread::yield();
    stream.RemoveSource(source.get());
    // Read after RemoveSource has returned, so any later call shows up as a higher count. Two
    // blocks are awaited because the first may belong to a mix already under way when mixed was
    // read.
    const uint64_t seen = source->Frames(), mixed = staying.Frames();
    while (staying.Frames() < mixed + 2 * 64) std::this_thread::yield();  // two mixes more
    EXPECT_EQ(source->Frames(), seen);
  }  // destroyed right after removal: TSAN would see a late call
  stream.Close();
}

// A source the file render waits on until the test lets it go, and which then still takes
// its time to get ready.
class LateSource : public ConstantSource {
 public:
  LateSource() : ConstantSource(0, 0) {}
  void WaitReady(int) override {
    waiting_.store(true);
    while (!letGo_.load()) std::this_thread::yield();
    // Keeps the wait busy after LetGo, so that a RemoveSource returning too early would overlap
    // with it. The relaxed steps order nothing between threads and so cannot hide a race on
    // retired_ from TSAN.
    for (int i = 0; i < 100000 && !retired_; ++i) steps_.fetch_add(1, std::memory_order_relaxed);
  }
  bool Waiting() const { return waiting_.load(); }
  void LetGo() { letGo_.store(true); }
  // What its owner does to a source it has removed, as freeing it would: TSAN sees a wait
  // that was still using it.
  void Retire() { retired_ = true; }

 private:
  std::atomic<bool> waiting_{false}, letGo_{false};
  std::atomic<int> steps_{0};
  // Plain, not atomic: an unordered read and write of it is a data race that TSAN reports, while
  // an atomic would pass unnoticed.
  bool retired_ = false;
};

TEST(AudioStream, ASourceRemovedWhileAFileRenderWaitsOnItIsFreedOnlyAfterTheWait) {
  tb::testing::TempFolder dir;
  AudioStream stream;
  ASSERT_TRUE(stream.OpenFile(dir.Path("out.wav")));
  auto source = std::make_unique<LateSource>();
  ASSERT_TRUE(stream.AddSource(source.get()));
  std::thread render([&] { stream.RenderFrames(4096); });
  while (!source->Waiting()) std::this_thread::yield();
  std::atomic<bool> removing{false};
  // RemoveSource blocks until the render's wait has ended, and that needs LetGo from the test
  // thread, so calling it there would deadlock. The flag shows only that this thread has got as
  // far as the call.
  std::thread remover([&] {
    removing.store(true);
    stream.RemoveSource(source.get());
  });
  while (!removing.load()) std::this_thread::yield();
  source->LetGo();
  remover.join();
  // The join orders this write after the return of RemoveSource, so only a wait that outlasted the
  // removal can race with it.
  source->Retire();
  render.join();
  EXPECT_TRUE(stream.CloseFile());
}

TEST(AudioStream, RendersIntoAFileAndClipsTheMix) {
  tb::testing::TempFolder dir;
  AudioStream stream;
  ConstantSource a(0.25f, -0.5f), b(1.0f, -0.25f);
  stream.AddSource(&a);
  ASSERT_TRUE(stream.OpenFile(dir.Path("out.wav")));
  EXPECT_EQ(stream.Kind(), OutputKind::File);
  uint64_t lastDone = 0;
  ASSERT_TRUE(stream.RenderFrames(3000, [&](uint64_t done, uint64_t total) {
    EXPECT_EQ(total, 3000u);
    lastDone = done;
  }));
  // The second render goes on in the same file: frames 0 to 2999 hold a alone, frames 3000 to 3999
  // hold a plus b.
  stream.AddSource(&b);
  ASSERT_TRUE(stream.RenderFrames(1000));
  ASSERT_TRUE(stream.CloseFile());
  EXPECT_EQ(lastDone, 3000u);
  EXPECT_EQ(stream.Kind(), OutputKind::Null);
  // CloseFile has put the stream back on the null clock with a and b still attached, so it must
  // stop before they are destroyed.
  stream.Close();
  WavData d;
  ASSERT_TRUE(ReadWavFile(dir.Path("out.wav"), &d));
  ASSERT_EQ(d.Frames(), 4000u);
  EXPECT_NEAR(d.samples[0], 0.25f, 1e-3);
  EXPECT_NEAR(d.samples[1], -0.5f, 1e-3);
  // Frame 3500 lies in the second part, and its left sample is number 7000 of the interleaved
  // data. The right one, -0.5 - 0.25 = -0.75, is within range and stays as it is.
  EXPECT_NEAR(d.samples[2 * 3500], 1.0f, 1e-3);  // 1.25 clipped
  EXPECT_NEAR(d.samples[2 * 3500 + 1], -0.75f, 1e-3);
}

TEST(AudioStream, MissingDeviceFallsBackToTheNullClock) {
  if (!ListOutputDevices(OutputKind::Jack).empty()) GTEST_SKIP() << "a JACK server runs here";
  AudioStream stream;
  ConstantSource source(0, 0);
  stream.AddSource(&source);
  EXPECT_FALSE(stream.OpenDevice(OutputKind::Jack, 0, 256));
  EXPECT_FALSE(stream.LastError().empty());
  EXPECT_EQ(stream.Kind(), OutputKind::Null);
  // The time limit turns a clock that never starts into a failed check instead of a hang.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (source.Frames() == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  EXPECT_GT(source.Frames(), 0u);  // the program goes on, on the clock
  stream.Close();
}

TEST(SignalMeasures, FindPitchAndToneLevel) {
  std::vector<float> x;
  // 8820 samples are 0.2 seconds: 88 whole periods of 440 Hz and 200 of 1000 Hz. Whole periods
  // make the RMS 0.5 / sqrt(2), about 0.354, and keep the tone from leaking into the level at 1000
  // Hz.
  for (int i = 0; i < 8820; ++i) x.push_back(0.5f * std::sin(2 * M_PI * 440 * i / 44100.0));
  EXPECT_NEAR(Pitch(x, 44100), 440, 1);
  EXPECT_NEAR(ToneLevel(x, 440, 44100), 0.5, 0.02);
  EXPECT_LT(ToneLevel(x, 1000, 44100), 0.01);
  EXPECT_NEAR(Rms(x), 0.5 / std::sqrt(2.0), 1e-3);
}

}  // namespace
}  // namespace tb::audio
