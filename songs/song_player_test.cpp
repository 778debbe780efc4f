// The players of the loaded song: one for each kind that plays, and an audio song's pause
// and resume on the audio control's null output.
#include "songs/song_player.h"

#include <gtest/gtest.h>

#include <QTest>

#include <optional>
#include <vector>

#include "audio/audio_engine_side.h"
#include "audio/audio_transport.h"
#include "core/ui_state.h"
#include "midi/song_commands.h"
#include "platform/audioctl/audio_test_support.h"
#include "songdb/song_load_services.h"
#include "songs/audio_song_load.h"
#include "songs/audio_song_play.h"
#include "songs/songs_test_support.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

class SongPlayerTest : public AudioSongTest {
 protected:
  static void SetKind(SongKind kind) {
    std::lock_guard lock(EngineMutex());
    Song().SongKind = kind;
  }
  static PlayerState State() { return CurrentPlayer()->State(); }
  // A three-second tone, loaded as an audio song.
  void LoadTone() {
    ASSERT_TRUE(audioctl::testing::WriteMp3Tone(dir.Path("Tone.mp3"), 440, 3.0));
    std::string path = dir.Path("Tone.mp3");
    CurrentSongSlot() = Entry("", path, "MP3", 0);
    LoadAudioSong(path);
    ASSERT_EQ(Kind(), kAudioSong);
  }
};

TEST_F(SongPlayerTest, EachKindThatPlaysHasAPlayerOfItsOwn) {
  for (SongKind none : {kNoSong, kDocumentSong}) {
    SetKind(none);
    EXPECT_EQ(CurrentPlayer(), nullptr) << int(none);
  }
  std::vector<SongPlayer*> players;
  for (SongKind kind : {kMidiSong, kAudioSong, kVideoSong, kWebVideoSong}) {
    SetKind(kind);
    ASSERT_NE(CurrentPlayer(), nullptr) << int(kind);
    for (SongPlayer* other : players) EXPECT_NE(CurrentPlayer(), other) << int(kind);
    players.push_back(CurrentPlayer());
  }
  // The web page's player keeps its state to itself.
  EXPECT_EQ(State(), PlayerState::Unknown);
  SetKind(kMidiSong);
  EXPECT_EQ(State(), PlayerState::Stopped);
  TransportFlags().Paused = true;
  EXPECT_EQ(State(), PlayerState::Paused);
}

// Pause and resume act on a playing or paused song; a stopped one stays stopped. With an
// exclusive output the player reads as playing while paused: the pause flag tells.
TEST_F(SongPlayerTest, AnAudioSongPausesResumesAndAStoppedOneStaysStopped) {
  LoadTone();
  EXPECT_EQ(State(), PlayerState::Stopped);
  CurrentPlayer()->PauseResume();
  EXPECT_EQ(State(), PlayerState::Stopped);

  CurrentPlayer()->Play();
  ASSERT_TRUE(QTest::qWaitFor([] { return State() == PlayerState::Playing; }, 5000));
  CurrentPlayer()->PauseResume();
  EXPECT_EQ(State(), PlayerState::Paused);
  EXPECT_TRUE(TransportFlags().Paused);
  CurrentPlayer()->PauseResume();
  EXPECT_EQ(State(), PlayerState::Playing);
  EXPECT_FALSE(TransportFlags().Paused);

  Settings().Wasapi = true;
  TransportFlags().Paused = true;
  EXPECT_EQ(State(), PlayerState::Paused);
  CurrentPlayer()->PauseResume();
  EXPECT_EQ(State(), PlayerState::Playing);
  EXPECT_FALSE(TransportFlags().Paused);

  StopSong();
  EXPECT_EQ(State(), PlayerState::Stopped);
}

// Each kind moves its own key, a step at a time, back to the song's own and to a key set: a
// MIDI song the sequencer's, an audio or video song the players', a web video its page's once
// the page has its player. The key shown follows and the chords move back with it.
TEST_F(SongPlayerTest, EachKindStepsAndResetsItsOwnKey) {
  std::vector<int> chordSteps;
  int pagePitches = 0;
  QObject::connect(&midi::Events(), &midi::MidiEvents::ChordListTransposeRequested, &context,
                   [&](int step) { chordSteps.push_back(step); });
  QObject::connect(&midi::Events(), &midi::MidiEvents::YoutubePitchRequested, &context, [&] { ++pagePitches; });
  // Every kind keeps its key in the song's transposition.
  const auto key = [] {
    std::lock_guard lock(EngineMutex());
    return Song().Transpose;
  };
  struct Case {
    SongKind kind; bool pageReady; int key; std::vector<int> chords; int pitches;
  } cases[] = {
      {kMidiSong, false, -2, {-1, -1, 2}, 0},
      {kAudioSong, false, -2, {-1, -1, 2}, 0},
      {kWebVideoSong, true, -2, {}, 3},
      {kWebVideoSong, false, 0, {}, 0},
  };
  for (const Case& c : cases) {
    SetKind(c.kind);
    Ui().WebVideoReady = c.pageReady;
    chordSteps.clear();
    pagePitches = 0;
    window.captions.erase(midi::Caption::Tonalita);
    CurrentPlayer()->StepKey(-1);
    CurrentPlayer()->StepKey(-1);
    EXPECT_EQ(key(), c.key) << int(c.kind);
    CurrentPlayer()->ResetKey();
    EXPECT_EQ(key(), 0) << int(c.kind);
    EXPECT_EQ(chordSteps, c.chords) << int(c.kind);
    EXPECT_EQ(pagePitches, c.pitches) << int(c.kind);
    EXPECT_EQ(window.captions.count(midi::Caption::Tonalita) ? window.captions[midi::Caption::Tonalita] : "none",
              c.key != 0 ? "0" : "none")
        << int(c.kind);
    // A key set outright: a player whose steps move reaches it.
    CurrentPlayer()->SetKey(3);
    EXPECT_EQ(key(), c.key != 0 ? 3 : 0) << int(c.kind);
    CurrentPlayer()->ResetKey();
  }
}

// A tempo step stays within the kind's bounds: a MIDI song's 0.4 to 2 in steps of 0.02, an
// audio or video song's 0.4 to 1.8 in steps of 0.01; a web video keeps its page's tempo.
TEST_F(SongPlayerTest, TempoStepsStayWithinTheKindsBounds) {
  struct Case {
    SongKind kind; double from; int step; std::optional<double> to;
  } cases[] = {
      {kMidiSong, 1.0, 1, 1.02}, {kMidiSong, 2.0, 1, std::nullopt}, {kMidiSong, 0.4, -1, std::nullopt},
      {kAudioSong, 1.0, -1, 0.99}, {kVideoSong, 1.8, 1, std::nullopt}, {kAudioSong, 0.4, -1, std::nullopt},
      {kWebVideoSong, 1.0, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SetKind(c.kind);
    {
      std::lock_guard lock(EngineMutex());
      Song().TempoRatio = c.from;
    }
    AudioState().TempoRatio = float(c.from);
    const std::optional<double> to = CurrentPlayer()->StepTempo(c.step);
    ASSERT_EQ(to.has_value(), c.to.has_value()) << int(c.kind) << " " << c.from;
    if (!to) continue;
    EXPECT_NEAR(*to, *c.to, 1e-6) << int(c.kind);
    const double applied = c.kind == kMidiSong ? ReadSongSnapshot().tempoRatio : AudioState().TempoRatio;
    EXPECT_NEAR(applied, *c.to, 1e-6) << int(c.kind);
  }
}

// An audio song's place is set in milliseconds within its length.
TEST_F(SongPlayerTest, AnAudioSongIsPutWhereItIsAsked) {
  LoadTone();
  EXPECT_NEAR(CurrentPlayer()->Length(), 3000, 100);
  CurrentPlayer()->Play();
  ASSERT_TRUE(QTest::qWaitFor([] { return State() == PlayerState::Playing; }, 5000));
  CurrentPlayer()->SetPosition(2000);
  EXPECT_NEAR(control.Position(static_cast<int16_t>(AudioState().CurrentMainPlayer)), 2000, 150);
}

}  // namespace
}  // namespace tb::testing
