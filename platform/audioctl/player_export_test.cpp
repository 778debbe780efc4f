#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/audioctl/audio_control.h"
#include "platform/audioctl/audio_test_support.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"

namespace tb::audioctl {
namespace {

using audio::Pitch;
using audio::ToneLevel;
using namespace testing;
using tb::testing::WaitUntil;

class ExportEvents : public QuietEvents {
 public:
  void ExportStarted(int player) override { Note("start " + std::to_string(player)); }
  void ExportProgress(int, int percent) override {
    std::lock_guard l(m_);
    percents_.push_back(percent);
  }
  void ExportFinished(int player) override { Note("end " + std::to_string(player)); }
  std::vector<std::string> Log() {
    std::lock_guard l(m_);
    return log_;
  }
  std::vector<int> Percents() {
    std::lock_guard l(m_);
    return percents_;
  }

 private:
  void Note(const std::string& s) {
    std::lock_guard l(m_);
    log_.push_back(s);
  }
  std::mutex m_;
  std::vector<std::string> log_;
  std::vector<int> percents_;
};

class PlayerExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctl.ForceNullOutput(true);
    ctl.SetEvents(&events);
    ctl.Initialise(21, 0, 0, 0, -1, 0);
  }
  // Exports the player and reads the result back; empty when no file came.
  audio::WavData Export(int player) {
    const std::string out = dir.Path("export.wav");
    audio::WavData d;
    EXPECT_EQ(ctl.ExportToWav(int16_t(player), out, 0, -1), 0);
    EXPECT_TRUE(WaitUntil([&] { return !ctl.ExportBusy(); }));
    audio::ReadWavFile(out, &d);
    return d;
  }
  static std::string Probe(const std::string& path) {
    const std::string cmd = "ffprobe -v error -show_entries stream=sample_rate,channels -of csv=p=0 '" + path + "'";
    std::string got;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[128];
      while (fgets(buf, sizeof buf, p)) got += buf;
      pclose(p);
    }
    return got;
  }
  audio::AudioStream stream;
  ExportEvents events;
  AudioControl ctl{&stream};
  tb::testing::TempFolder dir;
};

// An MP3 at 48 kHz comes out as the 44.1 kHz stereo WAV the callers need, as long as the
// song, with its events in order and the progress rising to 100.
TEST_F(PlayerExportTest, ExportsTheWholeFileAsAStereoWavWithItsEvents) {
  const std::string song = dir.Path("song.mp3");
  ASSERT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -f lavfi -i sine=frequency=440:duration=2:sample_rate=48000"
                         " -ac 2 -b:a 192k -y '" + song + "' </dev/null").c_str()), 0);
  ASSERT_EQ(ctl.Load(3, song), 0);
  const audio::WavData d = Export(3);
  EXPECT_EQ(Probe(dir.Path("export.wav")), "44100,2\n");
  ASSERT_EQ(d.sampleRate, 44100);
  EXPECT_NEAR(double(d.Frames()) / 44100, 2.0, 0.08);
  EXPECT_NEAR(Pitch(Left(d, 0.5, 1.0), 44100), 440, 2);
  EXPECT_EQ(events.Log(), (std::vector<std::string>{"start 3", "end 3"}));
  const std::vector<int> pct = events.Percents();
  ASSERT_FALSE(pct.empty());
  EXPECT_TRUE(std::is_sorted(pct.begin(), pct.end()));
  EXPECT_EQ(pct.back(), 100);
}

// Each setting of the player is heard in the export as it is heard in the playing.
TEST_F(PlayerExportTest, ThePlayersSettingsAreReplayed) {
  struct Case {
    const char* name;
    std::function<void(AudioControl&, int16_t)> set;
    double seconds, pitch, level;  // length, left pitch and left level at 440 Hz
  };
  const std::vector<Case> cases = {
      {"as it is", [](AudioControl&, int16_t) {}, 2.0, 440, 0.4},
      {"octave up", [](AudioControl& c, int16_t p) { c.SetSemitones(p, 12); }, 2.0, 880, -1},
      {"twice as fast", [](AudioControl& c, int16_t p) { c.SetTempo(p, 100); }, 1.0, 440, 0.4},
      {"half level", [](AudioControl& c, int16_t p) { c.SetVolume(p, 50, 0); }, 2.0, 440, 0.2},
      {"gain doubled", [](AudioControl& c, int16_t p) { c.SetGainSwitch(p, 1); c.SetGain(p, 200, 0); }, 2.0, 440, 0.8},
      {"band cut", [](AudioControl& c, int16_t p) { c.AddEqBand(p, 440, 12, -12); }, 2.0, 440, 0.1},
      {"voice removed", [](AudioControl& c, int16_t p) { c.VocalRemoverOn(p, 100, 0, 0); }, 2.0, 0, 0},
  };
  const std::string song = dir.Path("tone.wav");
  WriteTones(song, {{440, 2.0, 0.4, 0.4}});
  // A player of its own for each case, so that no setting stays from the one before.
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const auto p = int16_t(i);
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ctl.Load(p, song), 0);
    c.set(ctl, p);
    const audio::WavData d = Export(p);
    ASSERT_GT(d.Frames(), 0u);
    EXPECT_NEAR(double(d.Frames()) / 44100, c.seconds, 0.08);
    const double mid = c.seconds / 2;
    const auto left = Left(d, mid - 0.25, mid + 0.25);
    if (c.pitch > 0) {
      EXPECT_NEAR(Pitch(left, 44100), c.pitch, c.pitch * 0.01);
    }
    const double level = ToneLevel(left, c.pitch > 0 ? c.pitch : 440, 44100);
    if (c.level >= 0) {
      EXPECT_NEAR(level, c.level, std::max(0.03, c.level * 0.12));
    }
  }
}

// The effects run offline in the same chain as live: the export matches a live render of
// the same player with its echo and reverb on.
TEST_F(PlayerExportTest, EffectsSoundAsInThePlaying) {
  const std::string song = dir.Path("tones.wav");
  WriteTones(song, {{330, 0.3, 0.5, 0.3}, {0, 0.7, 0, 0}});
  ASSERT_EQ(ctl.Load(0, song), 0);
  EchoParams echo;
  echo.wetDryMix = 40;
  echo.leftDelay = echo.rightDelay = 250;
  ctl.SetEffectParams(0, kEcho, &echo);
  ctl.SwitchEffect(0, kEcho, 1);
  ASSERT_TRUE(ctl.EffectOn(0, kEcho));
  EchoParams read{};
  ctl.EffectParams(0, kEcho, &read);
  EXPECT_EQ(read.leftDelay, 250);
  EXPECT_EQ(read.wetDryMix, 40);

  const audio::WavData exported = Export(0);
  const audio::WavData live = RenderMix(ctl, dir, 1000, [&] { ctl.Play(0); });
  ASSERT_GT(exported.Frames(), 40000u);
  ASSERT_GT(live.Frames(), 40000u);
  // The echo of the tone sounds in the silence after it, as loud in both.
  const double echoed = ToneLevel(Left(exported, 0.32, 0.5), 330, 44100);
  EXPECT_GT(echoed, 0.02);
  EXPECT_NEAR(echoed, ToneLevel(Left(live, 0.32, 0.5), 330, 44100), 0.1 * echoed);
}

TEST_F(PlayerExportTest, GainAndKeyReads) {
  float gain = 0;
  ctl.GainOf(2, &gain, 0);
  EXPECT_EQ(gain, 100);
  ctl.SetGain(2, 150, 0);
  ctl.GainOf(2, &gain, 0);
  EXPECT_EQ(gain, 100);  // the switch is off: the player plays at unity
  ctl.SetGainSwitch(2, 1);
  ctl.GainOf(2, &gain, 0);
  EXPECT_EQ(gain, 150);
  ctl.SetSemitones(2, -3);
  EXPECT_EQ(ctl.KeyShift(2), -3);
}

// A player without a file exports nothing; a cancelled export leaves the earlier target
// whole and no stray file beside it; a second export waits for the first to end.
TEST_F(PlayerExportTest, RefusalsAndCancelKeepTheTarget) {
  const std::string target = dir.Path("export.wav");
  EXPECT_EQ(ctl.ExportToWav(5, target, 0, -1), AudioControl::kLoadFailed);
  EXPECT_EQ(ctl.ExportToWav(99, target, 0, -1), AudioControl::kLoadFailed);
  EXPECT_TRUE(events.Log().empty());

  const std::string song = dir.Path("long.wav");
  WriteTones(song, {{0, 600, 0, 0}}, 8000);
  ASSERT_EQ(ctl.Load(0, song), 0);
  { std::ofstream(target) << "old"; }
  ASSERT_EQ(ctl.ExportToWav(0, target, 0, -1), 0);
  EXPECT_EQ(ctl.ExportToWav(0, dir.Path("other.wav"), 0, -1), AudioControl::kExportBusy);
  ctl.CancelExport();
  EXPECT_FALSE(ctl.ExportBusy());
  EXPECT_EQ(events.Log(), (std::vector<std::string>{"start 0", "end 0"}));
  std::string kept;
  std::getline(std::ifstream(target), kept);
  EXPECT_EQ(kept, "old");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path(""))) files += e.is_regular_file();
  EXPECT_EQ(files, 2);  // the song and the old target
  // The player still plays and exports after the cancel.
  ctl.ClosePlayer(0);
  WriteTones(song, {{440, 0.5, 0.4, 0.4}});
  ASSERT_EQ(ctl.Load(0, song), 0);
  EXPECT_NEAR(double(Export(0).Frames()) / 44100, 0.5, 0.05);
}

// The export may replace the very file it plays: that file is read whole before the new one
// is put in its place, and a cancelled export of it leaves it as it was.
TEST_F(PlayerExportTest, ExportOverItsOwnSource) {
  const std::string song = dir.Path("song.wav");
  WriteTones(song, {{440, 1.0, 0.4, 0.4}});
  ASSERT_EQ(ctl.Load(0, song), 0);
  ctl.SetVolume(0, 50, 0);
  ASSERT_EQ(ctl.ExportToWav(0, song, 0, -1), 0);
  ASSERT_TRUE(WaitUntil([&] { return !ctl.ExportBusy(); }));
  audio::WavData d;
  ASSERT_TRUE(audio::ReadWavFile(song, &d));
  EXPECT_NEAR(double(d.Frames()) / 44100, 1.0, 0.05);
  EXPECT_NEAR(ToneLevel(Left(d, 0.3, 0.7), 440, 44100), 0.2, 0.02);

  const auto before = std::filesystem::file_size(song);
  ctl.ClosePlayer(0);
  ASSERT_EQ(ctl.Load(0, song), 0);
  ctl.SetTempo(0, -90);  // slow enough that the cancel comes first
  ASSERT_EQ(ctl.ExportToWav(0, song, 0, -1), 0);
  ctl.CancelExport();
  EXPECT_EQ(std::filesystem::file_size(song), before);
  ASSERT_TRUE(audio::ReadWavFile(song, &d));
  EXPECT_NEAR(ToneLevel(Left(d, 0.3, 0.7), 440, 44100), 0.2, 0.02);
}

}  // namespace
}  // namespace tb::audioctl
