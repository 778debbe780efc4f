#include "platform/audioctl/audio_control.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "platform/archive/archive.h"
#include "platform/audioctl/audio_test_support.h"
#include "platform/audioctl/sound_bank_package.h"
#include "platform/os/special_folders.h"
#include "platform/synth/soundfont_presets.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"

namespace tb::audioctl {
namespace {

using audio::Pitch;
using audio::Rms;
using audio::ToneLevel;
using namespace testing;

class Recorder : public QuietEvents {
 public:
  void PlayerEnded(int player) override {
    std::lock_guard l(m);
    ended.push_back(player);
  }
  void LoadEnded(int player) override {
    std::lock_guard l(m);
    loads.push_back(player);
  }
  void LevelMeter(int player, intptr_t window, float left, float right) override {
    std::lock_guard l(m);
    if (window == 77 && player == 0) peak = std::max(peak, std::max(left, right));
  }
  void DeviceMessage(const std::string& text) override {
    std::lock_guard l(m);
    messages.push_back(text);
  }
  std::mutex m;
  std::vector<int> ended, loads;
  std::vector<std::string> messages;
  float peak = 0;
};

class AudioControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctl.ForceNullOutput(true);
    ctl.SetEvents(&events);
    ctl.Initialise(21, 0, 0, 0, -1, 0);
  }
  // Player 0 played for half a second, stopped, and half a second more, as a file reads back.
  audio::WavData PlayHalfASecondThenStop(const char* name) {
    const std::string path = dir.Path(name);
    EXPECT_TRUE(stream.OpenFile(path));
    ctl.Play(0);
    stream.RenderFrames(44100 / 2);
    ctl.Stop(0);
    EXPECT_EQ(ctl.Status(0), kStopped);
    stream.RenderFrames(44100 / 2);
    EXPECT_TRUE(stream.CloseFile());
    audio::WavData out;
    EXPECT_TRUE(audio::ReadWavFile(path, &out));
    return out;
  }
  audio::AudioStream stream;
  Recorder events;  // outlives the control's event thread
  AudioControl ctl{&stream};
  tb::testing::TempFolder dir;
};

TEST_F(AudioControlTest, WavDecodesToItsSamples) {
  const std::string wav = dir.Path("a.wav");
  WriteTones(wav, {{1000, 1.0, 0.5, 0.25}});
  ASSERT_EQ(ctl.Load(0, wav), 0);
  EXPECT_EQ(ctl.Length(0), 1000);
  EXPECT_EQ(ctl.SampleRate(0), 44100);
  EXPECT_EQ(ctl.Status(0), kStopped);
  auto out = RenderMix(ctl, dir, 1200, [&] { ctl.Play(0); });
  audio::WavData in;
  ASSERT_TRUE(audio::ReadWavFile(wav, &in));
  ASSERT_GE(out.Frames(), in.Frames());
  double worst = 0;
  for (size_t i = 0; i < in.samples.size(); ++i) worst = std::max(worst, double(std::fabs(out.samples[i] - in.samples[i])));
  EXPECT_LT(worst, 2e-4);  // the same samples, frame for frame
  EXPECT_LT(Rms(Left(out, 1.01, 1.2)), 1e-4);  // and silence after the end
}

TEST_F(AudioControlTest, Mp3DecodesToTheToneAndLength) {
  const std::string mp3 = dir.Path("a.mp3");
  ASSERT_TRUE(WriteMp3Tone(mp3, 440, 2));
  ASSERT_EQ(ctl.Load(1, mp3), 0);
  EXPECT_NEAR(ctl.Length(1), 2000, 60);
  auto out = RenderMix(ctl, dir, 2500, [&] { ctl.Play(1); });
  EXPECT_NEAR(Pitch(Left(out, 0.5, 1.5), 44100), 440, 2);
  EXPECT_LT(Rms(Left(out, 2.2, 2.5)), 1e-3);
  // The same samples as the FFmpeg tool decodes.
  const std::string ref = dir.Path("ref.wav");
  ASSERT_EQ(std::system(("ffmpeg -hide_banner -loglevel error -i '" + mp3 + "' -c:a pcm_f32le -ar 44100 -y '" +
                         ref + "' </dev/null").c_str()), 0);
  audio::WavData want;
  ASSERT_TRUE(audio::ReadWavFile(ref, &want));
  ASSERT_GT(want.Frames(), 80000u);
  double worst = 0;
  for (size_t i = 0; i < want.samples.size() && i < out.samples.size(); ++i)
    worst = std::max(worst, double(std::fabs(out.samples[i] - want.samples[i])));
  EXPECT_LT(worst, 1e-3);
}

TEST_F(AudioControlTest, MissingOrBadFileFailsToLoad) {
  EXPECT_EQ(ctl.Load(0, dir.Path("none.mp3")), AudioControl::kLoadFailed);
  { std::FILE* f = std::fopen(dir.Path("junk.mp3").c_str(), "wb"); std::fputs("not audio at all", f); std::fclose(f); }
  EXPECT_EQ(ctl.Load(0, dir.Path("junk.mp3")), AudioControl::kLoadFailed);
  EXPECT_EQ(ctl.Load(40, dir.Path("none.mp3")), AudioControl::kLoadFailed);  // no such player
  EXPECT_EQ(ctl.Status(0), kNoFile);
}

// 20 kB of random bytes named like an MP3: FFmpeg's reader may still find frame headers in
// them, but nothing decodes to sound, and the load says so.
TEST_F(AudioControlTest, RandomBytesNamedMp3FailToLoad) {
  std::mt19937 random(7);
  for (int file = 0; file < 8; ++file) {
    const std::string path = dir.Path("noise" + std::to_string(file) + ".mp3");
    {
      std::ofstream out(path, std::ios::binary);
      for (int i = 0; i < 20480; ++i) out.put(char(random() & 0xFF));
    }
    EXPECT_EQ(ctl.Load(0, path), AudioControl::kLoadFailed) << file;
    EXPECT_EQ(ctl.Status(0), kNoFile) << file;
  }
}

// A background load returns before the file opens: here the file is a pipe that only a
// writer started after the call fills. The length and rate wait for the open; the end of
// each load is reported.
TEST_F(AudioControlTest, BackgroundLoadReturnsBeforeTheFileOpens) {
  const std::string wav = dir.Path("tone.wav");
  WriteTones(wav, {{440, 1.0, 0.5, 0.5}});
  const std::string pipe = dir.Path("slow.wav");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::mutex lock;
  std::condition_variable returnedChanged;
  bool returned = false;
  std::atomic<bool> returnedFirst{false};
  std::thread writer([&] {
    {
      std::unique_lock held(lock);
      returnedFirst.store(returnedChanged.wait_for(held, std::chrono::seconds(10), [&] { return returned; }));
    }
    std::ifstream in(wav, std::ios::binary);
    std::ofstream out(pipe, std::ios::binary);
    out << in.rdbuf();
  });
  EXPECT_EQ(ctl.LoadInBackground(0, pipe), 0);
  {
    std::lock_guard held(lock);
    returned = true;
  }
  returnedChanged.notify_one();
  EXPECT_EQ(ctl.Status(0), kStopped);
  EXPECT_EQ(ctl.SampleRate(0), 44100);  // a pipe tells no length
  writer.join();
  EXPECT_TRUE(returnedFirst.load()) << "the call waited for the file";
  ctl.LoadInBackground(2, wav);
  EXPECT_NEAR(ctl.Length(2), 1000, 30);

  ctl.LoadInBackground(1, dir.Path("none.mp3"));
  EXPECT_EQ(ctl.Length(1), 0);
  EXPECT_EQ(ctl.Status(1), kNoFile);
  for (int i = 0; i < 1000; ++i) {
    {
      std::lock_guard l(events.m);
      if (std::count(events.loads.begin(), events.loads.end(), 0) && std::count(events.loads.begin(), events.loads.end(), 1))
        break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::lock_guard l(events.m);
  EXPECT_EQ(std::count(events.loads.begin(), events.loads.end(), 0), 1);
  EXPECT_EQ(std::count(events.loads.begin(), events.loads.end(), 1), 1);
}

// The window that listens goes once it has taken itself away: a report already calling it
// when it does is waited for, never left to run on into the listener once gone.
TEST_F(AudioControlTest, ListenerTakenAwayIsNoLongerCalledOnceSetEventsReturns) {
  struct Held : QuietEvents {
    void LoadEnded(int) override {
      std::unique_lock l(m);
      entered = true;
      changed.notify_all();
      changed.wait(l, [this] { return released; });
      left = true;
      changed.notify_all();
    }
    std::mutex m;
    std::condition_variable changed;
    bool entered = false, released = false, left = false;
  } held;
  ctl.SetEvents(&held);
  const std::string wav = dir.Path("t.wav");
  WriteTones(wav, {{440, 0.1, 0.5, 0.5}});
  ctl.LoadInBackground(0, wav);
  {
    std::unique_lock l(held.m);
    EXPECT_TRUE(held.changed.wait_for(l, std::chrono::minutes(1), [&] { return held.entered; }));
    held.released = true;
  }
  held.changed.notify_all();
  ctl.SetEvents(nullptr);
  std::unique_lock l(held.m);
  EXPECT_TRUE(held.left) << "the report was still in the listener";
  // Else the listener outlives that report, for the test to end cleanly.
  held.changed.wait_for(l, std::chrono::minutes(1), [&] { return held.left; });
}

TEST_F(AudioControlTest, TempoKeepsTheKeyAndPitchKeepsTheLength) {
  const std::string wav = dir.Path("t.wav");
  WriteTones(wav, {{440, 3.0, 0.5, 0.5}});
  struct Case { float tempo, pitch; double wantSeconds, wantFreq; };
  for (auto c : {Case{-10, 0, 3.0 / 0.9, 440}, Case{0, 2, 3.0, 440 * std::pow(2.0, 2 / 12.0)},
                 Case{-10, 2, 3.0 / 0.9, 440 * std::pow(2.0, 2 / 12.0)}, Case{25, -12, 3.0 / 1.25, 220}}) {
    ASSERT_EQ(ctl.Load(0, wav), 0);
    // The worker decodes ahead at once: a change after that must still hold from the start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ctl.SetTempo(0, c.tempo);
    ctl.SetPitch(0, c.pitch);
    auto out = RenderMix(ctl, dir, 4000, [&] { ctl.Play(0); });
    const auto left = audio::Channel(out.samples, 2, 0);
    // The length is where the tone stops.
    size_t last = left.size();
    while (last > 0 && std::fabs(left[last - 1]) < 0.02f) --last;
    EXPECT_NEAR(last / 44100.0, c.wantSeconds, 0.06) << c.tempo << " " << c.pitch;
    EXPECT_NEAR(Pitch(Left(out, 1.0, 1.5), 44100), c.wantFreq, c.wantFreq * 0.01) << c.tempo << " " << c.pitch;
    EXPECT_EQ(ctl.TempoReading(0), c.tempo);
  }
}

TEST_F(AudioControlTest, VolumeBalanceGainAndMono) {
  const std::string wav = dir.Path("v.wav");
  WriteTones(wav, {{500, 1.0, 0.4, 0.1}});
  struct Case { float volume, balance, gain; bool gainSwitch, mono; double wantL, wantR; };
  for (auto c : {Case{100, 0, 100, false, false, 0.4, 0.1}, Case{50, 0, 100, false, false, 0.2, 0.05},
                 Case{100, -50, 100, false, false, 0.4, 0.0}, Case{100, 25, 100, false, false, 0.2, 0.1},
                 Case{100, 0, 200, false, false, 0.4, 0.1},   // gain waits for its switch
                 Case{100, 0, 200, true, false, 0.8, 0.2}, Case{100, 0, 100, false, true, 0.25, 0.25},
                 Case{100, 50, 100, false, true, 0.0, 0.25}}) {
    if (c.mono)
      ASSERT_EQ(ctl.LoadRouted(0, wav, 0), 0);
    else
      ASSERT_EQ(ctl.Load(0, wav), 0);
    ctl.SetVolume(0, c.volume, 0);
    ctl.SetBalance(0, c.balance);
    ctl.SetGainSwitch(0, c.gainSwitch);
    ctl.SetGain(0, c.gain, 0);
    auto out = RenderMix(ctl, dir, 800, [&] { ctl.Play(0); });
    EXPECT_NEAR(ToneLevel(Left(out, 0.2, 0.7), 500, 44100), c.wantL, 0.01) << c.volume << " " << c.balance;
    EXPECT_NEAR(ToneLevel(Right(out, 0.2, 0.7), 500, 44100), c.wantR, 0.01) << c.volume << " " << c.balance;
  }
  EXPECT_EQ(ctl.VolumeOf(0, 0), 100);
  ctl.SetBalance(0, 80);
  EXPECT_EQ(ctl.BalanceOf(0), 50);
}

TEST_F(AudioControlTest, SeekPauseAndPosition) {
  const std::string wav = dir.Path("s.wav");
  WriteTones(wav, {{440, 1.0, 0.5, 0.5}, {880, 1.0, 0.5, 0.5}});
  ASSERT_EQ(ctl.Load(0, wav), 0);
  ctl.Seek(0, 1000);
  EXPECT_EQ(ctl.Position(0), 1000);
  int32_t position = 0, percent = 0;
  std::string text;
  ASSERT_TRUE(ctl.RenderToFile(dir.Path("seek.wav"), 500, [&] { ctl.Play(0); }, [&](int done) {
    if (done < 100) return;
    // Read before the live clock takes over again.
    position = ctl.Position(0);
    percent = ctl.PositionPercent(0);
    text = ctl.PositionText(0, 0, 1);
  }));
  // Paused at once: the live clock would otherwise play the song out while a slow machine
  // analyses the render.
  ctl.Pause(0);
  EXPECT_EQ(ctl.Status(0), kPaused);
  audio::WavData out;
  ASSERT_TRUE(audio::ReadWavFile(dir.Path("seek.wav"), &out));
  EXPECT_NEAR(Pitch(Left(out, 0.0, 0.4), 44100), 880, 3);
  EXPECT_NEAR(position, 1500, 30);
  EXPECT_NEAR(percent, 75, 1);
  EXPECT_EQ(text, "00:01");
  out = RenderMix(ctl, dir, 200, [] {});
  EXPECT_LT(Rms(Left(out, 0, 0.2)), 1e-6);
  ctl.Rewind(0);  // 3 s back: the start
  ctl.Resume(0);
  out = RenderMix(ctl, dir, 300, [] {});
  EXPECT_NEAR(Pitch(Left(out, 0.0, 0.3), 44100), 440, 3);
}

TEST_F(AudioControlTest, EndOfSongEventAndLevelMeters) {
  const std::string wav = dir.Path("e.wav");
  WriteTones(wav, {{440, 0.3, 0.5, 0.5}});
  ASSERT_EQ(ctl.Load(0, wav), 0);
  ctl.Meters().Attach(0, 77);
  stream.OpenNull(256, true);  // real time, as on stage
  ctl.Play(0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    {
      std::lock_guard l(events.m);
      if (!events.ended.empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::lock_guard l(events.m);
  EXPECT_EQ(events.ended, std::vector<int>{0});
  EXPECT_NEAR(events.peak, 0.5, 0.05);
  EXPECT_EQ(ctl.Status(0), kStopped);
}

TEST_F(AudioControlTest, LoopedPlayNeverEnds) {
  const std::string wav = dir.Path("l.wav");
  WriteTones(wav, {{440, 0.25, 0.5, 0.5}});
  ASSERT_EQ(ctl.Load(0, wav), 0);
  auto out = RenderMix(ctl, dir, 1000, [&] { ctl.PlayLooped(0); });
  EXPECT_NEAR(ToneLevel(Left(out, 0.6, 0.95), 440, 44100), 0.5, 0.05);
  EXPECT_EQ(ctl.Status(0), kPlaying);
}

// A looped song whose sound ends in a fault (a part the converter cannot take) plays what it
// could and ends, rather than looping over nothing.
TEST_F(AudioControlTest, ALoopedSongEndedByAFaultEnds) {
  const std::string song = dir.Path("chained.ogg");
  ASSERT_TRUE(WriteChainedOgg(dir, song, {2, 9}));
  ASSERT_EQ(ctl.Load(0, song), 0);
  auto out = RenderMix(ctl, dir, 1000, [&] { ctl.PlayLooped(0); });
  EXPECT_NEAR(ToneLevel(Left(out, 0.1, 0.4), 440, 44100), 0.125, 0.02);  // the tool's sine
  EXPECT_LT(audio::Peak(Left(out, 0.6, 0.95)), 1e-6);
  EXPECT_TRUE(tb::testing::WaitUntil([&] {
    std::lock_guard l(events.m);
    return !events.ended.empty();
  }));
  EXPECT_EQ(ctl.Status(0), kStopped);
}

TEST_F(AudioControlTest, FadesInAtPlayAndOutAtStop) {
  const std::string wav = dir.Path("f.wav");
  WriteTones(wav, {{440, 2.0, 0.5, 0.5}});
  ASSERT_EQ(ctl.Load(0, wav), 0);
  ctl.SetAutoFade(0, 1, 400, 1, 0);
  ctl.SetAutoFade(0, 0, 200, 1, 0);
  const audio::WavData out = PlayHalfASecondThenStop("fade.wav");
  EXPECT_LT(audio::Peak(Left(out, 0.0, 0.05)), 0.07);     // the start is soft
  EXPECT_NEAR(audio::Peak(Left(out, 0.45, 0.5)), 0.5, 0.02);
  EXPECT_GT(audio::Peak(Left(out, 0.5, 0.6)), 0.1);        // the stop fades out...
  EXPECT_LT(audio::Peak(Left(out, 0.71, 1.0)), 1e-6);      // ...and is silent after it
}

// The fade value is the stop's fade in seconds: a stop of a playing player then falls
// linearly to silence over that time, and the player is stopped at once.
TEST_F(AudioControlTest, FadeValueIsTheStopFade) {
  const std::string wav = dir.Path("f.wav");
  WriteTones(wav, {{440, 2.0, 0.5, 0.5}});
  ASSERT_EQ(ctl.Load(0, wav), 0);
  EXPECT_EQ(ctl.FadeValue(0, 0), 0.0f);
  for (const float bad : {-1.0f, std::nanf("")}) {
    ctl.SetFadeValue(0, bad, 0);
    EXPECT_EQ(ctl.FadeValue(0, 0), 0.0f) << bad;
  }
  ctl.SetFadeValue(0, 0.1f, 0);
  EXPECT_FLOAT_EQ(ctl.FadeValue(0, 0), 0.1f);
  const audio::WavData out = PlayHalfASecondThenStop("stop.wav");
  EXPECT_NEAR(audio::Peak(Left(out, 0.45, 0.5)), 0.5, 0.02);
  EXPECT_NEAR(audio::Peak(Left(out, 0.525, 0.535)), 0.5 * 0.75, 0.03);  // a quarter of the way down
  EXPECT_NEAR(audio::Peak(Left(out, 0.55, 0.56)), 0.5 * 0.5, 0.03);     // half of the way
  EXPECT_LT(audio::Peak(Left(out, 0.6, 1.0)), 1e-6);
  EXPECT_EQ(ctl.Status(0), kStopped);
}

TEST_F(AudioControlTest, LeadingSilenceIsFound) {
  const std::string wav = dir.Path("ls.wav");
  WriteTones(wav, {{0, 0.75, 0, 0}, {440, 0.5, 0.5, 0.5}});
  ASSERT_EQ(ctl.Load(0, wav), 0);
  int32_t end = 0, ignored = 5;
  ctl.FindLeadingSilence(0, 800, 0, &end, &ignored);
  EXPECT_NEAR(end, 751, 3);
}

TEST_F(AudioControlTest, ZipEntryLoads) {
  namespace fs = std::filesystem;
  const std::string wav = dir.Path("song.wav");
  WriteTones(wav, {{660, 0.5, 0.5, 0.5}});
  archive::Archive a;
  ASSERT_TRUE(a.Create(dir.Path("pair.zip"), "secret"));
  ASSERT_TRUE(a.Add(wav));
  ASSERT_TRUE(a.Write());
  // A folder planted where a predictable name in /tmp would be takes nothing in.
  const fs::path predictable = fs::temp_directory_path() / ("tb_audio_" + std::to_string(::getpid()));
  fs::create_directories(dir.Path("planted"));
  fs::create_directory_symlink(dir.Path("planted"), predictable);
  fs::create_directories(dir.Path("program"));
  os::SetProgramFolder(dir.Path("program"));
  EXPECT_EQ(ctl.LoadZipEntry(0, dir.Path("pair.zip"), "secret", "song.wav", 0), 0);
  EXPECT_EQ(ctl.Length(0), 500);
  EXPECT_TRUE(fs::is_empty(dir.Path("planted")));
  fs::remove(predictable);
  // No extracted copy stays behind, and the player plays on from the file it holds.
  EXPECT_TRUE(fs::is_empty(dir.Path("program")));
  auto out = RenderMix(ctl, dir, 400, [&] { ctl.Play(0); });
  EXPECT_NEAR(ToneLevel(Left(out, 0.1, 0.4), 660, 44100), 0.5, 0.02);
  EXPECT_NE(ctl.LoadZipEntry(1, dir.Path("pair.zip"), "secret", "other.wav", 0), 0);
  EXPECT_NE(ctl.LoadZipEntry(1, dir.Path("pair.zip"), "wrong", "song.wav", 0), 0);
  // A program folder that takes no folder: a private one in the temporary folder.
  os::SetProgramFolder(dir.Path("missing"));
  EXPECT_EQ(ctl.LoadZipEntry(2, dir.Path("pair.zip"), "secret", "song.wav", 0), 0);
  os::SetProgramFolder("");
  EXPECT_TRUE(fs::is_empty(dir.Path("program")));
}

// A sound bank package as scripts/make-sound-banks makes it: member holds the bytes of
// `content` (a file), encrypted with the password, the version in the archive's comment.
std::string PackBank(tb::testing::TempFolder& dir, const std::string& name, const std::string& member,
                     const std::string& content, const std::string& version) {
  const std::string work = dir.Path("pack-" + name);
  std::filesystem::create_directories(work);
  std::filesystem::copy_file(content, work + "/" + member, std::filesystem::copy_options::overwrite_existing);
  const std::string path = dir.Path(name);
  EXPECT_EQ(std::system(("cd '" + work + "' && printf '" + version + "' | zip -q -z -P bankpass '" + path + "' '" +
                         member + "' >/dev/null")
                            .c_str()),
            0);
  return path;
}

TEST_F(AudioControlTest, SoundFontSynthPlaysANoteOfTheRightPitch) {
  auto& sf = ctl.SoundFonts();
  const std::string package = PackBank(dir, "H_dataI.tsf2", "H_dataI.dat", synth::kDefaultSoundFont, "1.10");
  const int32_t bank = sf.LoadBank(package, "bankpass", "H_dataI.dat", 0);
  ASSERT_NE(bank, 0);
  EXPECT_EQ(sf.BankVersion(bank, 2), "1.10");
  // The SoundFont stays in memory: nothing is unpacked beside the package.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  sf.AttachBank(13, bank, -1, 0);
  EXPECT_EQ(sf.PresetName(bank, 79, 0).empty(), false);
  // The banks load at the player's Open, or ahead on a worker when it is prepared; the same
  // again once the banks changed while the player was closed.
  for (const bool prepared : {false, true, false}) {
    sf.ApplyBanks(13);
    if (prepared) sf.Prepare(13);
    const std::string path = dir.Path("sf.wav");
    ASSERT_TRUE(stream.OpenFile(path));
    ASSERT_EQ(sf.Open(13, 44100, 16, 0, 16), 0);
    const uint8_t program[2] = {0xC0, 79};  // ocarina: nearly a sine
    const uint8_t note[3] = {0x90, 69, 110};
    sf.PlayMessage(13, program, 2, 1);
    sf.PlayMessage(13, note, 3, 1);
    stream.RenderFrames(44100);
    ASSERT_TRUE(stream.CloseFile());
    sf.ClosePlayer(13);
    audio::WavData out;
    ASSERT_TRUE(audio::ReadWavFile(path, &out));
    EXPECT_NEAR(Pitch(Left(out, 0.3, 0.8), 44100), 440, 4) << (prepared ? "prepared" : "opened");
  }
}

TEST_F(AudioControlTest, ABankReadAheadIsTakenOnceByTheNextRead) {
  const std::string package = PackBank(dir, "H_dataB.tsf2", "H_dataB.dat", synth::kDefaultSoundFont, "2.0");
  ReadSoundBankPackagesAhead({{package, "bankpass", "H_dataB.dat"}});
  ReadSoundBankPackagesAhead({{package, "bankpass", "H_dataB.dat"}});  // one read for both
  // Done means read: the bank is in memory though the package goes before it is taken...
  ASSERT_TRUE(tb::testing::WaitUntil(SoundBankReadsAheadDone));
  std::filesystem::remove(package);
  const SoundBankPackage ahead = ReadSoundBankPackage(package, "bankpass", "H_dataB.dat");
  ASSERT_TRUE(ahead.soundFont);
  std::ifstream sf2(synth::kDefaultSoundFont, std::ios::binary);
  EXPECT_EQ(*ahead.soundFont, std::string(std::istreambuf_iterator<char>(sf2), {}));
  EXPECT_EQ(ahead.version, "2.0");
  // The bank's load finds it hashed and its preset names read.
  EXPECT_EQ(ahead.hash, std::hash<std::string>{}(*ahead.soundFont));
  ASSERT_TRUE(ahead.presetNames);
  EXPECT_EQ(*ahead.presetNames, synth::ReadSoundFontPresets(synth::kDefaultSoundFont));
  // ...and is not kept: the next read reads the package again.
  EXPECT_FALSE(ReadSoundBankPackage(package, "bankpass", "H_dataB.dat").soundFont);
}

TEST_F(AudioControlTest, ABankPackageThatDoesNotOpenGivesNoHandle) {
  auto& sf = ctl.SoundFonts();
  const std::string good = PackBank(dir, "good.tsf2", "H_dataD.dat", synth::kDefaultSoundFont, "");
  const std::string text = dir.Path("notes.txt");
  std::ofstream(text) << "not a SoundFont";
  const std::string notSoundFont = PackBank(dir, "text.tsf2", "H_dataD.dat", text, "");
  struct Case { const char* what; std::string path, password, member; };
  for (const Case& c : {Case{"wrong password", good, "other", "H_dataD.dat"},
                        Case{"no password", good, "", "H_dataD.dat"},
                        Case{"another member", good, "bankpass", "H_dataB.dat"},
                        Case{"missing file", dir.Path("none.tsf2"), "bankpass", "H_dataD.dat"},
                        Case{"a bare SoundFont", synth::kDefaultSoundFont, "bankpass", "H_dataD.dat"},
                        Case{"member no SoundFont", notSoundFont, "bankpass", "H_dataD.dat"}}) {
    EXPECT_EQ(sf.LoadBank(c.path, c.password, c.member, 0), 0) << c.what;
  }
  const int32_t bank = sf.LoadBank(good, "bankpass", "H_dataD.dat", 0);
  ASSERT_NE(bank, 0);
  EXPECT_EQ(sf.BankVersion(bank, 2), "1");  // no comment: the first version
  EXPECT_EQ(sf.BankVersion(0, 2), "");
  // Its preset names come from the SoundFont it holds.
  const std::string kit = synth::ReadSoundFontPresets(synth::kDefaultSoundFont)[{128, 0}];
  EXPECT_EQ(sf.PresetName(bank, 0, 128), kit);
  EXPECT_FALSE(sf.PresetName(bank, 0, 128).empty());
}

TEST_F(AudioControlTest, SafeModeHasThreePlayers) {
  ctl.Initialise(3, 0, 0, 0, -1, 0);
  EXPECT_EQ(ctl.PlayerCount(), 3);
  EXPECT_EQ(ctl.Load(3, dir.Path("x.wav")), AudioControl::kLoadFailed);
  EXPECT_EQ(ctl.Status(17), 0);
}

// Players start, stop, seek and close from other threads while the clock mixes in real
// time: nothing blocks, nothing crashes, and ThreadSanitizer sees no race.
TEST_F(AudioControlTest, StartingAndStoppingWhilePlayingIsSafe) {
  const std::string wav = dir.Path("r.wav");
  WriteTones(wav, {{440, 0.5, 0.3, 0.3}});
  stream.OpenNull(64, true);
  std::mt19937 rng(7);
  for (int op = 0; op < 1000; ++op) {
    const int16_t p = int16_t(rng() % 4);
    switch (rng() % 8) {
      case 0: ctl.Load(p, wav); break;
      case 1: ctl.Play(p); break;
      case 2: ctl.Stop(p); break;
      case 3: ctl.Seek(p, int32_t(rng() % 600)); break;
      case 4: ctl.SetTempo(p, float(int(rng() % 40) - 20)); break;
      case 5: ctl.ClosePlayer(p); break;
      case 6: ctl.Pause(p); break;
      case 7: ctl.SwitchEffect(p, 3, rng() % 2); break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  // The storm left the control able to play.
  ctl.ClosePlayer(0);
  EXPECT_EQ(ctl.Load(0, wav), 0);
  ctl.CloseAll();
}

// An open of the output that waits until it is let go, then fails or succeeds as told.
class HeldOpenControl : public AudioControl {
 public:
  using AudioControl::AudioControl;
  ~HeldOpenControl() override {
    LetGo(false);
    CloseAll();
  }
  void LetGo(bool opens) {
    {
      std::lock_guard l(m_);
      released_ = true;
      opens_ = opens;
    }
    cv_.notify_all();
  }
  std::atomic<bool> ended{false};

 protected:
  bool OpenOutput(int) override {
    std::unique_lock l(m_);
    cv_.wait(l, [&] { return released_; });
    ended.store(true);
    return opens_;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool released_ = false, opens_ = false;
};

class MissingOutputs : public QuietEvents {
 public:
  void OutputMissing() override { ++count; }
  std::atomic<int> count{0};
};

// The set-up returns while the device is still opening; what needs the device waits for the
// open, and a device that did not open is reported through the events, one that opened is not.
TEST(AudioControlOutput, OpensBesideTheSetUpAndReportsAMissingDevice) {
  for (bool opens : {false, true}) {
    SCOPED_TRACE(opens);
    audio::AudioStream stream;
    MissingOutputs events;
    HeldOpenControl ctl(&stream);
    ctl.SetEvents(&events);
    ctl.Initialise(3, 0, 0, 0, -1, 0);
    EXPECT_FALSE(ctl.ended.load());
    EXPECT_EQ(ctl.PlayerCount(), 3);
    std::thread letGo([&] { ctl.LetGo(opens); });
    EXPECT_EQ(ctl.OutputLatencyMs(), -1);
    EXPECT_TRUE(ctl.ended.load());
    letGo.join();
    ctl.CloseAll();  // the event thread has ended: its report, if any, is in
    EXPECT_EQ(events.count.load(), opens ? 0 : 1);
  }
}

}  // namespace
}  // namespace tb::audioctl
