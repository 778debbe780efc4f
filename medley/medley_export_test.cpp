#include "medley/medley_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "core/named_paths.h"
#include "karaoke/audio_lyrics_chords.h"
#include "karaoke/karaoke_test_support.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "platform/audio/signal_measures.h"
#include "platform/audio/wav_file.h"
#include "platform/audioctl/audio_test_support.h"
#include "songdb/song_state.h"
#include "songdb/sync_save.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb::medley {
namespace {

using audioctl::testing::WriteTones;
using soundedit::kCancelled;
using soundedit::kDone;
using soundedit::SoundEditor;

bool Shell(const std::string& command) { return std::system((command + " </dev/null").c_str()) == 0; }

// Cancels its editor once a save passes a third.
class CancelAtSave : public soundedit::SoundEditorEvents {
 public:
  void Begun(soundedit::Operation) override {}
  void Progress(soundedit::Operation op, int percent) override {
    if (op == soundedit::Operation::kSave && percent > 30 && editor) editor->Cancel();
  }
  void Ended(soundedit::Operation, int32_t) override {}
  SoundEditor* editor = nullptr;
};

class MedleyExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const double freqs[3] = {330, 550, 770};
    for (size_t t = 0; t < 3; ++t) {
      songs[t] = dir.Path("song" + std::to_string(t) + ".wav");
      WriteTones(songs[t], {{freqs[t], 6.0, 0.3, 0.3}});
      editors[t] = std::make_unique<SoundEditor>(work.path(), nullptr);
      ASSERT_EQ(editors[t]->Load(songs[t]), kDone);
      all[t] = editors[t].get();
    }
    // Parts of 3 s, 2.5 s and 2 s; fades of 500, 400 and 300 ms on either side.
    const TrackPart p[3] = {{1000, 4000}, {500, 3000}, {2000, 4000}};
    for (size_t t = 0; t < 3; ++t) {
      parts[t] = p[t];
      MedleyTrack& m = state.MedleyTracks[t];
      m.TrackFilePath = songs[t];
      m.PartStartMs = p[t].start;
      m.PartEndMs = p[t].end;
      m.FadeInMs = m.FadeOutMs = int32_t(500 - 100 * t);
    }
  }
  // ffmpeg's render of the same parts, fades and overlaps.
  audio::WavData Reference() {
    std::string inputs, graph;
    int32_t at = 0;
    for (size_t t = 0; t < 3; ++t) {
      const MedleyTrack& m = state.MedleyTracks[t];
      const double len = (m.PartEndMs - m.PartStartMs) / 1000.0;
      inputs += " -i '" + songs[t] + "'";
      graph += "[" + std::to_string(t) + "]atrim=" + std::to_string(m.PartStartMs / 1000.0) + ":" +
               std::to_string(m.PartEndMs / 1000.0) + ",asetpts=PTS-STARTPTS,afade=t=in:st=0:d=" +
               std::to_string(m.FadeInMs / 1000.0) + ",afade=t=out:st=" + std::to_string(len - m.FadeOutMs / 1000.0) +
               ":d=" + std::to_string(m.FadeOutMs / 1000.0) + ",adelay=" + std::to_string(at) + "|" +
               std::to_string(at) + "[p" + std::to_string(t) + "];";
      at += m.PartEndMs - m.PartStartMs - m.FadeOutMs;
    }
    graph += "[p0][p1][p2]amix=inputs=3:normalize=0:duration=longest";
    const std::string out = dir.Path("reference.wav");
    EXPECT_TRUE(Shell("ffmpeg -hide_banner -loglevel error -y" + inputs + " -filter_complex \"" + graph +
                    "\" -ac 2 -ar 44100 -c:a pcm_f32le '" + out + "'"));
    audio::WavData d;
    EXPECT_TRUE(audio::ReadWavFile(out, &d));
    return d;
  }
  std::string Probe(const std::string& file) {
    const std::string out = dir.Path("probe.txt");
    EXPECT_TRUE(Shell("ffprobe -v error -show_entries stream=sample_rate,channels -show_entries format=duration "
                    "-of default=nw=1 '" + file + "' > '" + out + "'"));
    return dir.Read("probe.txt");
  }
  int32_t Join() { return JoinMedleyParts(state, all, parts, mix, abort); }
  static bool Mp3(const std::string& source, const std::string& target, std::string* why) {
    if (Shell("ffmpeg -hide_banner -loglevel error -y -i '" + source + "' -b:a 192k -f mp3 '" + target + "'")) return true;
    *why = "ffmpeg failed";
    return false;
  }

  tb::testing::TempFolder dir, work{"tb_work"}, out{"tb_exported"}, tmp{"tb_tmp"};
  std::string songs[3];
  std::unique_ptr<SoundEditor> editors[3];
  TrackEditors all{};
  std::array<TrackPart, kMedleyTracks> parts{};
  MedleyState state;
  CancelAtSave events;
  SoundEditor mix{work.path(), &events};
  std::atomic<bool> abort{false};
};

// The exported WAV sounds as ffmpeg's render of the same graph and is read by ffprobe as
// 44.1 kHz stereo of the medley's length; a track left without a range does not take part.
TEST_F(MedleyExportTest, TheJoinedWavMatchesFfmpegsRender) {
  auto spare = std::make_unique<SoundEditor>(work.path(), nullptr);
  ASSERT_EQ(spare->Load(songs[0]), kDone);
  all[4] = spare.get();
  parts[4] = {0, -1};  // a sound but no range
  ASSERT_EQ(Join(), kDone);
  const std::string target = out.Path("Medley1.wav");
  int32_t result = -1;
  std::string error;
  ASSERT_TRUE(ExportMedleyFile(mix, target, false, tmp.path(), Mp3, &result, &error)) << error;
  EXPECT_EQ(result, kDone);
  audio::WavData got;
  ASSERT_TRUE(audio::ReadWavFile(target, &got));
  const audio::WavData want = Reference();
  ASSERT_NEAR(double(got.Frames()), double(want.Frames()), 2);
  std::vector<float> d(std::min(got.samples.size(), want.samples.size()));
  for (size_t i = 0; i < d.size(); ++i) d[i] = got.samples[i] - want.samples[i];
  EXPECT_LT(audio::Rms(d), 2e-3);
  state.ComputeLengths({6000, 6000, 6000, 0, 6000, 0});
  const std::string probe = Probe(target);
  EXPECT_NE(probe.find("sample_rate=44100\nchannels=2"), std::string::npos) << probe;
  EXPECT_NE(probe.find("duration=" + std::to_string(state.MedleyLengthMs / 1000.0)), std::string::npos) << probe;
  EXPECT_EQ(out.EntryCount(), 1u);
  EXPECT_EQ(tmp.EntryCount(), 0u);
}

// A gain and a pitch step applied to a track show in its part of the MP3, which ffprobe reads.
TEST_F(MedleyExportTest, GainAndPitchShowInTheMp3) {
  ASSERT_EQ(editors[0]->ChangeVolume(0, -1, SoundEditor::kAllChannels, 200.0f), kDone);
  ASSERT_EQ(editors[1]->ShiftPitch(0, -1, 2.0f), kDone);
  ASSERT_EQ(Join(), kDone);
  const std::string target = out.Path("Medley1.mp3");
  int32_t result = -1;
  std::string error;
  ASSERT_TRUE(ExportMedleyFile(mix, target, true, tmp.path(), Mp3, &result, &error)) << error;
  const std::string probe = Probe(target);
  EXPECT_NE(probe.find("sample_rate=44100\nchannels=2"), std::string::npos) << probe;
  const std::string decoded = dir.Path("decoded.wav");
  ASSERT_TRUE(Shell("ffmpeg -hide_banner -loglevel error -y -i '" + target + "' -c:a pcm_f32le '" + decoded + "'"));
  audio::WavData d;
  ASSERT_TRUE(audio::ReadWavFile(decoded, &d));
  const auto left = [&](double from, double to) { return audio::Channel(d.samples, 2, 0, from * 44100, to * 44100); };
  EXPECT_NEAR(audio::ToneLevel(left(1.0, 2.0), 330, 44100), 0.6, 0.03);
  EXPECT_NEAR(audio::Pitch(left(3.2, 4.5), 44100), 550 * std::pow(2.0, 2.0 / 12), 3);
  EXPECT_NEAR(audio::ToneLevel(left(3.2, 4.5), 550 * std::pow(2.0, 2.0 / 12), 44100), 0.3, 0.03);
}

// A converter's failure is told with its message and a cancelled save leaves nothing: in
// both an earlier target stays as it was and no temporary is left, beside it or in TMP.
TEST_F(MedleyExportTest, FailureAndCancelLeaveTheTargetAsItWas) {
  ASSERT_EQ(Join(), kDone);
  const std::string target = out.Write("Medley1.mp3", "earlier medley");
  int32_t result = -1;
  std::string error;
  const Mp3Converter broken = [](const std::string&, const std::string&, std::string* why) {
    *why = "lame: cannot open the encoder";
    return false;
  };
  EXPECT_FALSE(ExportMedleyFile(mix, target, true, tmp.path(), broken, &result, &error));
  EXPECT_NE(error.find("lame: cannot open the encoder"), std::string::npos) << error;
  const Mp3Converter garbage = [](const std::string&, const std::string& t, std::string*) {
    tb::testing::WriteBytes(t, "not audio");
    return true;
  };
  EXPECT_FALSE(ExportMedleyFile(mix, target, true, tmp.path(), garbage, &result, &error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
  events.editor = &mix;
  for (bool asMp3 : {true, false}) {
    EXPECT_FALSE(ExportMedleyFile(mix, target, asMp3, tmp.path(), Mp3, &result, &error));
    EXPECT_EQ(result, kCancelled);
  }
  EXPECT_EQ(tb::testing::ReadBytes(target), "earlier medley");
  EXPECT_EQ(out.EntryCount(), 1u);
  EXPECT_EQ(tmp.EntryCount(), 0u);
  EXPECT_FALSE(ExportMedleyFile(mix, out.Path("new.wav"), false, tmp.path(), Mp3, &result, &error));
  EXPECT_FALSE(std::filesystem::exists(out.Path("new.wav")));

  abort = true;
  EXPECT_EQ(Join(), kCancelled);
}

// A saved song's lyrics and chords read again, as its reload reads them.
class LyricsReload : public SyncSongLoader {
 public:
  void LoadAudioSong(const std::string& path) override { LoadAudioLyricsChords(path, true); }
  void LoadVideoSong(const std::string&) override {}

 private:
  InterfaceSlot<SyncSongLoader>::Scoped registration_{SyncSongLoaderSlot, this};
};

// What mutagen reads of an exported song: its kind, rate and channels, an MP3's SYLT frame,
// and the file's own lyric, chord and locator blocks.
constexpr const char* kReadExport =
    "import re, sys, mutagen\n"
    "from mutagen.id3 import ID3\n"
    "path = sys.argv[1]\n"
    "f = mutagen.File(path)\n"
    "print(type(f).__name__, f.info.sample_rate, f.info.channels)\n"
    "if path.endswith('.mp3'):\n"
    "    for frame in ID3(path).getall('SYLT'):\n"
    "        print('SYLT', '|'.join('%s@%d' % (t, ms) for t, ms in frame.text))\n"
    "data = open(path, 'rb').read()\n"
    "for tag in (b'TB5SYNCT', b'TB5CHORD', b'TB5LOCAT'):\n"
    "    m = re.search(b'<' + tag + b'>(.*?)/<' + tag + b'>', data, re.S)\n"
    "    print(tag.decode(), m.group(1).decode('cp1252') if m else '-')\n";

// The parts' lyrics and chords up to where each fade-out begins, joined along the medley's
// time line, and a locator for each part that does not start at its song's beginning, in the
// exported WAV and MP3 as mutagen reads them; the song is loaded again at the end.
TEST_F(MedleyExportTest, TheExportCarriesThePartsLyricsChordsAndLocators) {
  Paths().TempFolderPath = tmp.path();
  Paths().StoreFolderPath = tmp.path();
  const auto append = [](const std::string& song, const std::string& blocks) {
    tb::testing::WriteBytes(song, tb::testing::ReadBytes(song) + blocks);
  };
  append(songs[0], "<TB5SYNCT>0||500|early|1500|one |3000|two|3800|late|/<TB5SYNCT>"
                   "<TB5CHORD>0||1200|C|2800|G|3600|F|/<TB5CHORD>");
  append(songs[1], "<TB5SYNCT>0||1000|three |2500|four|2900|gone|/<TB5SYNCT>");
  append(songs[2], "<TB5CHORD>0||2500|Am|/<TB5CHORD>");
  // Spans 1000-3500, 0-2600 (from the song's beginning: no locator) and 2000-3700; track 4
  // has a sound but no part.
  state.MedleyTracks[1].PartStartMs = parts[1].start = 0;
  auto spare = std::make_unique<SoundEditor>(work.path(), nullptr);
  ASSERT_EQ(spare->Load(songs[0]), kDone);
  all[4] = spare.get();
  parts[4] = {0, -1};
  state.MedleyTracks[4] = {songs[0], 0, 800, 0, -1};
  ASSERT_EQ(Join(), kDone);

  tb::testing::RecordingControl players;
  SetViz3od(&players);
  LyricsReload reloads;
  tb::testing::RecordingDialogBox box;
  tb::testing::PlayerFakes engine;
  engine.Register();
  for (const char* name : {"Medley1.wav", "Medley1.mp3"}) {
    const std::string target = out.Path(name);
    const bool asMp3 = std::string(name).ends_with(".mp3");
    int32_t result = -1;
    std::string error;
    ASSERT_TRUE(ExportMedleyFile(mix, target, asMp3, tmp.path(), Mp3, &result, &error)) << error;
    CurrentSongSlot().Id = 12;
    std::vector<std::string> loads, steps;
    FinalizeMedleyExport(
        state, target,
        [&](std::string& path) {
          loads.push_back(path);
          CurrentSongSlot().File = AudioState().AudioFilePath = path;
          Song().SongKind = kAudioSong;
        },
        [&](const std::string& text, int percent) { steps.push_back(text + " " + std::to_string(percent)); });
    EXPECT_EQ(loads, (std::vector<std::string>{target, target}));
    EXPECT_EQ(steps, (std::vector<std::string>{"Finalization 25", "Inserting Karaoke/Lyrics 40", "Inserting Chords 65",
                                               "Inserting Markers 80", "Operation completed! 100"}));
    EXPECT_EQ(CurrentSongSlot().Id, 0);
    std::string want = std::string(asMp3 ? "MP3" : "WAVE") + " 44100 2\n";
    // The SYLT frame ends with the program's signature line.
    if (asMp3) want += "SYLT one @500|two-->@2000|three @3500|four-->@5000|\nSyncro by Tamboro  @99999999\n";
    want += "TB5SYNCT 0||500|one |2000|two-->|3500|three |5000|four-->|\n"
            "TB5CHORD 0||200|C|1800|G-->|5600|Am-->|\n"
            "TB5LOCAT 1|song0|0||5101|song2|0||0||0||0||0||0||0||\n";
    EXPECT_EQ(tb::testing::PythonOutput(kReadExport, target), want) << name;
  }
  EXPECT_TRUE(box.calls.empty()) << box.calls[0].text;
  SetViz3od(nullptr);
}

}  // namespace
}  // namespace tb::medley
