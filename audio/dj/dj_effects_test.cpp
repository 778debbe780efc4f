#include "audio/dj/dj_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_song_state.h"
#include "audio/dx_effects.h"
#include "platform/audioctl/audio_test_support.h"
#include "settings/test_defaults.h"

namespace tb {
namespace {

using audio::ToneLevel;
using audioctl::testing::Left;
using audioctl::testing::RenderMix;
using audioctl::testing::WriteTones;

class DjEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    ctl_.ForceNullOutput(true);
    ctl_.Initialise(21, 0, 0, 0, -1, 0);
    SetViz3od(&ctl_);
    AudioState().CurrentMainPlayer = 1;
  }
  void TearDown() override { SetViz3od(nullptr); }
  // The level in dB of a tone played on the current deck after the pad moved to (y, x).
  double ToneDb(double freq, int32_t y, int32_t x) {
    const std::string path = dir_.Path("tone.wav");
    WriteTones(path, {{freq, 1.0, 0.25, 0.25}});
    ctl_.Load(1, path);
    ResetDjEqualizer();
    ApplyDjPadEffect(y, x);
    const audio::WavData out = RenderMix(ctl_, dir_, 800, [&] { ctl_.Play(1); });
    return 20 * std::log10(ToneLevel(Left(out, 0.4, 0.7), freq, 44100) / 0.25);
  }
  audio::AudioStream stream_;
  audioctl::AudioControl ctl_{&stream_};
  tb::testing::TempFolder dir_;
};

// Measured on the deck (the bands are two octaves wide, so neighbours add up): the bottom
// edge cuts the lows by more than its 15 dB per band and lifts 5000 Hz; the top edge cuts the
// highs and keeps the lows; the centre leaves every band flat.
TEST_F(DjEffects, ThePadsFilterShowsInTheDecksSpectrum) {
  EXPECT_LT(ToneDb(100, 1500, 0), -15);
  EXPECT_GT(ToneDb(5000, 1500, 0), 1);
  EXPECT_LT(ToneDb(9000, -1500, 0), -15);
  EXPECT_GT(ToneDb(100, -1500, 0), -1);
  for (double f : {100.0, 1400.0, 9000.0}) EXPECT_NEAR(ToneDb(f, 0, 0), 0, 0.1) << f;
}

// At 751 the correction applies: r0 = 1387 + 374.5 -> 1762, above 1500 so 1000; r2 =
// 282 - 374.5 -> -92 (halves to even). At the right edge r0 1717 becomes 1000.
TEST(DjResonance, TheRightHalfFollowsItsCurveWithTheLimits) {
  struct Case { int32_t x, r0, r1, r2; };
  for (Case c : {Case{0, 0, 0, 0}, Case{750, 1386, 488, 281}, Case{751, 1000, 488, -92}, Case{1500, 1000, 975, 1125}}) {
    const ResonanceValues r = DjResonance(c.x);
    EXPECT_EQ(r.r0, c.r0) << c.x;
    EXPECT_EQ(r.r1, c.r1) << c.x;
    EXPECT_EQ(r.r2, c.r2) << c.x;
  }
}

TEST_F(DjEffects, TheFlangerFollowsTheLeftHalfAndRestsOnBothDecks) {
  ResetDjFlanger(true);
  for (int16_t deck : {0, 1}) EXPECT_TRUE(ctl_.Player(deck)->Effects().Enabled(audioctl::kFlanger));
  SetDjFlangerDepth(1500);
  const audioctl::FlangerParams& f = DxRecords().flanger;
  EXPECT_FLOAT_EQ(f.wetDryMix, 100);
  EXPECT_FLOAT_EQ(f.delay, 1);
  EXPECT_FLOAT_EQ(f.depth, 34);
  SetDjFlangerDepth(-1);  // the right half: the flanger stays as it was
  EXPECT_FLOAT_EQ(DxRecords().flanger.wetDryMix, 100);
  ResetDjFlanger(false);
  EXPECT_FLOAT_EQ(DxRecords().flanger.wetDryMix, 0);
  for (int16_t deck : {0, 1}) EXPECT_FALSE(ctl_.Player(deck)->Effects().Enabled(audioctl::kFlanger));
}

// The pad's left edge sweeps a comb over the deck: a steady tone rises and falls in level, as
// it does not with the flanger at rest.
TEST_F(DjEffects, TheFlangerAtThePadsLeftEdgeSweepsASteadyTone) {
  const auto swing = [this](bool flanger) {
    const std::string path = dir_.Path("steady.wav");
    WriteTones(path, {{1000, 3.0, 0.25, 0.25}});
    ctl_.Load(1, path);
    ResetDjFlanger(flanger);
    if (flanger) SetDjFlangerDepth(1500);
    const audio::WavData out = RenderMix(ctl_, dir_, 2800, [&] { ctl_.Play(1); });
    const std::vector<float> x = Left(out, 0.3, 2.7);
    double lo = 1e9, hi = 0;
    for (size_t at = 0; at + 882 <= x.size(); at += 882) {  // 20 ms blocks
      const double rms = audio::Rms(std::vector<float>(x.begin() + long(at), x.begin() + long(at + 882)));
      lo = std::min(lo, rms);
      hi = std::max(hi, rms);
    }
    return hi / lo;
  };
  EXPECT_LT(swing(false), 1.05);
  EXPECT_GT(swing(true), 1.3);
}

TEST_F(DjEffects, ThePadJumpsDragsAndSpringsBackToTheCentre) {
  DjEffectPad pad;
  const audioctl::FlangerParams& f = DxRecords().flanger;
  pad.Press(false, 1500, 1500);
  EXPECT_EQ(pad.Left(), DjEffectPad::kRest);
  EXPECT_FLOAT_EQ(f.wetDryMix, 0);
  // Dragging is clamped to the pad; the right half leaves the flanger as the left half set it.
  pad.Move(true, -500, 4000);
  EXPECT_EQ(pad.Left(), -150);
  EXPECT_EQ(pad.Top(), 2850);
  EXPECT_FLOAT_EQ(f.wetDryMix, 100);
  pad.Move(false, 3000, 1500);  // not the left button alone: nothing moves
  EXPECT_EQ(pad.Left(), -150);
  pad.Move(true, 3000, 1500);
  EXPECT_FLOAT_EQ(f.wetDryMix, 100);
  pad.Move(true, 0, 3000);
  // Released in the bottom-left corner, the marker reaches the centre on the 43rd tick.
  pad.Release();
  int ticks = 0;
  while (pad.Springing() && ticks < 100) {
    pad.SpringTick();
    ++ticks;
  }
  EXPECT_EQ(ticks, 43);
  EXPECT_EQ(pad.Left(), DjEffectPad::kRest);
  EXPECT_EQ(pad.Top(), DjEffectPad::kRest);
  EXPECT_FLOAT_EQ(f.wetDryMix, 0);
}

TEST_F(DjEffects, HoldKeepsTheMarkerWhereItWasReleased) {
  DjEffectPad pad;
  pad.Press(false, 600, 600);
  pad.Press(true, 600, 600);  // a right click: Hold down
  EXPECT_TRUE(pad.Hold());
  pad.Release();
  EXPECT_FALSE(pad.Springing());
  EXPECT_EQ(pad.Left(), 450);
  pad.Press(true, 0, 0);  // Hold released: it springs back from where it stands
  EXPECT_FALSE(pad.Hold());
  EXPECT_TRUE(pad.Springing());
  EXPECT_EQ(pad.Left(), 450);
}

TEST_F(DjEffects, TheTempoSyncBringsTheNextSongToTheCurrentTempo) {
  struct Case {
    int kind;
    float currentBpm, nextBpm, audioRatio;
    double label;
    const char* shown;  // nullptr: nothing changes
    double ratio;
  };
  for (const Case& c : {Case{1, 120, 100, 1, 100, "120", 1.2}, Case{2, 120, 100, 0.9f, 0, "108%", 1.08},
                        Case{1, 120, 0, 1, 100, nullptr, 1}, Case{2, 0, 100, 1, 0, nullptr, 1},
                        Case{3, 120, 100, 1, 100, nullptr, 1}}) {
    DjDecks() = DjDeckState{};
    DjDecks().DeckBpm = {c.nextBpm, c.currentBpm};  // deck 1 is current
    AudioState().TempoRatio = c.audioRatio;
    const std::optional<std::string> shown = SyncNextTempo(c.kind, c.label);
    EXPECT_EQ(shown.has_value(), c.shown != nullptr) << c.kind << " " << c.nextBpm;
    if (shown && c.shown) {
      EXPECT_EQ(*shown, c.shown);
    }
    EXPECT_NEAR(DjDecks().NextTempoRatio, c.ratio, 1e-6);
  }
}

TEST_F(DjEffects, TheDeckSwitchesActOnTheCurrentOrTheOtherDeckAndReadBack) {
  ToggleDeckAutoWah(1);  // deck 1 is current: the other one is deck 0
  ToggleDeckPhaser(0);
  ReadBackDeckEffects();
  EXPECT_TRUE(DjDecks().DeckAutoWah[0]);
  EXPECT_FALSE(DjDecks().DeckAutoWah[1]);
  EXPECT_TRUE(DjDecks().DeckPhaser[1]);
  ToggleDeckAutoWah(1);
  ReadBackDeckEffects();
  EXPECT_FALSE(DjDecks().DeckAutoWah[0]);
}

}  // namespace
}  // namespace tb
