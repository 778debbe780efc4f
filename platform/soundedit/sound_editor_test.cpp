#include "platform/soundedit/sound_editor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/audio/signal_measures.h"
#include "platform/audio/wav_file.h"
#include "platform/audioctl/audio_control.h"
#include "platform/audioctl/audio_test_support.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"
#include "testing/wait_until.h"

namespace tb::soundedit {
namespace {

using audio::Rms;
using audioctl::testing::Ffmpeg;
using audioctl::testing::LockedReports;
using audioctl::testing::Piece;
using audioctl::testing::WriteTones;
using tb::testing::WaitUntil;

// Reports kept from whatever thread they come; a hook may act on a progress report.
class Reports : public SoundEditorEvents, public LockedReports {
 public:
  void Begun(Operation op) override { Note([&] { begun[op]++; }); }
  void Progress(Operation op, int percent) override {
    Note([&] { last[op] = percent; });
    if (onProgress) onProgress(op, percent);
  }
  void Ended(Operation op, int32_t result) override { Note([&] { ended[op].push_back(result); }); }
  std::map<Operation, int> begun, last;
  std::map<Operation, std::vector<int32_t>> ended;
  std::function<void(Operation, int)> onProgress;
};

class SoundEditorTest : public ::testing::Test {
 protected:
  std::string Tones(const std::string& name, const std::vector<Piece>& pieces) {
    const std::string path = dir.Path(name);
    WriteTones(path, pieces);
    return path;
  }
  // The editor's whole sound as its WAV save writes it.
  audio::WavData Saved(SoundEditor& e) {
    const std::string path = dir.Path("saved.wav");
    audio::WavData d;
    EXPECT_EQ(e.SaveWav(44100, 2, 0, -1, path), kDone);
    EXPECT_TRUE(audio::ReadWavFile(path, &d));
    return d;
  }
  // What ffmpeg makes of `inputs` through a filter graph, as 32-bit floats.
  audio::WavData Reference(const std::string& inputs, const std::string& graph) {
    const std::string path = dir.Path("reference.wav");
    audio::WavData d;
    EXPECT_TRUE(Ffmpeg(inputs + " -filter_complex \"" + graph + "\" -ac 2 -ar 44100 -c:a pcm_f32le '" + path + "'"));
    EXPECT_TRUE(audio::ReadWavFile(path, &d));
    return d;
  }
  static double Difference(const audio::WavData& a, const audio::WavData& b) {
    const size_t n = std::min(a.samples.size(), b.samples.size());
    std::vector<float> d(n);
    for (size_t i = 0; i < n; ++i) d[i] = a.samples[i] - b.samples[i];
    return Rms(d);
  }
  tb::testing::TempFolder dir;
  tb::testing::TempFolder work{"tb_work"};
  Reports reports;
  SoundEditor editor{work.path(), &reports};
};

// The decoded sound is what ffmpeg decodes, for a WAV and an MP3; the reading reports
// begin, rise to 100 and end; the work file stays in the work folder only while it is used.
TEST_F(SoundEditorTest, LoadsWhatFfmpegDecodesIntoAWorkFile) {
  const std::string wav = Tones("a.wav", {{440, 1.5, 0.5, 0.3}});
  const std::string mp3 = dir.Path("b.mp3");
  ASSERT_TRUE(audioctl::testing::WriteMp3Tone(mp3, 660, 2.0));
  for (const std::string& file : {wav, mp3}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(editor.Load(file), kDone);
    EXPECT_EQ(work.EntryCount(), 1u);
    const audio::WavData want = Reference("-i '" + file + "'", "anull");
    const audio::WavData got = Saved(editor);
    EXPECT_NEAR(double(got.Frames()), double(want.Frames()), 2);
    EXPECT_NEAR(editor.LengthMs(), int32_t(want.Frames() * 1000 / 44100), 1);
    EXPECT_LT(Difference(got, want), 1e-4);
  }
  EXPECT_EQ(reports.begun[Operation::kReading], 2);
  EXPECT_EQ(reports.last[Operation::kReading], 100);
  EXPECT_EQ(reports.ended[Operation::kReading], (std::vector<int32_t>{kDone, kDone}));

  EXPECT_EQ(editor.Load(dir.Path("missing.mp3")), kCannotOpen);
  EXPECT_EQ(editor.LengthMs(), 0);
  editor.CloseSound();
  {
    SoundEditor gone(work.path(), nullptr);
    ASSERT_EQ(gone.Load(wav), kDone);
  }
  EXPECT_EQ(work.EntryCount(), 1u);  // only the first editor's file, emptied
}

// Volume on a range and the fades match ffmpeg's volume and afade filters; a channel mask
// leaves the other channel alone.
TEST_F(SoundEditorTest, VolumeAndRampsMatchFfmpegFilters) {
  const std::string song = Tones("s.wav", {{300, 4.0, 0.6, 0.6}});
  ASSERT_EQ(editor.Load(song), kDone);
  ASSERT_EQ(editor.ChangeVolume(1000, 2000, SoundEditor::kAllChannels, 50.0f), kDone);
  ASSERT_EQ(editor.VolumeRamp(0, 1000, SoundEditor::kAllChannels, 0.0f, 100.0f), kDone);
  ASSERT_EQ(editor.VolumeRamp(3000, -1, SoundEditor::kAllChannels, 100.0f, 0.0f), kDone);
  const audio::WavData want =
      Reference("-i '" + song + "'",
                "aeval='val(ch)*if(gte(t,1)*lt(t,2),0.5,1)':c=same,afade=t=in:st=0:d=1,afade=t=out:st=3:d=1");
  EXPECT_LT(Difference(Saved(editor), want), 1e-3);

  ASSERT_EQ(editor.ChangeVolume(0, -1, 2, 200.0f), kDone);
  const audio::WavData d = Saved(editor);
  EXPECT_NEAR(Rms(audio::Channel(d.samples, 2, 0, 44100 * 1.2, 44100 * 1.8)), 0.3 / std::sqrt(2.0), 0.005);
  EXPECT_NEAR(Rms(audio::Channel(d.samples, 2, 1, 44100 * 1.2, 44100 * 1.8)), 0.6 / std::sqrt(2.0), 0.005);
}

// A pitch shift gives the tone of the new pitch in the range only, the length kept.
TEST_F(SoundEditorTest, PitchShiftMovesTheToneOfTheRange) {
  ASSERT_EQ(editor.Load(Tones("p.wav", {{440, 4.0, 0.5, 0.5}})), kDone);
  const int32_t length = editor.LengthMs();
  ASSERT_EQ(editor.ShiftPitch(2000, -1, 3.0f), kDone);
  EXPECT_EQ(editor.LengthMs(), length);
  const audio::WavData d = Saved(editor);
  EXPECT_NEAR(audio::Pitch(audio::Channel(d.samples, 2, 0, 44100 * 0.5, 44100 * 1.5), 44100), 440, 1);
  EXPECT_NEAR(audio::Pitch(audio::Channel(d.samples, 2, 0, 44100 * 2.5, 44100 * 3.5), 44100),
              440 * std::pow(2.0, 3.0 / 12), 2);
  EXPECT_NEAR(Rms(audio::Channel(d.samples, 2, 1, 44100 * 2.5, 44100 * 3.5)), 0.5 / std::sqrt(2.0), 0.05);
}

// Undo gives back exactly the sound before the last change, whatever the change: a
// compounded gain, a pitch shift, a mix that made the sound longer. Only the last change.
TEST_F(SoundEditorTest, UndoRestoresExactlyTheSoundBeforeTheLastChange) {
  const std::string song = Tones("u.wav", {{500, 2.0, 0.4, 0.2}});
  SoundEditor other(work.path(), nullptr);
  ASSERT_EQ(other.Load(Tones("o.wav", {{800, 1.0, 0.3, 0.3}})), kDone);
  const std::vector<std::function<int32_t()>> changes = {
      [&] { return editor.ChangeVolume(0, -1, SoundEditor::kAllChannels, 150.0f); },
      [&] { return editor.ShiftPitch(0, -1, -2.5f); },
      [&] { return editor.MixIn(other, 0, -1, 100.0f, 1500); },
      [&] { return editor.VolumeRamp(500, 900, 1, 100.0f, 0.0f); },
  };
  ASSERT_EQ(editor.Load(song), kDone);
  EXPECT_EQ(editor.Undo(), kNothingToUndo);
  ASSERT_EQ(editor.ChangeVolume(0, -1, SoundEditor::kAllChannels, 150.0f), kDone);
  const std::string before = dir.Path("before.wav");
  ASSERT_EQ(editor.SaveWav(44100, 2, 0, -1, before), kDone);
  for (size_t i = 0; i < changes.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(changes[i](), kDone);
    const std::string after = dir.Path("after.wav");
    ASSERT_EQ(editor.SaveWav(44100, 2, 0, -1, after), kDone);
    EXPECT_NE(tb::testing::ReadBytes(after), tb::testing::ReadBytes(before));
    ASSERT_EQ(editor.Undo(), kDone);
    ASSERT_EQ(editor.SaveWav(44100, 2, 0, -1, after), kDone);
    EXPECT_EQ(tb::testing::ReadBytes(after), tb::testing::ReadBytes(before));
    EXPECT_EQ(editor.LengthMs(), 2000);
    EXPECT_EQ(editor.Undo(), kNothingToUndo);
  }
}

// A cancel from the progress report ends a change with the sound as it was, a save with no
// file, and a load with no sound.
TEST_F(SoundEditorTest, CancelThroughProgressLeavesNothingChanged) {
  const std::string song = Tones("c.wav", {{500, 3.0, 0.4, 0.4}});
  ASSERT_EQ(editor.Load(song), kDone);
  const std::string before = dir.Path("before.wav");
  ASSERT_EQ(editor.SaveWav(44100, 2, 0, -1, before), kDone);
  reports.onProgress = [&](Operation, int percent) {
    if (percent >= 30) editor.Cancel();
  };
  EXPECT_EQ(editor.ChangeVolume(0, -1, SoundEditor::kAllChannels, 10.0f), kCancelled);
  EXPECT_EQ(editor.ShiftPitch(0, -1, 2.0f), kCancelled);
  EXPECT_EQ(editor.Undo(), kNothingToUndo);
  EXPECT_EQ(editor.SaveWav(44100, 2, 0, -1, dir.Path("cancelled.wav")), kCancelled);
  reports.onProgress = nullptr;
  const std::string after = dir.Path("after.wav");
  ASSERT_EQ(editor.SaveWav(44100, 2, 0, -1, after), kDone);
  EXPECT_EQ(tb::testing::ReadBytes(after), tb::testing::ReadBytes(before));
  EXPECT_FALSE(std::filesystem::exists(dir.Path("cancelled.wav")));
  EXPECT_EQ(dir.EntryCount(), 3u);  // c.wav, before.wav, after.wav: no temporary left

  reports.onProgress = [&](Operation, int percent) {
    if (percent >= 30) editor.Cancel();
  };
  EXPECT_EQ(editor.Load(song), kCancelled);
  EXPECT_EQ(editor.LengthMs(), 0);
}

// Ranges of two songs mixed at offsets into an empty editor sound as ffmpeg's atrim, afade,
// adelay and amix render of the same parts.
TEST_F(SoundEditorTest, RangesMixedAtOffsetsMatchFfmpegsRender) {
  const std::string a = Tones("a.wav", {{440, 3.0, 0.4, 0.2}});
  const std::string b = Tones("b.wav", {{0, 0.5, 0, 0}, {660, 2.5, 0.3, 0.3}});
  SoundEditor ea(work.path(), nullptr), eb(work.path(), nullptr);
  ASSERT_EQ(ea.Load(a), kDone);
  ASSERT_EQ(eb.Load(b), kDone);
  ASSERT_EQ(ea.VolumeRamp(2000, 2500, SoundEditor::kAllChannels, 100.0f, 0.0f), kDone);
  ASSERT_EQ(eb.VolumeRamp(1000, 1500, SoundEditor::kAllChannels, 0.0f, 100.0f), kDone);
  ASSERT_EQ(editor.MixIn(ea, 500, 2500, 100.0f, 0), kDone);
  ASSERT_EQ(editor.MixIn(eb, 1000, 3000, 100.0f, 1500), kDone);
  EXPECT_EQ(editor.LengthMs(), 3500);
  EXPECT_EQ(reports.ended[Operation::kMix], (std::vector<int32_t>{kDone, kDone}));
  const audio::WavData want = Reference(
      "-i '" + a + "' -i '" + b + "'",
      "[0]atrim=0.5:2.5,asetpts=PTS-STARTPTS,afade=t=out:st=1.5:d=0.5[x];"
      "[1]atrim=1:3,asetpts=PTS-STARTPTS,afade=t=in:st=0:d=0.5,adelay=1500|1500[y];"
      "[x][y]amix=inputs=2:normalize=0:duration=longest");
  const audio::WavData got = Saved(editor);
  EXPECT_NEAR(double(got.Frames()), double(want.Frames()), 2);
  EXPECT_LT(Difference(got, want), 2e-3);
}

// The WAV save is what ffprobe reads as 44.1 kHz stereo of the range's length; another
// format is refused.
TEST_F(SoundEditorTest, SavesARangeAsWavThatFfprobeReads) {
  ASSERT_EQ(editor.Load(Tones("w.wav", {{440, 3.0, 0.4, 0.4}})), kDone);
  const std::string out = dir.Path("range.wav");
  ASSERT_EQ(editor.SaveWav(44100, 2, 1000, 2500, out), kDone);
  const std::string probe = dir.Path("probe.txt");
  ASSERT_EQ(std::system(("ffprobe -v error -show_entries stream=sample_rate,channels -show_entries "
                         "format=duration -of default=nw=1 '" + out + "' > '" + probe + "'").c_str()),
            0);
  const std::string text = dir.Read("probe.txt");
  EXPECT_NE(text.find("sample_rate=44100"), std::string::npos) << text;
  EXPECT_NE(text.find("channels=2"), std::string::npos) << text;
  EXPECT_NE(text.find("duration=1.500000"), std::string::npos) << text;
  EXPECT_EQ(editor.SaveWav(48000, 2, 0, -1, dir.Path("x.wav")), kBadFormat);
  EXPECT_EQ(editor.SaveWav(44100, 1, 0, -1, dir.Path("x.wav")), kBadFormat);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("x.wav")));
}

// Posted operations run on the worker one at a time; a mix waits for no busy source.
TEST_F(SoundEditorTest, PostedOperationsRunOneAtATime) {
  const std::string song = Tones("q.wav", {{440, 2.0, 0.4, 0.4}, {0, 1.0, 0, 0}});
  std::atomic<bool> hold{true};
  reports.onProgress = [&](Operation, int) {
    while (hold.load()) std::this_thread::yield();
  };
  ASSERT_TRUE(editor.Post([&] { editor.Load(song); }));
  EXPECT_TRUE(editor.Busy());
  EXPECT_FALSE(editor.Post([] {}));
  SoundEditor mix(work.path(), nullptr);
  EXPECT_EQ(mix.MixIn(editor, 0, -1, 100.0f, 0), kBusy);
  hold = false;
  ASSERT_TRUE(WaitUntil([&] { return !editor.Busy(); }));
  reports.onProgress = nullptr;
  EXPECT_EQ(editor.LengthMs(), 3000);
  ASSERT_TRUE(editor.Post([&] { editor.Analyse(); }));
  ASSERT_TRUE(WaitUntil([&] { return !editor.Busy(); }));
  const std::vector<Peak> peaks = editor.Peaks();
  ASSERT_EQ(peaks.size(), 300u);
  EXPECT_NEAR(peaks[100].high, 0.4, 0.01);
  EXPECT_NEAR(peaks[100].low, -0.4, 0.01);
  EXPECT_EQ(peaks[250].high, 0.0f);
  EXPECT_EQ(reports.Read([&] { return reports.ended[Operation::kAnalysis]; }), std::vector<int32_t>{kDone});
}

// The editor's sound plays on a player of the audio control: a range from its start, the
// position counted in the editor's sound.
TEST_F(SoundEditorTest, PlaysARangeThroughTheAudioControl) {
  audio::AudioStream stream;
  audioctl::testing::QuietEvents events;
  audioctl::AudioControl ctl(&stream);
  ctl.ForceNullOutput(true);
  ctl.SetEvents(&events);
  ctl.Initialise(2, 0, 0, 0, -1, 0);
  ASSERT_EQ(editor.Load(Tones("t.wav", {{300, 1.0, 0.4, 0.4}, {900, 1.0, 0.4, 0.4}})), kDone);
  editor.SetOutput(&ctl, 1);
  const audio::WavData out = audioctl::testing::RenderMix(ctl, dir, 800, [&] { editor.PlayRange(1000, 1500); });
  EXPECT_NEAR(audio::ToneLevel(audioctl::testing::Left(out, 0.1, 0.4), 900, 44100), 0.4, 0.02);
  EXPECT_LT(audio::ToneLevel(audioctl::testing::Left(out, 0.1, 0.4), 300, 44100), 0.01);
  EXPECT_LT(Rms(audioctl::testing::Left(out, 0.6, 0.8)), 1e-4);
  editor.MoveCursor(250);
  EXPECT_EQ(editor.PositionMs(), 250);
}

}  // namespace
}  // namespace tb::soundedit
