#include "sampler/pad_playback.h"

#include <gtest/gtest.h>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fixture.h"
#include "sampler/sample_pads.h"
#include "platform/audioctl/audio_test_support.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

using audio::Rms;
using audio::ToneLevel;
using audioctl::testing::Left;
using audioctl::testing::RenderMix;
using audioctl::testing::WriteTones;

class PadPlayback : public testing::NullOutputAudioTest {
 protected:
  // Pad `pad` on a tone of its own of `seconds`, at a volume.
  void SetPad(int pad, double freq, double seconds, uint8_t volume, bool loop = false) {
    const std::string path = dir_.Path("pad" + std::to_string(pad) + ".wav");
    WriteTones(path, {{freq, seconds, 0.5, 0.5}});
    SamplePads()[size_t(pad)] = {volume, path, loop};
  }
  audio::WavData Render(int64_t ms, const std::function<void()>& start) { return RenderMix(ctl_, dir_, ms, start); }
};

TEST_F(PadPlayback, PadsSoundAtTheirSetLevelsOnTheirOwnPlayersAndLoopWhenSet) {
  SetPad(1, 440, 2, 100);
  SetPad(2, 1000, 2, 40);
  SetPad(10, 1500, 0.3, 80, true);  // the pad labelled "0."
  const audio::WavData out = Render(1000, [] {
    PlayPad(1);
    PlayPad(2);
    PlayPad(10);
  });
  EXPECT_NEAR(ToneLevel(Left(out, 0.2, 0.4), 440, 44100), 0.5, 0.01);
  EXPECT_NEAR(ToneLevel(Left(out, 0.2, 0.4), 1000, 44100), 0.2, 0.01);
  EXPECT_NEAR(ToneLevel(Left(out, 0.7, 0.9), 1500, 44100), 0.4, 0.01);  // past its end: looped
  EXPECT_EQ(ctl_.Status(PadPlayer(10)), audioctl::kPlaying);
  EXPECT_EQ(PadPlayer(10), 12);
}

TEST_F(PadPlayback, AnEmptyPadStopsOnlyItsOwnPlayerAndAPressStartsAgain) {
  SetPad(5, 440, 3, 100);
  SetPad(6, 880, 3, 100);
  Render(600, [] {
    PlayPad(5);
    PlayPad(6);
  });
  ASSERT_GT(ctl_.Position(PadPlayer(5)), 400);
  SamplePads()[5].FilePath = "a.w";  // fewer than four characters: no file
  PlayPad(5);
  EXPECT_EQ(ctl_.Status(PadPlayer(5)), audioctl::kStopped);
  EXPECT_EQ(ctl_.Status(PadPlayer(6)), audioctl::kPlaying);
  PlayPad(6);
  EXPECT_LT(ctl_.Position(PadPlayer(6)), 100);
}

// Mono stops the pads before the new one starts; with Fade they fall over a second, and no
// pad player keeps a fade-out afterwards.
TEST_F(PadPlayback, MonoWithFadeLeavesOnlyTheNewPadAndFadesTheOthers) {
  SetPad(1, 440, 3, 100);
  SetPad(2, 660, 3, 100);
  SetPad(3, 1200, 3, 100);
  Settings().SampleMono = true;
  Settings().smpfade = true;
  const audio::WavData out = Render(1600, [] {
    PlayPad(1);
    PlayPad(2);
    PlayPad(3);
  });
  EXPECT_NEAR(ToneLevel(Left(out, 0.45, 0.55), 440, 44100), 0.25, 0.03);
  EXPECT_LT(ToneLevel(Left(out, 1.1, 1.5), 660, 44100), 0.005);
  EXPECT_NEAR(ToneLevel(Left(out, 1.1, 1.5), 1200, 44100), 0.5, 0.01);
  for (int pad = 1; pad <= kSamplePads; ++pad) EXPECT_EQ(ctl_.FadeValue(PadPlayer(pad), 0), 0) << pad;
  EXPECT_EQ(ctl_.Status(PadPlayer(1)), audioctl::kStopped);
  EXPECT_EQ(ctl_.Status(PadPlayer(3)), audioctl::kPlaying);
}

TEST_F(PadPlayback, CompSwitchesTheCompressorOfEveryPadPlayer) {
  for (bool on : {true, false}) {
    ApplySampleComp(on);
    EXPECT_EQ(Settings().SampleComp, on);
    for (int16_t p = 3; p <= 12; ++p) EXPECT_EQ(ctl_.Player(p)->Effects().Enabled(audioctl::kCompressor), on) << p;
    EXPECT_FALSE(ctl_.Player(13)->Effects().Enabled(audioctl::kCompressor));
  }
}

}  // namespace
}  // namespace tb
