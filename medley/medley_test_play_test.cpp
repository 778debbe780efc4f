#include "medley/medley_test_play.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "midi/player_test_fakes.h"
#include "platform/audio/signal_measures.h"
#include "platform/audioctl/audio_control.h"
#include "platform/audioctl/audio_test_support.h"
#include "testing/temp_folder.h"

namespace tb::medley {
namespace {

using audio::ToneLevel;
using soundedit::kDone;
using soundedit::SoundEditor;

// Two parts: 0-10 s of a 330 Hz song with a fade-out of 1 s, then 2-8 s of a 660 Hz song
// with a fade-in of 0.5 s.
class MedleyTestPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.Register();
    ctl.ForceNullOutput(true);
    ctl.SetEvents(&events);
    ctl.Initialise(2, 0, 0, 0, -1, 0);
    const double freqs[2] = {330, 660};
    for (size_t t = 0; t < 2; ++t) {
      const std::string song = dir.Path("song" + std::to_string(t) + ".wav");
      audioctl::testing::WriteTones(song, {{freqs[t], 12.0, 0.4, 0.4}});
      editors[t] = std::make_unique<SoundEditor>(work.path(), nullptr);
      ASSERT_EQ(editors[t]->Load(song), kDone);
      all[t] = editors[t].get();
      state.MedleyTracks[t].TrackFilePath = song;
    }
    ranges[0] = {0, 10000};
    ranges[1] = {2000, 8000};
    state.MedleyTracks[0].FadeOutMs = 1000;
    state.MedleyTracks[1].FadeInMs = 500;
    for (int t = 0; t < 2; ++t) state.StoreRange(t, true, ranges[t].start, ranges[t].end);
    player = std::make_unique<MedleyTestPlay>(state, ctl, all, [this](int t) { return ranges[size_t(t)]; });
  }
  // Renders `ms` offline with the window's tick at every hundredth of it; the end mark is
  // told there as the control's event would tell it. The left channel, and what `probe`
  // noted at each tick (by the milliseconds rendered).
  std::vector<float> Render(int64_t ms, const std::function<void(int64_t)>& probe = {}) {
    const std::string out = dir.Path("render.wav");
    EXPECT_TRUE(ctl.RenderToFile(out, ms, {}, [&](int percent) {
      const int16_t p = state.TestPlayer;
      const MedleyTrack& t = state.MedleyTracks[size_t(state.CurrentTrack)];
      if (ctl.Status(p) == 1 && !marked[state.CurrentTrack] && t.PartEndMs - t.FadeOutMs > 0 &&
          ctl.Position(p) >= t.PartEndMs - t.FadeOutMs) {
        marked[state.CurrentTrack] = true;
        player->EndMarkReached(p);
      }
      player->Tick();
      if (probe) probe(ms * percent / 100);
    }));
    audio::WavData d;
    EXPECT_TRUE(audio::ReadWavFile(out, &d));
    return audio::Channel(d.samples, 2, 0);
  }
  static double Level(const std::vector<float>& x, double fromS, double toS, double freq) {
    return ToneLevel(std::vector<float>(x.begin() + ptrdiff_t(fromS * 44100), x.begin() + ptrdiff_t(toS * 44100)), freq,
                     44100);
  }
  tb::testing::TempFolder dir, work{"tb_work"};
  tb::testing::PlayerFakes engine;
  audio::AudioStream stream;
  audioctl::testing::QuietEvents events;
  audioctl::AudioControl ctl{&stream};
  std::unique_ptr<SoundEditor> editors[2];
  TrackEditors all{};
  std::array<TrackPart, kMedleyTracks> ranges{};
  bool marked[kMedleyTracks] = {};
  MedleyState state;
  std::unique_ptr<MedleyTestPlay> player;
};

// The second part starts on the other player when the first reaches its fade-out, and the
// two overlap: the first fades out while the second fades in. Elapsed time runs on the
// medley's time line; after the last part no other starts.
TEST_F(MedleyTestPlayTest, PartsPlayOnAlternatePlayersAndOverlapByTheFadeOut) {
  std::map<int64_t, int32_t> elapsed;
  std::map<int64_t, int> track;
  player->Tick();  // the lengths, as the window's timer has them before any press
  player->Start();
  const std::vector<float> left = Render(16000, [&](int64_t at) {
    elapsed[at] = state.ElapsedMs;
    track[at] = state.CurrentTrack;
  });
  EXPECT_NEAR(Level(left, 3.0, 8.5, 330), 0.4, 0.01);
  EXPECT_LT(Level(left, 3.0, 8.5, 660), 0.01);
  // The crossfade between 9 and 10 s: both heard, the first falling, the second rising.
  EXPECT_GT(Level(left, 9.1, 9.3, 330), Level(left, 9.7, 9.9, 330) + 0.1);
  EXPECT_LT(Level(left, 9.1, 9.3, 660), Level(left, 9.4, 9.6, 660));
  EXPECT_GT(Level(left, 9.6, 9.8, 660), 0.2);
  EXPECT_LT(Level(left, 10.2, 14.5, 330), 0.01);
  EXPECT_NEAR(Level(left, 10.2, 14.5, 660), 0.4, 0.01);
  EXPECT_LT(audio::Rms(std::vector<float>(left.begin() + ptrdiff_t(15.3 * 44100), left.end())), 1e-3);
  EXPECT_EQ(state.TestPlayer, 0) << "the second part played on player 0";
  EXPECT_EQ(track[8000], 0);
  EXPECT_EQ(track[10240], 1);
  EXPECT_NEAR(elapsed[12000], 9000 + 3000, 160);  // within a tick
  EXPECT_EQ(state.CurrentTrack, 5) << "the empty tracks passed over";
}

// A pause holds both players, a start resumes; a stop ends at once; a fade-out longer than
// the part is dropped.
TEST_F(MedleyTestPlayTest, PauseResumeStopAndAFadeOutLongerThanThePart) {
  state.MedleyTracks[0].PartLengthMs = 500;
  state.MedleyTracks[0].FadeOutMs = 800;
  player->PlayMedleyPart(0);
  EXPECT_EQ(state.MedleyTracks[0].FadeOutMs, 0);
  state.MedleyTracks[0].FadeOutMs = 1000;
  player->Tick();
  player->Stop();
  player->Start();
  Render(500);
  player->Pause();
  EXPECT_EQ(ctl.Status(state.TestPlayer), 2);
  const int32_t at = ctl.Position(state.TestPlayer);
  EXPECT_LT(audio::Rms(Render(200)), 1e-4);
  player->Start();
  EXPECT_EQ(ctl.Status(state.TestPlayer), 1);
  EXPECT_NEAR(Level(Render(300), 0.1, 0.3, 330), 0.4, 0.02);
  EXPECT_GE(ctl.Position(state.TestPlayer), at + 200);
  player->Stop();
  EXPECT_LT(audio::Rms(Render(100)), 1e-4);
}

// The ends of the player that is fading out the part before do not move the test play on: a
// part running to its song's end would otherwise pass the next one over.
TEST_F(MedleyTestPlayTest, OnlyTheTestPlayersEndsMoveOn) {
  player->Tick();
  player->Start();
  ASSERT_EQ(state.TestPlayer, 1);
  player->PlayerEnded(0);
  player->EndMarkReached(0);
  EXPECT_EQ(state.CurrentTrack, 0);
  player->EndMarkReached(1);
  EXPECT_EQ(state.CurrentTrack, 1);
  EXPECT_EQ(state.TestPlayer, 0);
  player->PlayerEnded(1);
  EXPECT_EQ(state.CurrentTrack, 1);
  player->PlayerEnded(0);
  EXPECT_EQ(state.CurrentTrack, 5) << "the empty tracks passed over";
}

}  // namespace
}  // namespace tb::medley
