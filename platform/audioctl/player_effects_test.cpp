#include "platform/audioctl/player_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/signal_measures.h"

namespace tb::audioctl {
namespace {

using audio::Channel;
using audio::Rms;
using audio::ToneLevel;

constexpr int kRate = 44100;

// Interleaved stereo: a sine on both sides, optionally with silence after it.
std::vector<float> Tone(double freq, double seconds, double amp, double silence = 0) {
  std::vector<float> x;
  for (int i = 0; i < int(seconds * kRate); ++i) {
    const float s = float(amp * std::sin(2 * M_PI * freq * i / kRate));
    x.push_back(s);
    x.push_back(s);
  }
  x.resize(x.size() + size_t(silence * kRate) * 2, 0.0f);
  return x;
}

void Process(PlayerEffects& fx, std::vector<float>& x) {
  for (size_t at = 0; at < x.size() / 2; at += 512)
    fx.Process(&x[at * 2], int(std::min<size_t>(512, x.size() / 2 - at)));
}

std::vector<float> Left(const std::vector<float>& x, double from, double to) {
  return Channel(x, 2, 0, size_t(from * kRate), size_t(to * kRate));
}

TEST(PlayerEffects, OffByDefaultAndSwitchedPerEffect) {
  PlayerEffects fx(kRate);
  auto x = Tone(440, 0.5, 0.5);
  const auto dry = x;
  Process(fx, x);
  EXPECT_EQ(x, dry);
  fx.SetEnabled(kEcho, true);
  EXPECT_TRUE(fx.Enabled(kEcho));
  EXPECT_FALSE(fx.Enabled(kFlanger));
  EXPECT_FALSE(fx.SetParams(5, &dry));  // no effect of that number
}

TEST(PlayerEffects, EchoRepeatsAfterItsDelay) {
  PlayerEffects fx(kRate);
  EchoParams p{50, 0, 250, 400, 0};
  fx.SetParams(kEcho, &p);
  fx.SetEnabled(kEcho, true);
  auto x = Tone(1000, 0.1, 0.5, 0.6);
  Process(fx, x);
  // The first repeat on the left at 250 ms, on the right at 400 ms, at half the level.
  EXPECT_NEAR(ToneLevel(Left(x, 0.26, 0.34), 1000, kRate), 0.25, 0.02);
  EXPECT_LT(Rms(Left(x, 0.36, 0.6)), 1e-4);  // no feedback: one repeat only
  EXPECT_LT(Rms(Channel(x, 2, 1, size_t(0.26 * kRate), size_t(0.39 * kRate))), 1e-4);
  EXPECT_NEAR(ToneLevel(Channel(x, 2, 1, size_t(0.41 * kRate), size_t(0.49 * kRate)), 1000, kRate), 0.25, 0.02);
}

TEST(PlayerEffects, ReverbLeavesATailThatTheTimeLengthens) {
  auto tail = [](float timeMs) {
    PlayerEffects fx(kRate);
    WavesReverbParams p{0, 0, timeMs, 0.5f};
    fx.SetParams(kWavesReverb, &p);
    fx.SetEnabled(kWavesReverb, true);
    auto x = Tone(500, 0.2, 0.5, 1.0);
    Process(fx, x);
    return Rms(Left(x, 0.6, 0.9));
  };
  const double shortTail = tail(300), longTail = tail(2500);
  EXPECT_GT(longTail, 1e-3);
  EXPECT_GT(longTail, shortTail * 5);
}

// The delay lines share one block: each effect keeps its own, whatever else runs beside it.
TEST(PlayerEffects, TheFlangerTheEchoAndTheReverbTogetherSoundAsEachInTurn) {
  const auto on = [](PlayerEffects& fx, std::initializer_list<int> effects) {
    for (int effect : effects) fx.SetEnabled(effect, true);
  };
  PlayerEffects together(kRate), flanger(kRate), echo(kRate), reverb(kRate);
  on(together, {kFlanger, kEcho, kWavesReverb});
  on(flanger, {kFlanger});
  on(echo, {kEcho});
  on(reverb, {kWavesReverb});
  auto x = Tone(700, 0.3, 0.5, 1.5);
  auto y = x;
  Process(together, x);
  for (PlayerEffects* fx : {&flanger, &echo, &reverb}) Process(*fx, y);
  EXPECT_GT(Rms(Left(x, 0.5, 1.8)), 1e-3);
  EXPECT_EQ(x, y);
}

TEST(PlayerEffects, EqualiserBoostsAndCutsItsBand) {
  struct Case { float gain; double want; };
  for (auto c : {Case{12, 0.5 * std::pow(10, 12 / 20.0)}, Case{-12, 0.5 * std::pow(10, -12 / 20.0)}, Case{0, 0.5}}) {
    PlayerEffects fx(kRate);
    ParamEqParams p{1000, 12, c.gain};
    fx.SetParams(kParamEq, &p);
    fx.SetEnabled(kParamEq, true);
    auto x = Tone(1000, 0.5, 0.5);
    auto far = Tone(8000, 0.5, 0.5);
    Process(fx, x);
    EXPECT_NEAR(ToneLevel(Left(x, 0.2, 0.5), 1000, kRate), c.want, c.want * 0.05) << c.gain;
    PlayerEffects fx2(kRate);
    fx2.SetParams(kParamEq, &p);
    fx2.SetEnabled(kParamEq, true);
    Process(fx2, far);
    EXPECT_NEAR(ToneLevel(Left(far, 0.2, 0.5), 8000, kRate), 0.5, 0.05) << c.gain;  // three octaves away
  }
  // The bands of the track equaliser.
  PlayerEffects fx(kRate);
  ASSERT_TRUE(fx.AddEqBand(80, 36, 0));
  ASSERT_TRUE(fx.AddEqBand(1500, 24, -12));
  EXPECT_TRUE(fx.AddEqBand(1500, 24, 12));  // the same frequency changes that band
  EXPECT_EQ(fx.EqBandCount(), 2);
  auto x = Tone(1500, 0.5, 0.25);
  Process(fx, x);
  EXPECT_NEAR(ToneLevel(Left(x, 0.2, 0.5), 1500, kRate), 0.25 * std::pow(10, 12 / 20.0), 0.05);
  EXPECT_TRUE(fx.RemoveEqBand(80));
  EXPECT_FALSE(fx.RemoveEqBand(81));
  EXPECT_EQ(fx.EqBandCount(), 1);
}

TEST(PlayerEffects, CompressorLowersLoudPassagesOnly) {
  auto level = [](double amp) {
    PlayerEffects fx(kRate);
    CompressorParams p{0, 3, 100, -20, 4, 0};
    fx.SetParams(kCompressor, &p);
    fx.SetEnabled(kCompressor, true);
    auto x = Tone(300, 0.6, amp);
    Process(fx, x);
    return ToneLevel(Left(x, 0.3, 0.6), 300, kRate);
  };
  EXPECT_NEAR(level(0.05), 0.05, 0.003);  // below -20 dB: untouched
  // 0 dB peak, 20 dB over the threshold at 4:1: 15 dB down.
  EXPECT_NEAR(20 * std::log10(level(1.0)), -15, 1.5);
}

TEST(PlayerEffects, DistortionAddsHarmonicsAndTheGainLowersTheLevel) {
  auto harmonics = [](float edge, float gain) {
    PlayerEffects fx(kRate);
    DistortionParams p{gain, edge, 2400, 2400, 8000};
    fx.SetParams(kDistortion, &p);
    fx.SetEnabled(kDistortion, true);
    auto x = Tone(200, 0.5, 0.8);
    Process(fx, x);
    const auto seg = Left(x, 0.2, 0.5);
    return std::pair(ToneLevel(seg, 600, kRate) / ToneLevel(seg, 200, kRate), Rms(seg));
  };
  const auto soft = harmonics(5, 0), hard = harmonics(80, 0), quiet = harmonics(80, -20);
  EXPECT_GT(hard.first, soft.first * 2);  // more edge, more of the third harmonic
  EXPECT_NEAR(quiet.second, hard.second / 10, hard.second * 0.02);
}

TEST(PlayerEffects, FlangerCombsTheSound) {
  PlayerEffects fx(kRate);
  FlangerParams p{50, 0, 0, 0.25f, 1, 1, 0};  // fixed 1 ms delay: notches at 500 Hz, 1500 Hz...
  fx.SetParams(kFlanger, &p);
  fx.SetEnabled(kFlanger, true);
  auto notch = Tone(500, 0.5, 0.5), peak = Tone(1000, 0.5, 0.5);
  Process(fx, notch);
  PlayerEffects fx2(kRate);
  fx2.SetParams(kFlanger, &p);
  fx2.SetEnabled(kFlanger, true);
  Process(fx2, peak);
  EXPECT_LT(ToneLevel(Left(notch, 0.2, 0.5), 500, kRate), 0.05);
  EXPECT_NEAR(ToneLevel(Left(peak, 0.2, 0.5), 1000, kRate), 0.5, 0.03);
}

TEST(PlayerEffects, VocalRemoverCancelsTheCentreOnly) {
  PlayerEffects fx(kRate);
  fx.SetVocalRemover(100);
  EXPECT_EQ(fx.VocalRemover(), 100);
  std::vector<float> x;
  for (int i = 0; i < kRate / 2; ++i) {
    const float voice = float(0.4 * std::sin(2 * M_PI * 700 * i / kRate));
    const float guitar = float(0.3 * std::sin(2 * M_PI * 300 * i / kRate));
    x.push_back(voice + guitar);  // the guitar on the left only
    x.push_back(voice);
  }
  Process(fx, x);
  const auto left = Left(x, 0.1, 0.5);
  EXPECT_LT(ToneLevel(left, 700, kRate), 0.01);
  EXPECT_NEAR(ToneLevel(left, 300, kRate), 0.15, 0.01);
}

// The level of a tone in each tenth of a second after the effect.
std::vector<double> LevelsOverTime(PlayerEffects& fx, double freq, double seconds) {
  auto x = Tone(freq, seconds, 0.5);
  Process(fx, x);
  std::vector<double> levels;
  for (double t = 0.1; t + 0.1 <= seconds; t += 0.1) levels.push_back(ToneLevel(Left(x, t, t + 0.1), freq, kRate) / 0.5);
  return levels;
}

TEST(PlayerEffects, AnEqualiserBandTakesItsNewGainAndLeavesOtherFrequencies) {
  PlayerEffects fx(kRate);
  ASSERT_TRUE(fx.AddEqBand(1000, 24, 0));
  EXPECT_FALSE(fx.SetEqBandGain(1001, -15));  // no band there
  ASSERT_TRUE(fx.SetEqBandGain(1000, -15));
  const double at = LevelsOverTime(fx, 1000, 0.5).back();
  EXPECT_NEAR(20 * std::log10(at), -15, 0.5);
  EXPECT_GT(LevelsOverTime(fx, 60, 0.5).back(), 0.85);
  EXPECT_EQ(fx.EqBandCount(), 1);
}

// The phaser held still (sweep rate 0) sits at 100 Hz x 2^3.5: its four all-passes turn a
// tone there round once (it doubles with the dry sound) and cancel it where each turns 45 degrees.
TEST(PlayerEffects, ThePhaserCutsANotchThatItsSweepMoves) {
  PlayerEffects fx(kRate);
  SweepParams still{0.5f, 0.5f, 0, 0, 7, 100};
  fx.SetParams(kPhaser, &still);
  fx.SetEnabled(kPhaser, true);
  const double centre = 100 * std::exp2(3.5);
  EXPECT_GT(LevelsOverTime(fx, centre, 0.5).back(), 0.95);
  EXPECT_LT(LevelsOverTime(fx, centre * std::tan(M_PI / 8), 0.5).back(), 0.05);
  EXPECT_LT(LevelsOverTime(fx, centre * std::tan(3 * M_PI / 8), 0.5).back(), 0.05);

  SweepParams moving{0.5f, 0.5f, 0, 1, 7, 100};
  fx.SetParams(kPhaser, &moving);
  const auto levels = LevelsOverTime(fx, 470, 1.2);
  EXPECT_LT(*std::min_element(levels.begin(), levels.end()), 0.3);
  EXPECT_GT(*std::max_element(levels.begin(), levels.end()), 0.8);
}

// The wah's band sweeps 50 Hz to 50 x 2^4.3 Hz twice a second: a tone inside that range swells
// and fades; without the effect it stays level.
TEST(PlayerEffects, TheAutoWahSwellsAToneAsItsBandPasses) {
  PlayerEffects fx(kRate);
  SweepParams wah{0, 1, 0, 2, 4.3f, 50};
  fx.SetParams(kAutoWah, &wah);
  fx.SetEnabled(kAutoWah, true);
  std::vector<double> levels;
  auto x = Tone(500, 1.0, 0.5);
  Process(fx, x);
  for (double t = 0.1; t < 0.95; t += 0.025) levels.push_back(ToneLevel(Left(x, t, t + 0.025), 500, kRate));
  EXPECT_GT(*std::max_element(levels.begin(), levels.end()), 0.3);
  EXPECT_LT(*std::min_element(levels.begin(), levels.end()), 0.1);
  fx.SetEnabled(kAutoWah, false);
  const auto plain = LevelsOverTime(fx, 500, 0.5);
  EXPECT_NEAR(*std::min_element(plain.begin(), plain.end()), 1.0, 0.01);
}

}  // namespace
}  // namespace tb::audioctl
