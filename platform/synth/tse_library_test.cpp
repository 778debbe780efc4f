#include "platform/synth/tse_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "platform/audio/signal_measures.h"
#include "platform/audio/wav_file.h"

namespace tb::synth {
namespace {

using audio::Channel;
using audio::Pitch;
using audio::Rms;

// Renders the renderer alone for `seconds` after `start`, as interleaved stereo.
std::vector<float> RenderAlone(FluidRenderer& r, double seconds) {
  std::vector<float> out, block(2 * 512);
  for (size_t done = 0; done < size_t(seconds * 44100); done += 512) {
    std::fill(block.begin(), block.end(), 0.0f);
    r.Render(block.data(), 512);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

void Send(FluidRenderer& r, std::initializer_list<uint8_t> bytes) {
  std::vector<uint8_t> b(bytes);
  ASSERT_TRUE(r.SendMidi(b.data(), b.size()));
}

class FluidRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(r.Start({}, 64)); }
  // A near-sine instrument on a channel, playing A4.
  void Ocarina(uint8_t ch, uint8_t note = 69) {
    Send(r, {uint8_t(0xC0 | ch), 79});
    Send(r, {uint8_t(0x90 | ch), note, 110});
  }
  FluidRenderer r;
};

TEST_F(FluidRendererTest, RendersANoteOfTheRightPitch) {
  struct Case { uint8_t note; double hz; };
  for (auto c : {Case{69, 440}, Case{57, 220}, Case{81, 880}}) {
    ASSERT_TRUE(r.Start({}, 64));
    Ocarina(0, c.note);
    auto out = RenderAlone(r, 0.8);
    EXPECT_NEAR(Pitch(Channel(out, 2, 0, 13000, 30000), 44100), c.hz, c.hz * 0.01) << int(c.note);
  }
}

TEST_F(FluidRendererTest, FineTuningShiftsEveryChannel) {
  r.SetFineTuning(50);
  Ocarina(3);
  auto out = RenderAlone(r, 0.8);
  EXPECT_NEAR(Pitch(Channel(out, 2, 0, 13000, 30000), 44100), 440 * std::pow(2.0, 50 / 1200.0), 2.5);
  r.SetFineTuning(500);  // kept within a semitone either way
  Send(r, {0x93, 69, 0});
  Ocarina(4);
  out = RenderAlone(r, 0.8);
  EXPECT_NEAR(Pitch(Channel(out, 2, 0, 13000, 30000), 44100), 440 * std::pow(2.0, 100 / 1200.0), 3);
}

TEST_F(FluidRendererTest, EachChannelHasItsOwnBus) {
  r.SetBusPan(0, -50);  // channel 1 hard left
  r.SetBusPan(1, 50);   // channel 2 hard right
  // The dry sound only: reverb and chorus are shared by all channels.
  r.SetReverb(0, 0.5, 0.5, 1);
  r.SetChorus(0);
  Ocarina(0, 69);
  auto out = RenderAlone(r, 0.5);
  EXPECT_GT(Rms(Channel(out, 2, 0, 8000)), 0.01);
  EXPECT_LT(Rms(Channel(out, 2, 1, 8000)), 1e-4);
  EXPECT_GT(r.TakeBusPeak(0), 0.01f);
  EXPECT_EQ(r.TakeBusPeak(1), 0.0f);
  Send(r, {0x80, 69, 0});
  Ocarina(1, 69);
  out = RenderAlone(r, 0.8);
  EXPECT_GT(Rms(Channel(out, 2, 1, 25000)), 0.01);
  EXPECT_LT(Rms(Channel(out, 2, 0, 25000)), Rms(Channel(out, 2, 1, 25000)) * 0.05);
  r.SetBusLevel(1, 0);
  out = RenderAlone(r, 0.2);
  EXPECT_LT(Rms(Channel(out, 2, 1)), 1e-4);
}

TEST_F(FluidRendererTest, PolyphonyRaisedAfterALowStartSoundsEveryNote) {
  // Forty notes at once: eight voices keep eight of them, the settings window's most all.
  const auto chord = [&](int polyphony) {
    EXPECT_TRUE(r.Start({}, 8));
    r.SetPolyphony(polyphony);
    Send(r, {0xC0, 79});
    for (uint8_t key = 40; key < 80; ++key) Send(r, {0x90, key, 100});
    return Rms(RenderAlone(r, 0.3));
  };
  const double few = chord(8);
  EXPECT_GT(few, 0.001);
  EXPECT_GT(chord(128), few * 1.6);
}

TEST_F(FluidRendererTest, ChannelAndMasterEffectsChangeTheSound) {
  auto level = [&](const std::function<void()>& setUp) {
    EXPECT_TRUE(r.Start({}, 64));
    setUp();
    Ocarina(0);
    auto out = RenderAlone(r, 0.8);
    return Rms(Channel(out, 2, 0, 13000));
  };
  const double plain = level([] {});
  EXPECT_GT(plain, 0.01);
  EXPECT_GT(level([&] { r.SetBusDistortion(0, 127); }), plain * 1.5);  // driven into saturation
  EXPECT_LT(level([&] { r.SetBusFilter(0, 127); }), plain * 0.5);      // a closed low-pass
  EXPECT_LT(level([&] { r.SetMasterCompressor(true, 0, -40, 10); }), plain * 0.5);
  EXPECT_GT(level([&] { r.SetMasterParamEq(true, 440, 12, 12); }), plain * 2.5);
  int gains[3] = {0, -100, 0};
  EXPECT_LT(level([&] { r.SetEqGains(gains, 3); r.SetEqBand(1, 440, 24); r.SetEqEnabled(true, 3); }), plain * 0.5);
  EXPECT_NEAR(level([&] { r.SetMasterGain(0.5f); }), plain * 0.5, plain * 0.05);
}

TEST_F(FluidRendererTest, ControllerEightyFiveFeedsTheDelay) {
  r.SetDelay(0, 300, 300, false);
  Send(r, {0xB0, 85, 127});
  Send(r, {0xC0, 115});  // a short woodblock
  Send(r, {0x90, 60, 127});
  auto out = RenderAlone(r, 0.1);
  Send(r, {0x80, 60, 0});
  auto later = RenderAlone(r, 0.6);
  // The hit comes back after 300 ms.
  const auto left = Channel(later, 2, 0);
  const double echoPart = Rms(std::vector<float>(left.begin() + 8820, left.begin() + 10584));
  EXPECT_GT(echoPart, 1e-3);
  EXPECT_FALSE(r.SendMidi(nullptr, 0));
  const uint8_t clock = 0xF8;
  EXPECT_FALSE(r.SendMidi(&clock, 1));
}

// The audio callback's clock for the timing test: one 256-frame block further per call.
int64_t gFakeNowNs = 0;
int64_t FakeNowNs() { return gFakeNowNs; }

struct Hits {
  std::vector<double> lag;  // frames from each hit's moment to its onset
  uint64_t late = 0;        // hits the renderer took after their block had begun
};

// Woodblock hits 150 ms apart, each due at a further frame offset across a few of the synth's
// blocks, rendered in 256-frame blocks on the fake clock; each is posted once every callback
// before postedAfterNs(its moment) has run, as the clock thread hands it over.
template <class PostedAfter>
Hits TimedHits(PostedAfter postedAfterNs) {
  constexpr int kBlock = 256;
  constexpr int64_t kBlockNs = int64_t(1e9 * kBlock / 44100);
  gFakeNowNs = 1000000000;
  FluidRenderer r(&FakeNowNs);
  if (!r.Start({}, 64)) return {};
  r.SetReverb(0, 0.5, 0.5, 1);  // each hit alone in the sound
  r.SetChorus(0);
  Send(r, {0xC0, 115});
  std::vector<float> out, block(2 * kBlock);
  auto render = [&](int blocks) {
    for (int b = 0; b < blocks; ++b) {
      std::fill(block.begin(), block.end(), 0.0f);
      r.Render(block.data(), kBlock);
      out.insert(out.end(), block.begin(), block.end());
      gFakeNowNs += kBlockNs;
    }
  };
  render(1);
  const int64_t startNs = 1000000000;  // frame 0 of the first block
  std::vector<double> dueFrames;
  for (int offset = 0; offset < 128; offset += 3) {
    const double frame = 44100 * 0.15 * double(dueFrames.size() + 1) + offset;
    const uint8_t on[3] = {0x90, 76, 120}, off[3] = {0x80, 76, 0};
    const auto dueNs = startNs + int64_t(frame * 1e9 / 44100);
    while (gFakeNowNs < postedAfterNs(dueNs, kBlockNs)) render(1);
    if (!r.SendMidi(on, 3, dueNs) || !r.SendMidi(off, 3, dueNs + 50000000)) return {};
    dueFrames.push_back(frame);
  }
  render(40);
  const auto left = Channel(out, 2, 0);
  const float threshold = float(audio::Peak(left) * 0.05);
  Hits hits;
  for (double frame : dueFrames) {
    const std::vector<float> part(left.begin() + long(frame), left.begin() + long(frame) + 3000);
    hits.lag.push_back(double(audio::FirstAbove(part, threshold)));
  }
  hits.late = r.LateMidi();
  return hits;
}

// No hit lands further than half of the synth's 64-frame block (32 frames) from where the
// others put it.
void ExpectTogether(const std::vector<double>& lag) {
  ASSERT_FALSE(lag.empty());
  std::vector<double> sorted = lag;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  for (size_t i = 0; i < lag.size(); ++i) EXPECT_LE(std::fabs(lag[i] - median), 33) << "hit " << i;
}

// Hits posted a whole block ahead, as the clock thread could, sound at their own moments.
TEST(FluidRendererTiming, TimedNotesLandWithinHalfTheSynthsBlock) {
  const Hits hits = TimedHits([](int64_t dueNs, int64_t blockNs) { return dueNs - blockNs; });
  ExpectTogether(hits.lag);
  EXPECT_EQ(hits.late, 0u);
}

// The clock thread wakes at a hit's moment and hands it over a little after it, when the
// callback of the block it falls in may have begun: up to the hand-over allowance later,
// whatever the phase, it still sounds at its own moment.
TEST(FluidRendererTiming, HitsHandedOverAfterTheirMomentStillLandOnTime) {
  for (const int64_t lateNs : {int64_t(0), FluidRenderer::kHandOverNs / 2, FluidRenderer::kHandOverNs * 9 / 10}) {
    const Hits hits = TimedHits([lateNs](int64_t dueNs, int64_t) { return dueNs + lateNs + 1; });
    ExpectTogether(hits.lag);
    EXPECT_EQ(hits.late, 0u) << lateNs;
  }
}

// The FluidSynth library attached to a stream, fed from many threads at once.
TEST(FluidTse, InitRendersThroughTheStreamAndStopSilences) {
  audio::AudioStream stream;
  SetTseStream(&stream);
  FluidTse& tse = FluidSynthLibrary();
  std::string soundSet = "";
  Tse_Init_engine(0, 200, 100, 64, 1, 0, soundSet, "", "", -1, 0, 0, 0);
  ASSERT_TRUE(tse.Running());
  const auto path = (std::filesystem::temp_directory_path() / ("tb_tse_" + std::to_string(::getpid()) + ".wav")).string();
  ASSERT_TRUE(stream.OpenFile(path));
  TseLibrary::Bytes12 program{0xC0, 79}, note{0x90, 69, 110};
  Tse_midi_send_data(3, program);
  Tse_midi_send_data(128, note);
  std::vector<std::thread> senders;
  for (int t = 0; t < 4; ++t)
    senders.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        const uint8_t cc[3] = {uint8_t(0xB0 | (t + 4)), 7, uint8_t(i % 128)};
        SendSynthMidi(cc, 3);
      }
    });
  stream.RenderFrames(44100);
  for (auto& s : senders) s.join();
  ASSERT_TRUE(stream.CloseFile());
  audio::WavData d;
  ASSERT_TRUE(audio::ReadWavFile(path, &d));
  std::filesystem::remove(path);
  EXPECT_NEAR(Pitch(Channel(d.samples, 2, 0, 13000, 30000), 44100), 440, 4);
  // The GS reset as the engine reset sends it: sound goes on afterwards.
  TseLibrary::Bytes12 gs{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7, 0};
  Tse_midi_send_data(12, gs);
  Tse_Stop_engine(0);
  EXPECT_FALSE(tse.Running());
  const uint8_t more[3] = {0x90, 60, 100};
  EXPECT_FALSE(SendSynthMidi(more, 3));
  stream.Close();
  SetTseStream(nullptr);
}

TEST(FluidTse, AStartTakesWhatWasPreparedForItsOwnSoundSetOnly) {
  audio::AudioStream stream;
  SetTseStream(&stream);
  FluidTse& tse = FluidSynthLibrary();
  const std::string font = kDefaultSoundFont;
  struct Case {
    const char* what;
    std::string prepared, started;
    int given;  // the SoundFonts of the sound set loaded (0: the default one stands in)
  };
  for (const Case& c : {Case{"as prepared", font, font, 1},
                        Case{"the default prepared, a SoundFont started", "", font, 1},
                        Case{"a SoundFont prepared, the default started", font, "", 0}}) {
    tse.Prepare(c.prepared, 64);
    std::string soundSet = c.started;
    Tse_Init_engine(0, 200, 100, 64, 1, 0, soundSet, "", "", -1, 0, 0, 0);
    EXPECT_TRUE(tse.Running()) << c.what;
    EXPECT_EQ(tse.Renderer().LoadedSoundFonts(), c.given) << c.what;
    EXPECT_TRUE(tse.Prepared()) << c.what;  // nothing left loading
  }
  Tse_Stop_engine(0);
  SetTseStream(nullptr);
}

TEST(FluidTse, DrumChannelPlaysTheKit) {
  FluidRenderer r;
  ASSERT_TRUE(r.Start({}, 64));
  r.SetDrumChannel(0, true);
  const uint8_t snare[3] = {0x90, 38, 127};
  r.SendMidi(snare, 3);
  auto out = RenderAlone(r, 0.3);
  // A drum hit has no steady pitch, unlike every melodic program.
  const auto left = Channel(out, 2, 0, 2000, 8000);
  EXPECT_GT(Rms(left), 1e-3);
  EXPECT_EQ(Pitch(left, 44100, 100, 1000) > 0 && std::fabs(Pitch(left, 44100, 100, 1000) - 73.4) < 1, false);
}

}  // namespace
}  // namespace tb::synth

namespace tb::synth {
namespace {

class DrumParametersTest : public FluidRendererTest {
 protected:
  // A GS drum instrument parameter of a key on channel 10.
  void DrumNrpn(uint8_t number, uint8_t key, uint8_t value) {
    Send(r, {0xB9, 99, number});
    Send(r, {0xB9, 98, key});
    Send(r, {0xB9, 6, value});
  }
  std::vector<float> Hit(uint8_t key) {
    Send(r, {0x99, key, 120});
    auto out = RenderAlone(r, 0.4);
    Send(r, {0x89, key, 0});
    RenderAlone(r, 0.6);  // let it die away
    return out;
  }
  void SetUp() override {
    FluidRendererTest::SetUp();
    r.SetReverb(0, 0.5, 0.5, 1);
    r.SetChorus(0);
  }
};

constexpr uint8_t kCowbell = 56;

TEST_F(DrumParametersTest, AKitNotesTuneMovesItsPitchAndItsPanItsPlace) {
  const double plain = Pitch(Channel(Hit(kCowbell), 2, 0, 400, 6000), 44100, 200, 2000);
  ASSERT_GT(plain, 200);
  DrumNrpn(24, kCowbell, 64 + 12);  // an octave up
  EXPECT_NEAR(Pitch(Channel(Hit(kCowbell), 2, 0, 400, 6000), 44100, 200, 4000) / plain, 2.0, 0.06);
  DrumNrpn(24, kCowbell, 64);
  EXPECT_NEAR(Pitch(Channel(Hit(kCowbell), 2, 0, 400, 6000), 44100, 200, 2000) / plain, 1.0, 0.03);

  auto balance = [](const std::vector<float>& out) {
    return Rms(Channel(out, 2, 0, 0, 8000)) / std::max(1e-9, Rms(Channel(out, 2, 1, 0, 8000)));
  };
  const double centred = balance(Hit(kCowbell));
  const double other = balance(Hit(kCowbell + 1));
  DrumNrpn(28, kCowbell, 0);  // hard left
  EXPECT_GT(balance(Hit(kCowbell)), 4 * centred);
  DrumNrpn(28, kCowbell, 127);
  EXPECT_LT(balance(Hit(kCowbell)), centred / 4);
  // Another key keeps its own; a GS reset brings every key back.
  EXPECT_NEAR(balance(Hit(kCowbell + 1)) / other, 1.0, 0.05);
  Send(r, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
  EXPECT_NEAR(balance(Hit(kCowbell)) / centred, 1.0, 0.15);
}

TEST_F(DrumParametersTest, MelodicChannelsAndOtherParametersAreLeftAlone) {
  Send(r, {0xC0, 79});
  const double before = Pitch(Channel([&] {
    Send(r, {0x90, 69, 110});
    auto out = RenderAlone(r, 0.8);
    Send(r, {0x80, 69, 0});
    RenderAlone(r, 0.5);
    return out;
  }(), 2, 0, 13000, 30000), 44100);
  Send(r, {0xB0, 99, 24});
  Send(r, {0xB0, 98, 69});
  Send(r, {0xB0, 6, 76});
  Send(r, {0x90, 69, 110});
  auto out = RenderAlone(r, 0.8);
  EXPECT_NEAR(Pitch(Channel(out, 2, 0, 13000, 30000), 44100), before, 2.0);
  // An RPN in between ends the drum parameter: the data entry is the pitch-bend range's.
  const double plain = Pitch(Channel(Hit(kCowbell), 2, 0, 400, 6000), 44100, 200, 2000);
  Send(r, {0xB9, 99, 24});
  Send(r, {0xB9, 98, kCowbell});
  Send(r, {0xB9, 101, 0});
  Send(r, {0xB9, 100, 0});
  Send(r, {0xB9, 6, 76});
  EXPECT_NEAR(Pitch(Channel(Hit(kCowbell), 2, 0, 400, 6000), 44100, 200, 2000) / plain, 1.0, 0.03);
}

}  // namespace
}  // namespace tb::synth
