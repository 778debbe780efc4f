/*
 * Runs an AudioControl through deck operations (reverse, end marks, fader slides, tags, editor
 * sounds, waveform and tempo analysis, effects) and checks what comes out. Sound is judged by
 * rendering the mix to a file and comparing it with FFmpeg's result or with a known tone level.
 * Work that finishes later is judged by its reports: the control calls DeckEvents, which stores
 * them, and the tests poll with WaitUntil before reading them. The fixture gives each test its own
 * stream, listener, control and temporary folder, so nothing carries over between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audioctl/audio_control.h"
#include "platform/audioctl/audio_test_support.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"

namespace tb::audioctl {
namespace {

using audio::Rms;
using audio::ToneLevel;
using namespace testing;
using tb::testing::WaitUntil;

// Reports are written inside Note and looked at inside Read, so a new field needs the same pair.
// Each list keeps its reports in order of arrival, which lets a test check both their count and
// their sequence.
class DeckEvents : public QuietEvents, public LockedReports {
 public:
  void EndMarkReached(int player) override { Note([&] { marks.push_back(player); }); }
  void ReverseRefused(int player, const std::string& text) override {
    Note([&] { refusals.push_back(std::to_string(player) + " " + text); });
  }
  void AnalysisProgress(int player, int percent) override { Note([&] { progress[player].push_back(percent); }); }
  void AnalysisEnded(int player) override { Note([&] { ended.push_back(player); }); }
  void TempoDetected(int player, float bpm) override { Note([&] { tempo[player] = bpm; }); }

  std::vector<int> marks, ended;
  std::vector<std::string> refusals;
  std::map<int, std::vector<int>> progress;
  std::map<int, float> tempo;
};

// The null output is forced before Initialise, so the tests need no sound device, and the listener
// is set before it too, so that reports from the set-up on have somewhere to go.
class DeckOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    ctl.ForceNullOutput(true);
    ctl.SetEvents(&events);
    ctl.Initialise(21, 0, 0, 0, -1, 0);
  }
  audio::AudioStream stream;
  // Members are destroyed in reverse order, so the stream and the listener, declared above the
  // control that holds their addresses, are still there while it closes. Keep this order.
  DeckEvents events;
  AudioControl ctl{&stream};
  tb::testing::TempFolder dir;
};

// The lag (within maxLag frames) at which got best matches want, and the RMS difference there.
std::pair<int, double> BestMatch(const std::vector<float>& got, const std::vector<float>& want, int maxLag) {
  std::pair<int, double> best{0, 1e9};
  // Both inputs must be longer than twice maxLag, as this subtraction is unsigned and the mean
  // below divides by n - maxLag. With 48510 samples each and a maxLag of 100, i runs from 100 to
  // 48409, so i + lag stays within 0 to 48509.
  const size_t n = std::min(got.size(), want.size()) - size_t(maxLag);
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    double err = 0;
    for (size_t i = size_t(maxLag); i < n; ++i) {
      // The sum is signed because lag may be negative. A positive lag means that got runs ahead of
      // want by that many frames.
      const double d = got[i] - want[size_t(int64_t(i) + lag)];
      err += d * d;
    }
    err = std::sqrt(err / double(n - size_t(maxLag)));
    if (err < best.second) best = {lag, err};
  }
  return best;
}

// A sound that is not the same backwards: rising tones, each a little louder.
TEST_F(DeckOperations, AReversedDeckSoundsAsFfmpegsReverse) {
  const std::string song = dir.Path("song.wav"), reversed = dir.Path("reversed.wav");
  WriteTones(song, {{300, 0.4, 0.2, 0.2}, {600, 0.4, 0.35, 0.3}, {1200, 0.4, 0.5, 0.45}});
  ASSERT_TRUE(Ffmpeg("-i '" + song + "' -af areverse '" + reversed + "'"));
  ASSERT_EQ(ctl.Load(0, song), 0);
  // Reversed play runs towards the start, so the deck is put at the end to sound the whole song.
  ctl.Seek(0, ctl.Length(0));
  ASSERT_EQ(ctl.SetReverse(0, 1), 0);
  // A result of 0 from SetReverse only says that the request was taken; the state is polled until
  // the deck has turned.
  ASSERT_TRUE(WaitUntil([&] { return ctl.ReverseState(0) == 1; }));
  const audio::WavData out = RenderMix(ctl, dir, 1200, [&] { ctl.Play(0); });
  audio::WavData want;
  ASSERT_TRUE(audio::ReadWavFile(reversed, &want));
  const auto [lag, err] = BestMatch(Left(out, 0, 1.1), Left(want, 0, 1.1), 100);
  EXPECT_LT(std::abs(lag), 50);
  EXPECT_LT(err, 0.005);
  // Back to forwards, the deck goes on from where it was, now rising again.
  EXPECT_EQ(ctl.SetReverse(0, 0), 0);
  ASSERT_TRUE(WaitUntil([&] { return ctl.ReverseState(0) == 0; }));
}

// Past the copy's bound the length alone refuses it: nothing is decoded.
TEST_F(DeckOperations, ReverseIsRefusedAboveItsBoundWithAMessage) {
  const std::string song = dir.Path("long.mp3");
  ASSERT_TRUE(Ffmpeg("-f lavfi -i anullsrc=r=8000:cl=mono -t 500 -b:a 8k '" + song + "'"));
  ASSERT_EQ(ctl.Load(0, song), 0);
  // The product is taken in 64 bits: 500000 ms * 44100 is about 22 billion, too much for 32. The
  // size comes to 176,400,000 bytes, and it is counted at 44100 frames a second, not at the file's
  // own 8000.
  ASSERT_GT(uint64_t(ctl.Length(0)) * 44100 / 1000 * 8, AudioPlayer::kReverseMaxBytes);
  EXPECT_EQ(ctl.SetReverse(0, 1), 1);
  EXPECT_EQ(ctl.ReverseState(0), 0);
  ASSERT_TRUE(WaitUntil([&] { return events.Read([&] { return !events.refusals.empty(); }); }));
  EXPECT_EQ(events.Read([&] { return events.refusals; }),
            std::vector<std::string>{"0 Reverse plays songs of up to 7 minutes"});
}

TEST_F(DeckOperations, PassingAnEndMarkIsReportedOnce) {
  const std::string song = dir.Path("song.wav");
  WriteTones(song, {{440, 1.0, 0.3, 0.3}});
  ASSERT_EQ(ctl.Load(2, song), 0);
  ctl.SetEndMark(2, 0, 300);
  ctl.SetEndMark(2, 0, 2000);  // beyond the render
  RenderMix(ctl, dir, 600, [&] { ctl.Play(2); });
  ASSERT_TRUE(WaitUntil([&] { return events.Read([&] { return !events.marks.empty(); }); }));
  EXPECT_EQ(events.Read([&] { return events.marks; }), std::vector<int>{2});
  ctl.ClearEndMarks(2, 0);
  // Back at the start, the deck passes 300 ms again; with the marks cleared, the count must stay
  // at the one report of the first pass.
  ctl.Seek(2, 0);
  RenderMix(ctl, dir, 600, [&] { ctl.Play(2); });
  EXPECT_EQ(events.Read([&] { return events.marks.size(); }), 1u);
}

// The fader slide against ffmpeg's linear fade-in of the same tone over the same second.
TEST_F(DeckOperations, TheFaderSlidesToFullLevelAsAfadeDoes) {
  const std::string song = dir.Path("song.wav"), faded = dir.Path("faded.wav");
  WriteTones(song, {{500, 1.6, 0.5, 0.5}});
  ASSERT_TRUE(Ffmpeg("-i '" + song + "' -af afade=t=in:d=1:curve=tri '" + faded + "'"));
  ASSERT_EQ(ctl.Load(0, song), 0);
  ctl.SetFaderLevel(0, 0, 0);
  // Play and the slide start in the same callback, so the slide's second lies over the song's
  // first second, as in FFmpeg's fade.
  const audio::WavData out = RenderMix(ctl, dir, 1500, [&] {
    ctl.Play(0);
    ctl.SlideFader(0, 1000, 100.0f, 0, 1, 1);
  });
  audio::WavData want;
  ASSERT_TRUE(audio::ReadWavFile(faded, &want));
  // The level should be about 0.5 * t during the slide: near 0.26 in the window from 0.5 s, and
  // the full 0.5 at 1.2 s, when the slide is over.
  for (double t : {0.1, 0.3, 0.5, 0.7, 0.9, 1.2}) {
    EXPECT_NEAR(ToneLevel(Left(out, t, t + 0.05), 500, 44100), ToneLevel(Left(want, t, t + 0.05), 500, 44100), 0.02)
        << t;
  }
}

TEST_F(DeckOperations, TagTextReadsTheInterpreterAndTheAuthor) {
  const std::string song = dir.Path("tagged.mp3");
  ASSERT_TRUE(Ffmpeg("-f lavfi -i sine=d=1 -metadata artist='Ann Singer' -metadata composer='Bo Writer' '" + song +
                     "'"));
  ASSERT_EQ(ctl.Load(13, song), 0);
  EXPECT_EQ(ctl.TagText(13, 1), "Ann Singer");
  EXPECT_EQ(ctl.TagText(13, 8), "Bo Writer");
  EXPECT_EQ(ctl.TagText(13, 2), "");
  EXPECT_EQ(ctl.TagText(14, 1), "");  // nothing loaded
}

TEST_F(DeckOperations, APlayerPlaysAnEditorsSoundAndItsWaveform) {
  // Interleaved stereo: 44100 frames make 88200 floats and a length of 1000 ms. The first half is
  // silent, so the tone begins at 500 ms.
  auto sound = std::make_shared<std::vector<float>>();
  for (int i = 0; i < 44100; ++i) {
    const float s = i < 22050 ? 0.0f : 0.4f * float(std::sin(2 * M_PI * 700 * i / 44100.0));
    sound->push_back(s);
    sound->push_back(s);
  }
  ASSERT_EQ(ctl.LoadEditorSound(1, sound), 0);
  EXPECT_EQ(ctl.Length(1), 1000);
  const audio::WavData out = RenderMix(ctl, dir, 900, [&] { ctl.Play(1); });
  EXPECT_LT(Rms(Left(out, 0.05, 0.45)), 1e-4);
  EXPECT_NEAR(ToneLevel(Left(out, 0.6, 0.8), 700, 44100), 0.4, 0.01);

  ctl.Waveform().Analyse(1, 0);
  ASSERT_TRUE(WaitUntil([&] { return events.Read([&] { return !events.ended.empty(); }); }));
  const std::vector<float> peaks = ctl.Waveform().Peaks(1);
  // 100 slots over 1000 ms are 10 ms each: slot 10 lies at 100 ms in the silence, slot 80 at 800
  // ms in the tone.
  ASSERT_EQ(peaks.size(), 100u);
  EXPECT_LT(peaks[10], 1e-4);
  EXPECT_NEAR(peaks[80], 0.4, 0.01);
  // A view of 400 ms to 1400 ms, 10 columns of 100 ms: the tone from 500 ms, nothing past the end.
  const std::vector<float> view = ctl.Waveform().RangePeaks(1, 400, 1400, 10);
  ASSERT_EQ(view.size(), 10u);
  EXPECT_LT(view[0], 1e-4);
  // Column c starts at 400 + 100 * c ms, so column 1 opens with the tone at 500 ms and column 6
  // starts at 1000 ms, where the sound ends.
  for (int c = 1; c < 6; ++c) EXPECT_NEAR(view[size_t(c)], 0.4, 0.01) << c;
  for (int c = 6; c < 10; ++c) EXPECT_EQ(view[size_t(c)], 0.0f) << c;
  // Columns narrower than a slot repeat it; a range before the sound shows nothing.
  EXPECT_EQ(ctl.Waveform().RangePeaks(1, 800, 805, 5), std::vector<float>(5, peaks[80]));
  EXPECT_EQ(ctl.Waveform().RangePeaks(1, -500, -100, 4), std::vector<float>(4, 0.0f));
  EXPECT_TRUE(ctl.Waveform().RangePeaks(0, 0, 1000, 10).empty()) << "a deck never analysed";
}

// Click tracks of known tempo: the tempo comes to within the tenth the panel shows, and the
// progress rises to 100.
TEST_F(DeckOperations, TheAnalysisFindsTheTempoOfClickTracks) {
  for (double bpm : {90.0, 120.0, 143.0}) {
    const std::string song = dir.Path("click" + std::to_string(int(bpm)) + ".wav");
    {
      audio::WavWriter w;
      w.Open(song, 44100, 2);
      // Rounding to whole frames hardly moves the tempo: 143 bpm gives 18503 frames, which is
      // 143.004 bpm, well inside the tolerance of 0.05.
      const size_t total = 44100 * 30, period = size_t(std::lround(44100 * 60 / bpm));
      std::vector<float> buf(total * 2, 0.0f);
      // The bound leaves room for a whole 400-frame click before the end of the buffer.
      for (size_t at = 0; at + 400 < total; at += period)
        for (size_t i = 0; i < 400; ++i)
          buf[2 * (at + i)] = buf[2 * (at + i) + 1] = float(0.8 * std::sin(2 * M_PI * 1500 * double(i) / 44100) *
                                                            std::exp(-double(i) / 80));
      w.Write(buf.data(), total);
      w.Close();
    }
    ASSERT_EQ(ctl.Load(0, song), 0);
    // One listener serves all three tempos. Without this clearing, the wait below would be met by
    // the previous song's end, and its progress would break the rising order.
    events.Read([&] { events.ended.clear(); events.tempo.clear(); events.progress.clear(); return 0; });
    ctl.Waveform().BeforeAnalysis(0);
    ctl.Waveform().Analyse(0, 0);
    ASSERT_TRUE(WaitUntil([&] { return events.Read([&] { return !events.ended.empty(); }); }));
    EXPECT_NEAR(events.Read([&] { return events.tempo[0]; }), bpm, 0.05) << bpm;
    EXPECT_NEAR(ctl.Waveform().Tempo(0), bpm, 0.05);
    const std::vector<int> progress = events.Read([&] { return events.progress[0]; });
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
  }
}

TEST_F(DeckOperations, AnUnreadableFileEndsItsAnalysisWithoutATempo) {
  const std::string bad = dir.Write("bad.mp3", "not a sound");
  ctl.Load(0, bad);
  ctl.Waveform().Analyse(0, 0);
  ASSERT_TRUE(WaitUntil([&] { return events.Read([&] { return !events.ended.empty(); }); }));
  EXPECT_TRUE(events.Read([&] { return events.tempo.empty(); }));
  EXPECT_TRUE(ctl.Waveform().Peaks(0).empty());
  // Progress reaches 100 even when nothing could be read, so 100 means that the analysis is over,
  // not that it found a tempo.
  EXPECT_EQ(events.Read([&] { return events.progress[0].back(); }), 100);
}

// Auto-wah and phaser follow their own switches and the deck's unit switch.
TEST_F(DeckOperations, TheEffectsObjectSwitchesBehindTheDeckUnit) {
  DeckEffects& fx = ctl.Effects();
  fx.AutoWahOn(0, 255, 0.3f, 0.7f, 0.5f, 2.0f, 4.3f, 50.0f, 1);
  fx.PhaserOn(1, 255, 0.5f, 0.5f, 0.0f, 1.0f, 7.0f, 100.0f, 1);
  EXPECT_EQ(fx.AutoWahState(0), 1);
  EXPECT_EQ(fx.PhaserState(0), 0);
  EXPECT_EQ(fx.PhaserState(1), 1);
  // AutoWahState tells what was asked for, while Enabled on the player's own effects tells what is
  // applied. The two part when the unit is switched off.
  EXPECT_TRUE(ctl.Player(0)->Effects().Enabled(kAutoWah));
  fx.SetUnit(0, 0);
  EXPECT_FALSE(ctl.Player(0)->Effects().Enabled(kAutoWah));
  EXPECT_EQ(fx.AutoWahState(0), 1);  // still wanted once the unit is back
  fx.SetUnit(0, 1);
  EXPECT_TRUE(ctl.Player(0)->Effects().Enabled(kAutoWah));
  fx.AutoWahOff(0);
  fx.PhaserOff(1);
  EXPECT_FALSE(ctl.Player(0)->Effects().Enabled(kAutoWah));
  EXPECT_FALSE(ctl.Player(1)->Effects().Enabled(kPhaser));
}

}  // namespace
}  // namespace tb::audioctl
