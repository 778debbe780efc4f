// The audio export heard: the song's file rendered again with its player's settings, measured
// against rubberband and ffmpeg renders of the same file.
#include "editor/audio_song_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "audio/audio_song_state.h"
#include "core/http_requests.h"
#include "platform/audio/signal_measures.h"
#include "platform/audio/wav_file.h"
#include "platform/audioctl/audio_test_support.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/audio_song_load.h"
#include "songs/generic_loader.h"
#include "songs/songs_test_support.h"
#include "testing/file_bytes.h"
#include "videolib/clips_test_support.h"

namespace tb::testing {
namespace {

namespace fs = std::filesystem;
using audio::Channel;
using audio::Rms;
using audioctl::testing::Piece;

bool Shell(const std::string& command) { return std::system((command + " </dev/null >/dev/null 2>&1").c_str()) == 0; }

audio::WavData ReadWav(const std::string& path) {
  audio::WavData d;
  EXPECT_TRUE(audio::ReadWavFile(path, &d)) << path;
  return d;
}

// The left channel from one time to another, in seconds.
std::vector<float> Left(const audio::WavData& d, double from, double to) {
  return Channel(d.samples, 2, 0, size_t(from * d.sampleRate), size_t(std::min<double>(to * d.sampleRate, d.Frames())));
}

double Seconds(const audio::WavData& d) { return double(d.Frames()) / d.sampleRate; }

class AudioSongExportTest : public SongLoadTest {
 protected:
  void SetUp() override {
    SongLoadTest::SetUp();
    control.Initialise(21, 0, 0, 0, -1, 0);
    Settings().Autostart = 0;
    Settings().cpuarch = 1;
    Settings().AudioVol = 100;
  }
  void TearDown() override {
    StopRequested = false;
    SongLoadTest::TearDown();
  }
  std::string Song(const std::string& name, const std::vector<Piece>& pieces) {
    const std::string path = dir.Path(name);
    audioctl::testing::WriteTones(path, pieces);
    return path;
  }
  void Load(std::string path) {
    CurrentSongSlot() = Entry("", path, "WAV", 0);
    LoadAudioSong(path);
    ASSERT_EQ(AudioState().AudioFilePath, path);
  }
  int16_t Main() const { return AudioState().CurrentMainPlayer; }
  AudioExportResult Export(const std::string& target, bool toMp3 = false) {
    return ExportAudioSong(target, toMp3, "", hooks);
  }
  AudioExportHooks hooks;
};

// A song at +2 semitones and +20 % tempo, at level 80, sounds as rubberband's render of its
// file at the same key and tempo, scaled by ffmpeg: the same pitch within 1 Hz (the pitch
// measure's own spread on a 1 s tone), the same length within 20 ms (one Rubber Band block)
// and the same level within 0.3 dB (a tenth of what a listener tells apart). Measured: the
// same pitch to 0.01 Hz, the same length, 0.000 dB, as the program runs the players' engine.
// The WAV is what ffprobe reads as 44.1 kHz stereo, and it becomes the current song.
TEST_F(AudioSongExportTest, KeyTempoAndLevelSoundAsRubberbandsRender) {
  const std::string song = Song("song.wav", {{440, 1.5, 0.4, 0.4}, {660, 1.5, 0.3, 0.3}});
  Load(song);
  Settings().AudioVol = 80;
  control.SetPitch(Main(), 2);
  control.SetTempo(Main(), 20);
  const std::string target = dir.Path("export.wav");
  ASSERT_TRUE(Export(target).ok);

  const std::string reference = dir.Path("reference.wav");
  ASSERT_TRUE(Shell("rubberband -q -T1.2 -p2 '" + song + "' '" + dir.Path("stretched.wav") + "'"));
  ASSERT_TRUE(Shell("ffmpeg -y -i '" + dir.Path("stretched.wav") + "' -af volume=0.8 -c:a pcm_f32le '" + reference + "'"));
  const audio::WavData got = ReadWav(target), want = ReadWav(reference);
  EXPECT_EQ(got.sampleRate, 44100);
  EXPECT_EQ(got.channels, 2);
  EXPECT_NEAR(Seconds(got), 2.5, 0.002);
  EXPECT_NEAR(Seconds(got), Seconds(want), 0.02);
  for (auto [from, to] : {std::pair{0.2, 1.1}, std::pair{1.4, 2.3}}) {
    SCOPED_TRACE(from);
    EXPECT_NEAR(audio::Pitch(Left(got, from, to), 44100), audio::Pitch(Left(want, from, to), 44100), 1.0);
    EXPECT_NEAR(20 * std::log10(Rms(Left(got, from, to)) / Rms(Left(want, from, to))), 0, 0.3);
  }
  EXPECT_NEAR(audio::Pitch(Left(got, 0.2, 1.1), 44100), 440 * std::pow(2.0, 2 / 12.0), 1.0);
  EXPECT_EQ(CurrentSongSlot().File, target);
  EXPECT_EQ(AudioState().AudioFilePath, target);
  EXPECT_FALSE(fs::exists(dir.Path("TMP/temp_exp.wav")));
}

// Vocal removal takes out what both sides share and the equaliser raises its band, as
// ffmpeg's side extraction and peaking equaliser do on the same file (within 1 %: the same
// filters in single precision). As MP3 the export is what ffprobe reads as a 44.1 kHz stereo
// MP3 of the song's length, its band within 10 % of the WAV's (what the coding loses).
TEST_F(AudioSongExportTest, VocalRemovalAndEqualiserShowAsMeasured) {
  const std::string song = Song("song.wav", {{1500, 1.0, 0.1, 0.1}, {1500, 1.0, 0.1, -0.1}, {80, 1.0, 0.1, -0.1}});
  Load(song);
  CurrentSongSettings().VocalRemover = 100;
  CurrentSongSettings().Eq = {0, 12, 0};
  const std::string wav = dir.Path("export.wav"), reference = dir.Path("reference.wav");
  ASSERT_TRUE(Export(wav).ok);
  ASSERT_TRUE(Shell("ffmpeg -y -i '" + song +
                    "' -af 'pan=stereo|c0=0.5*c0-0.5*c1|c1=0.5*c1-0.5*c0,equalizer=f=1500:t=o:w=2:g=12' -c:a pcm_f32le '" +
                    reference + "'"));
  const audio::WavData got = ReadWav(wav), want = ReadWav(reference);
  EXPECT_LT(Rms(Left(got, 0.2, 0.8)), 0.005);
  const double raised = audio::ToneLevel(Left(got, 1.2, 1.8), 1500, 44100);
  EXPECT_NEAR(raised, 0.1 * std::pow(10.0, 12 / 20.0), 0.01);
  EXPECT_NEAR(raised / audio::ToneLevel(Left(want, 1.2, 1.8), 1500, 44100), 1.0, 0.01);
  EXPECT_NEAR(audio::ToneLevel(Left(got, 2.2, 2.8), 80, 44100), 0.1, 0.01);

  Load(wav);
  CurrentSongSettings().VocalRemover = 0;
  CurrentSongSettings().Eq = {0, 0, 0};
  os::SetProgramFolder(dir.path());
  fs::copy_file(fs::canonical("/proc/self/exe").parent_path() / "tbconverter", dir.Path("tbconverter"));
  const std::string mp3 = dir.Path("export.mp3"), decoded = dir.Path("decoded.wav");
  const bool exported = Export(mp3, true).ok;
  os::SetProgramFolder("");
  ASSERT_TRUE(exported);
  const std::string probe = tffplayer::testing::Run("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels "
                                          "-show_entries format=duration -of default=nw=1 '" + mp3 + "'");
  EXPECT_THAT(probe, ::testing::HasSubstr("codec_name=mp3"));
  EXPECT_THAT(probe, ::testing::HasSubstr("sample_rate=44100"));
  EXPECT_THAT(probe, ::testing::HasSubstr("channels=2"));
  EXPECT_NEAR(std::stod(probe.substr(probe.find("duration=") + 9)), 3.0, 0.1);
  ASSERT_TRUE(Shell("ffmpeg -y -i '" + mp3 + "' -c:a pcm_f32le '" + decoded + "'"));
  EXPECT_NEAR(audio::ToneLevel(Left(ReadWav(decoded), 1.2, 1.8), 1500, 44100) / raised, 1.0, 0.1);
}

// Accepted events shift the key from their key change on; a start marker cuts the export
// there, on the sound as the tempo made it; the second track enters at its offset, at its
// volume.
TEST_F(AudioSongExportTest, EventsMarkersAndTheSecondTrackGoIntoTheExport) {
  const std::string song = Song("song.wav", {{440, 3.0, 0.4, 0.4}});
  const std::string second = Song("second.wav", {{660, 1.0, 0.4, 0.4}});
  Load(song);
  AudioState().HasSongEvents = true;
  SongEvents().List = {TimedSongEvent{2000, 3, "", 0, 0, 0, 5}};
  Locators().StartLocator = 1;
  Locators().Current[1].Position = 1000;
  AudioState().SecondTrackLoaded = true;
  AudioState().SecondTrackOffsetMs = 1500;
  CurrentSongSettings().SecondTrackFile = second;
  CurrentSongSettings().SecondTrackVolume = 50;
  const std::string target = dir.Path("export.wav");
  ASSERT_TRUE(Export(target).ok);
  EXPECT_THAT(dialogs.shown, ::testing::ElementsAre(::testing::HasSubstr("Events related to the audio file"),
                                                    ::testing::HasSubstr("Start and / or end markers")));
  // From 1000 ms of the song: its 440 Hz up to 2000 ms, five semitones up after; the second
  // track from 1500 ms to 2500 ms.
  const audio::WavData got = ReadWav(target);
  EXPECT_NEAR(Seconds(got), 2.0, 0.002);
  EXPECT_NEAR(audio::ToneLevel(Left(got, 0.1, 0.4), 440, 44100), 0.4, 0.02);
  EXPECT_LT(audio::ToneLevel(Left(got, 0.1, 0.4), 660, 44100), 0.01);
  EXPECT_NEAR(audio::ToneLevel(Left(got, 0.6, 0.9), 660, 44100), 0.2, 0.02);
  EXPECT_NEAR(audio::ToneLevel(Left(got, 1.2, 1.4), 440 * std::pow(2.0, 5 / 12.0), 44100), 0.4, 0.03);
  EXPECT_LT(audio::ToneLevel(Left(got, 1.2, 1.4), 440, 44100), 0.02);
  EXPECT_NEAR(audio::ToneLevel(Left(got, 1.2, 1.4), 660, 44100), 0.2, 0.02);
  EXPECT_LT(audio::ToneLevel(Left(got, 1.6, 1.9), 660, 44100), 0.01);
}

// The source's lyrics and chords go into the export at their times on the faster sound, less
// the cut start (never below 0), the chords transposed with the key.
TEST_F(AudioSongExportTest, LyricsChordsAndLocatorsFollowTheTempoTheKeyAndTheCut) {
  const std::string song = Song("song.wav", {{440, 3.0, 0.4, 0.4}});
  std::ofstream(song, std::ios::app | std::ios::binary)
      << "<TB5SYNCT>0||500|la|1500|love|/<TB5SYNCT><TB5CHORD>0||1500|C|/<TB5CHORD>";
  Load(song);
  control.SetPitch(Main(), 2);
  control.SetTempo(Main(), 25);
  Locators().StartLocator = 1;
  Locators().Current[1].Position = 1000;
  hooks.karaoke = hooks.chords = true;
  const std::string target = dir.Path("export.wav");
  ASSERT_TRUE(Export(target).ok);
  const std::string bytes = ReadBytes(target);
  EXPECT_THAT(bytes, ::testing::HasSubstr("0|la|400|love|/<TB5SYNCT>"));
  EXPECT_THAT(bytes, ::testing::HasSubstr("<TB5CHORD>0||400|D|/<TB5CHORD>"));
}

// A multitrack song asks nothing of its events; its further track is mixed in at its own
// volume and pan (here hard left); the export becomes the current song as one plain file.
TEST_F(AudioSongExportTest, AMultitrackSongBecomesOneFileWithItsTracksMixedIn) {
  fs::create_directories(dir.Path("mt"));
  const std::string main = Song("mt/main.wav", {{440, 2.0, 0.4, 0.4}});
  Song("mt/bass.wav", {{220, 2.0, 0.4, 0.4}});
  CurrentSongSlot() = Entry("", main, "WAV", 0);
  ASSERT_TRUE(LoadAudioMultitrack(main));
  ASSERT_TRUE(AudioState().MultitrackLoaded);
  ASSERT_EQ(MultitrackPlayerMap().TrackCount, 2);
  AudioState().HasSongEvents = true;
  MultitrackTrack()[0].TrackVolume = 100;
  MultitrackTrack()[0].TrackPan = 64;
  MultitrackTrack()[1].TrackVolume = 50;
  MultitrackTrack()[1].TrackPan = 0;
  const std::string target = dir.Path("export.wav");
  ASSERT_TRUE(Export(target).ok);
  EXPECT_TRUE(dialogs.shown.empty());
  const audio::WavData got = ReadWav(target);
  const std::vector<float> right = Channel(got.samples, 2, 1, 44100 / 5, 44100 * 9 / 5);
  EXPECT_NEAR(audio::ToneLevel(Left(got, 0.2, 1.8), 440, 44100), 0.4, 0.01);
  EXPECT_NEAR(audio::ToneLevel(Left(got, 0.2, 1.8), 220, 44100), 0.2, 0.01);
  EXPECT_NEAR(audio::ToneLevel(right, 440, 44100), 0.4, 0.01);
  EXPECT_LT(audio::ToneLevel(right, 220, 44100), 0.005);
  EXPECT_FALSE(AudioState().MultitrackLoaded);
  EXPECT_EQ(AudioState().AudioFilePath, target);
}

// A main track that does not load tells the editor's error and writes nothing; an abort
// during the rendering ends without a message. Either way an older target stays whole.
TEST_F(AudioSongExportTest, AFailedOrAbortedExportKeepsTheOlderTarget) {
  const std::string song = Song("song.wav", {{440, 2.0, 0.4, 0.4}});
  const std::string target = dir.Write("export.wav", "older");
  Load(song);
  fs::remove(song);
  AudioExportResult r = ExportAudioSong(target, false, dir.Path("missing.wav"), hooks);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.aborted);
  EXPECT_THAT(dialogs.shown, ::testing::ElementsAre(::testing::EndsWith("|# ASE error :1")));
  EXPECT_EQ(ReadBytes(target), "older");

  dialogs.shown.clear();
  const std::string again = Song("again.wav", {{440, 2.0, 0.4, 0.4}});
  Load(again);
  control.SetPitch(Main(), 3);
  hooks.editorProgress = [](bool, soundedit::Operation op, int percent, bool) {
    if (op == soundedit::Operation::kEdit && percent > 10) StopRequested = true;
  };
  r = Export(target);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.aborted);
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(ReadBytes(target), "older");
  EXPECT_FALSE(fs::exists(dir.Path("TMP/temp_exp.wav")));
}

}  // namespace
}  // namespace tb::testing
