#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/audio/signal_measures.h"
#include "platform/audio/wav_file.h"
#include "platform/audioctl/audio_test_support.h"
#include "platform/audioctl/player_effects.h"
#include "platform/soundedit/sound_editor.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace tb::soundedit {
namespace {

using audio::Channel;
using audio::Rms;
using audioctl::testing::Piece;

class SoundEditorProcessingTest : public ::testing::Test {
 protected:
  std::string Tones(const std::string& name, const std::vector<Piece>& pieces) {
    const std::string path = dir.Path(name);
    audioctl::testing::WriteTones(path, pieces);
    return path;
  }
  // The left channel of the editor's sound between two times in seconds.
  std::vector<float> Left(double from, double to) {
    const std::string path = dir.Path("saved.wav");
    audio::WavData d;
    EXPECT_EQ(editor.SaveWav(44100, 2, 0, -1, path), kDone);
    EXPECT_TRUE(audio::ReadWavFile(path, &d));
    return Channel(d.samples, 2, 0, size_t(44100 * from), size_t(44100 * to));
  }
  tb::testing::TempFolder dir;
  tb::testing::TempFolder work{"tb_work"};
  SoundEditor editor{work.path(), nullptr};
};

// A tempo change shortens or lengthens the range by the players' factor, keeps the pitch,
// and moves what follows the range with it; undo gives the old length back.
TEST_F(SoundEditorProcessingTest, TempoChangesTheRangesLengthAndKeepsThePitch) {
  const std::string song = Tones("t.wav", {{440, 2.0, 0.4, 0.4}, {660, 2.0, 0.4, 0.4}});
  ASSERT_EQ(editor.Load(song), kDone);
  ASSERT_EQ(editor.ChangeTempo(0, -1, 20.0f), kDone);
  EXPECT_NEAR(editor.LengthMs(), 3333, 1);
  EXPECT_NEAR(audio::Pitch(Left(0.4, 1.4), 44100), 440, 1.5);
  EXPECT_NEAR(audio::Pitch(Left(1.9, 3.1), 44100), 660, 2);
  EXPECT_NEAR(Rms(Left(0.4, 1.4)), 0.4 / std::sqrt(2.0), 0.03);
  ASSERT_EQ(editor.Undo(), kDone);
  EXPECT_EQ(editor.LengthMs(), 4000);
  ASSERT_EQ(editor.ChangeTempo(0, -1, 20.0f, 2.0f), kDone);  // the key in the same pass
  EXPECT_NEAR(editor.LengthMs(), 3333, 1);
  EXPECT_NEAR(audio::Pitch(Left(0.4, 1.4), 44100), 440 * std::pow(2.0, 2 / 12.0), 1.5);
  ASSERT_EQ(editor.Undo(), kDone);

  ASSERT_EQ(editor.ChangeTempo(1000, 2000, 100.0f), kDone);
  EXPECT_EQ(editor.LengthMs(), 3500);
  EXPECT_NEAR(audio::Pitch(Left(0.2, 0.9), 44100), 440, 1.5);
  EXPECT_NEAR(audio::Pitch(Left(1.6, 3.4), 44100), 660, 1);
  ASSERT_EQ(editor.Undo(), kDone);
  EXPECT_EQ(editor.LengthMs(), 4000);
}

// Vocal removal takes out what both sides share and keeps what differs; the equaliser
// raises its band by the band's gain and leaves far tones alone; an echo repeats a burst
// after its delay. Only the range is touched; an unknown effect is refused.
TEST_F(SoundEditorProcessingTest, PlayerProcessingIsAppliedToTheRange) {
  ASSERT_EQ(editor.Load(Tones("v.wav", {{440, 1.0, 0.4, 0.4}, {440, 1.0, 0.4, -0.4}, {440, 1.0, 0.4, 0.4}})), kDone);
  ASSERT_EQ(editor.RemoveVocals(0, 2000, 100.0f), kDone);
  EXPECT_LT(Rms(Left(0.1, 0.9)), 1e-3);
  EXPECT_NEAR(Rms(Left(1.1, 1.9)), 0.4 / std::sqrt(2.0), 0.005);
  EXPECT_NEAR(Rms(Left(2.1, 2.9)), 0.4 / std::sqrt(2.0), 0.005);

  ASSERT_EQ(editor.Load(Tones("e.wav", {{1500, 1.0, 0.1, 0.1}, {80, 1.0, 0.1, 0.1}})), kDone);
  editor.AddEqBand(80, 36, 0);
  editor.AddEqBand(1500, 24, 0);
  editor.AddEqBand(1500, 24, 12);  // the band changes, no second one
  ASSERT_EQ(editor.ApplyEqualiser(0, -1), kDone);
  EXPECT_NEAR(audio::ToneLevel(Left(0.2, 0.9), 1500, 44100), 0.1 * std::pow(10.0, 12 / 20.0), 0.03);
  EXPECT_NEAR(audio::ToneLevel(Left(1.2, 1.9), 80, 44100), 0.1, 0.015);

  ASSERT_EQ(editor.Load(Tones("d.wav", {{440, 0.1, 0.5, 0.5}, {0, 1.9, 0, 0}})), kDone);
  audioctl::EchoParams echo;
  echo.feedback = 0;
  ASSERT_EQ(editor.ApplyEffect(0, -1, audioctl::kEcho, &echo), kDone);
  EXPECT_LT(Rms(Left(0.2, 0.45)), 1e-3);
  EXPECT_GT(Rms(Left(0.5, 0.6)), 0.05);
  EXPECT_EQ(editor.ApplyEffect(0, -1, 99, &echo), kBadFormat);
}

// An archive entry loads with its password by its name within the archive, a block of a
// file's bytes from memory; neither leaves a work file behind, and a wrong password, a
// missing entry or no bytes load nothing.
TEST_F(SoundEditorProcessingTest, LoadsAnArchiveEntryAndAMemoryBlock) {
  std::filesystem::create_directories(dir.Path("sub"));
  Tones("sub/a.wav", {{440, 1.5, 0.4, 0.4}});
  const std::string zip = dir.Path("song.tmt");
  ASSERT_EQ(std::system(("cd '" + dir.path() + "' && zip -q -P secret song.tmt sub/a.wav").c_str()), 0);
  ASSERT_EQ(editor.LoadArchiveEntry(zip, "secret", "sub/a.wav"), kDone);
  EXPECT_EQ(editor.LengthMs(), 1500);
  EXPECT_EQ(work.EntryCount(), 1u);
  EXPECT_EQ(editor.LoadArchiveEntry(zip, "wrong", "sub/a.wav"), kCannotOpen);
  EXPECT_EQ(editor.LoadArchiveEntry(zip, "secret", "sub/b.wav"), kCannotOpen);
  EXPECT_EQ(editor.LengthMs(), 0);

  const std::string mp3 = dir.Path("m.mp3");
  ASSERT_TRUE(audioctl::testing::WriteMp3Tone(mp3, 660, 2.0));
  const std::string bytes = tb::testing::ReadBytes(mp3);
  ASSERT_EQ(editor.LoadMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), kDone);
  EXPECT_NEAR(editor.LengthMs(), 2000, 60);
  EXPECT_NEAR(audio::Pitch(Left(0.5, 1.5), 44100), 660, 2);
  EXPECT_EQ(editor.LoadMemory(nullptr, 0), kCannotOpen);
  EXPECT_EQ(work.EntryCount(), 1u);
}

}  // namespace
}  // namespace tb::soundedit
