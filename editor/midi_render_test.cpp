#include "editor/midi_render.h"

#include <gmock/gmock.h>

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
