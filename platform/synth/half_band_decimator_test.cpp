#include "platform/synth/half_band_decimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/signal_measures.h"

namespace tb::synth {
namespace {

constexpr double kInRate = 88200, kOutRate = 44100;

// One second of a sine at 88.2 kHz through the decimator in blocks of `block` output frames.
std::vector<float> Decimated(double hz, int block = 256) {
  HalfBandDecimator d(block);
  const size_t frames = size_t(kOutRate);
  std::vector<float> out((frames + size_t(block) - 1) / size_t(block) * size_t(block));
  for (size_t at = 0; at < frames; at += size_t(block)) {
    float* in = d.Input(block);
    for (int i = 0; i < 2 * block; ++i) in[i] = float(std::sin(2 * M_PI * hz * double(2 * at + size_t(i)) / kInRate));
    d.Decimate(&out[at], block);
  }
  out.resize(frames);
  return out;
}

double Db(double gain) { return 20 * std::log10(std::max(gain, 1e-12)); }

// What the synth plays passes untouched; the images above 24 kHz, which would fold back into
// the audible band, are gone.
TEST(HalfBandDecimatorTest, PassesTheAudibleBandAndRemovesImages) {
  for (double hz : {50.0, 1000.0, 9000.0, 15000.0, 18000.0, 20000.0}) {
    const auto out = Decimated(hz);
    const std::vector<float> steady(out.begin() + 1000, out.end());
    EXPECT_NEAR(Db(audio::ToneLevel(steady, hz, kOutRate)), 0, 0.1) << hz;
  }
  for (double hz : {24000.0, 26000.0, 30000.0, 38000.0, 44000.0}) {
    const auto out = Decimated(hz);
    const std::vector<float> steady(out.begin() + 1000, out.end());
    // Whatever folds back, at any frequency, is the Rms of a sine of amplitude 1 less 60 dB.
    EXPECT_LT(Db(audio::Rms(steady) * std::sqrt(2.0)), -60) << hz;
  }
}

// The history carries across calls: blocks of any size give the same samples as one long
// block, and an impulse comes out kDelay frames later.
TEST(HalfBandDecimatorTest, BlocksJoinSeamlesslyWithAFixedDelay) {
  const auto whole = Decimated(3000, 4410);
  for (int block : {1, 7, 64, 441}) {
    const auto pieces = Decimated(3000, block);
    for (size_t i = 0; i < whole.size(); i += 97) ASSERT_NEAR(pieces[i], whole[i], 1e-5) << block << " " << i;
  }
  HalfBandDecimator d(64);
  std::vector<float> out(64);
  d.Input(64)[20] = 1;  // input 20 is output frame 10
  d.Decimate(out.data(), 64);
  size_t peak = 0;
  for (size_t i = 0; i < out.size(); ++i)
    if (std::fabs(out[i]) > std::fabs(out[peak])) peak = i;
  EXPECT_EQ(peak, size_t(10 + HalfBandDecimator::kDelay));
  EXPECT_NEAR(out[peak], 0.5, 1e-6);
  d.Reset();
  d.Input(64);
  d.Decimate(out.data(), 64);
  EXPECT_EQ(audio::Peak(out), 0.0);
}

}  // namespace
}  // namespace tb::synth
