#include "editor/midi_render.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/http_requests.h"
#include "editor/midi_render_test_support.h"
#include "platform/audio/wav_file.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

// What a command prints.
std::string CommandOutput(const std::string& command) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return {};
  std::string out;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, p)) out += buffer;
  pclose(p);
  return out;
}

// ffprobe's reading of a file: "rate channels seconds", empty when it reads nothing.
std::string Probe(const std::string& path) {
  return CommandOutput("ffprobe -v error -show_entries stream=sample_rate,channels:format=duration -of "
                       "default=noprint_wrappers=1:nokey=1 '" + path + "' 2>/dev/null");
}

class MidiRenderTest : public MidiRenderFixture {
 protected:
  void SetUp() override {
    MidiRenderFixture::SetUp();
    for (int c = 1; c <= 16; ++c) options_.OutChannel[size_t(c)] = uint8_t(c);
    options_.Selection.fill(true);
    // Two seconds at 120 BPM: a piano note on channel 1 and a drum on channel 10.
    SetEvents({Ev(0, 0xC0, 0), Ev(0, 0x90, 60, 100), Ev(0, 0x99, 36, 100), Ev(1900, 0x80, 60, 0),
               Ev(1920, 0x89, 36, 0)});
  }
  MidiSaveOptions options_;
};

TEST_F(MidiRenderTest, ASingleRenderIsAWavFfprobeReadsAndLeavesNoWorkFiles) {
  const std::string target = dir_.Path("song.wav");
  std::vector<int> percents;
  MidiRenderHooks hooks;
  hooks.progress = [&](int percent, const std::string& name) {
    percents.push_back(percent);
    EXPECT_EQ(name, "song.wav");
  };
  const MidiRenderResult r = RenderMidiToAudio(target, options_, false, hooks);
  ASSERT_THAT(r.Written, ::testing::ElementsAre(target));
  EXPECT_TRUE(box_.calls.empty());
  const std::string probe = Probe(target);
  ASSERT_FALSE(probe.empty());
  unsigned rate = 0, channels = 0;
  double seconds = 0;
  ASSERT_EQ(std::sscanf(probe.c_str(), "%u %u %lf", &rate, &channels, &seconds), 3) << probe;
  EXPECT_EQ(rate, 44100u);
  EXPECT_EQ(channels, 2u);
  EXPECT_GE(seconds, 1.9) << "the song's length, and its last notes ringing out";
  EXPECT_LE(seconds, 3.5);
  ASSERT_FALSE(percents.empty());
  EXPECT_EQ(percents.back(), 100);
  EXPECT_FALSE(fs::exists(dir_.Path("temp_exp.mid")));
  EXPECT_FALSE(fs::exists(dir_.Path("temp_exp.wav")));
  EXPECT_FALSE(MidiRender().Running);
}

TEST_F(MidiRenderTest, ASplitRenderGivesOneFilePerSoundingChannelAndTheClick) {
  options_.Split = true;
  const MidiRenderResult r = RenderMidiToAudio(dir_.path(), options_, false, {});
  ASSERT_EQ(r.Written.size(), 3u) << "the click, channel 1 and channel 10; the silent channels none";
  EXPECT_THAT(r.Written[0], ::testing::EndsWith("/00 Click - Metronome.wav"));
  EXPECT_THAT(r.Written[1], ::testing::HasSubstr("/01 "));
  EXPECT_THAT(r.Written[2], ::testing::HasSubstr("/10 "));
  for (size_t i = 0; i < r.Written.size(); ++i) {
    EXPECT_EQ(MidiRender().ExportedFiles[i], r.Written[i]);
    audio::WavData d;
    ASSERT_TRUE(audio::ReadWavFile(r.Written[i], &d)) << r.Written[i];
    float peak = 0;
    for (float s : d.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.01f) << r.Written[i] << " sounds";
  }
}

TEST_F(MidiRenderTest, AbortEndsTheRenderAndAnOlderTargetStaysWhole) {
  const std::string target = dir_.Write("song.wav", "older");
  MidiRenderHooks hooks;
  hooks.progress = [](int, const std::string&) { AbortMidiRender(); };
  const MidiRenderResult r = RenderMidiToAudio(target, options_, false, hooks);
  EXPECT_TRUE(r.aborted);
  EXPECT_TRUE(r.Written.empty());
  EXPECT_FALSE(ctl_.ExportBusy()) << "the export was waited for";
  EXPECT_EQ(dir_.Read("song.wav"), "older");
  StopRequested = false;
}

// Peak of a render and its runs of three or more samples stuck at full scale (clipping).
struct Level {
  double peakDb = -200;
  int flatRuns = 0;
};
Level Measure(const std::string& path) {
  audio::WavData d;
  if (!audio::ReadWavFile(path, &d)) return {};
  Level l;
  float peak = 0;
  for (int c = 0; c < d.channels; ++c) {
    int run = 0;
    for (size_t i = size_t(c); i < d.samples.size(); i += size_t(d.channels)) {
      const float v = std::fabs(d.samples[i]);
      peak = std::max(peak, v);
      run = v >= 32767.0f / 32768.0f ? run + 1 : 0;
      if (run == 3) ++l.flatRuns;
    }
  }
  l.peakDb = 20 * std::log10(std::max(peak, 1e-9f));
  return l;
}

// A loud band rendered at the levels it is heard live: the engine sends each channel volume
// scaled by its fader over 100 and by the master MIDI volume (the file keeps it scaled by the
// fader over "BaseMidiVol"), and the synth plays at its volume; at the default levels the
// render does not clip.
TEST_F(MidiRenderTest, TheRenderSoundsAtTheLiveLevelsWithoutClipping) {
  const auto band = [](uint8_t volume) {
    std::vector<SongEvent> events;
    for (uint8_t ch : {0, 1, 2}) {
      events.push_back(Ev(0, uint8_t(0xC0 + ch), uint8_t(ch * 24)));
      events.push_back(Ev(0, uint8_t(0xB0 + ch), 7, volume));
    }
    const std::pair<uint8_t, uint8_t> chord[] = {{0, 60}, {0, 64}, {0, 67}, {0, 72}, {1, 48}, {1, 55}, {2, 36}};
    for (int beat = 0; beat < 4; ++beat) {
      for (auto [ch, note] : chord) events.push_back(Ev(480 * beat, uint8_t(0x90 + ch), note, 127));
      for (auto [ch, note] : chord) events.push_back(Ev(480 * beat + 440, uint8_t(0x80 + ch), note, 0));
    }
    return events;
  };
  const auto render = [&](uint8_t volume, uint8_t base, uint8_t master, uint8_t synthVolume) {
    Settings().BaseMidiVol = base;
    Song().MasterMidiVolume = master;
    Settings().tsepoly2 = synthVolume;
    SetEvents(band(volume));
    const std::string target = dir_.Path("render.wav");
    EXPECT_THAT(RenderMidiToAudio(target, options_, false, {}).Written, ::testing::ElementsAre(target));
    return Measure(target);
  };
  ASSERT_EQ(Channels().ChannelState[1].ChannelVolumePercent, 75) << "the faders at the default base";
  const Level reference = render(110, 75, 100, 100);
  EXPECT_EQ(reference.flatRuns, 0);
  EXPECT_LT(reference.peakDb, -1.0);
  EXPECT_GT(reference.peakDb, -20.0);
  // The volume 110 goes out as 82 at the fader 75; 41 with the master at 50, as 55 does at 100.
  EXPECT_NEAR(render(110, 100, 100, 100).peakDb, reference.peakDb, 0.5) << "a base of 100, the faders kept";
  EXPECT_NEAR(render(110, 75, 50, 100).peakDb, render(55, 75, 100, 100).peakDb, 0.5) << "the master at 50";
  EXPECT_NEAR(render(110, 75, 100, 50).peakDb - reference.peakDb, 20 * std::log10(0.5), 0.5) << "the synth at 50";
  Song().MasterMidiVolume = 100;
}

// midicsv's lines of a MIDI file that carry lyric events.
std::string MidiLyrics(const std::string& path) {
  return CommandOutput("midicsv '" + path + "' 2>/dev/null | grep Lyric_t");
}

// A single render of a song with lyrics carries them into its file's sync block; a split
// render keeps the MIDI file, whose lyrics then go into the chosen main track.
TEST_F(MidiRenderTest, LyricsGoIntoASingleRenderAndIntoTheChosenMainTrack) {
  // Ten syllables at least make the file one with lyrics.
  std::vector<SongEvent> sung{Ev(0, 0xC0, 0), Ev(0, 0x90, 60, 100)};
  for (int i = 0; i < 11; ++i) sung.push_back(Ev(100 + 150 * i, 0xFF, 5, 0, i == 10 ? "love" : "la "));
  sung.push_back(Ev(1900, 0x80, 60, 0));
  SetEvents(sung);
  options_.Karaoke = true;
  const std::string target = dir_.Path("song.wav");
  ASSERT_THAT(RenderMidiToAudio(target, options_, false, {}).Written, ::testing::ElementsAre(target));
  EXPECT_THAT(dir_.Read("song.wav"), ::testing::HasSubstr("love|/<TB5SYNCT>"));

  SetEvents(sung);
  options_.Split = true;
  const MidiRenderResult r = RenderMidiToAudio(dir_.path(), options_, false, {});
  ASSERT_EQ(r.Written.size(), 2u);
  const std::string midi = MidiRender().ExportSourceMidi;
  EXPECT_THAT(MidiLyrics(midi), ::testing::HasSubstr("\"love\""));
  std::string mainTrack = r.Written[1];
  const std::string renamed = dir_.Path("main.wav");
  SaveLyricsIntoMainTrack(mainTrack, renamed);
  EXPECT_EQ(mainTrack, renamed);
  EXPECT_THAT(dir_.Read("main.wav"), ::testing::HasSubstr("love|/<TB5SYNCT>"));
  EXPECT_FALSE(fs::exists(midi));
}

}  // namespace
}  // namespace tb::testing
