/*
 * Drives the adapter through to a fake control and checks which player calls come out, with which
 * numbers. Inputs are set in the shared song, audio and settings state, and results are read from
 * the call log, the second-track signal and that same state. Much of this state is global, so the
 * table tests set each input again for every case. Engine song fields are written under the engine
 * mutex.
 */
#include "audio/audio_engine_side.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QObject>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "audio/audio_test_fixture.h"
#include "audio/player_levels.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

// The control with players whose state the test sets, and a log of the player calls.
class PlayerControl : public RecordingControl {
 public:
  // A player whose status was never set reads as 0, the map's default, which does not count as
  // playing.
  int32_t Status(int16_t player) override { return status[player]; }
  void Play(int16_t player) override { log.Add("Play", player); }
  void ClosePlayer(int16_t player) override { log.Add("ClosePlayer", player); }
  // The path is dropped, so the log shows which way of loading was chosen, not which file. The
  // result 0 counts as a successful load.
  int32_t Load(int16_t player, const std::string&) override { return Logged("Load", player); }
  int32_t LoadFast(int16_t player, const std::string&) override { return Logged("LoadFast", player); }
  // Also logs the fast argument, so that a routed load can be checked for it.
  int32_t LoadRouted(int16_t player, const std::string&, int32_t fast) override {
    log.Add("LoadRouted", player, fast);
    return 0;
  }
  int32_t Length(int16_t) override { return length; }
  void Seek(int16_t player, int32_t ms) override { log.Add("Seek", player, ms); }
  void SetTempo(int16_t player, float percent) override { log.Add("SetTempo", player, percent); }
  void SetPitch(int16_t player, float semitones) override { log.Add("SetPitch", player, semitones); }
  void SetSemitones(int16_t player, int16_t semitones) override { log.Add("SetSemitones", player, semitones); }
  void SetGain(int16_t player, float value, int32_t zero) override { log.Add("SetGain", player, value, zero); }
  std::map<int, int32_t> status;
  // Handed out for any player; the second track's length is worked out from it.
  int32_t length = 0;

 private:
  int32_t Logged(const char* call, int16_t player) {
    log.Add(call, player);
    return 0;
  }
};

// The song's stored second track: a file that exists unless the test removes it.
class StoredSecondTrack : public FakeCurrentSong {
 public:
  // One file per test process: ctest runs the tests of this binary side by side.
  StoredSecondTrack()
      : path_(std::filesystem::temp_directory_path() / ("second_track_test_" + std::to_string(getpid()) + ".mp3")) {
    // The loader checks that the file exists; the fake control never reads its content.
    std::ofstream(path_) << "ID3";
  }
  // Removing a file that a test has already removed does no harm: remove() then just returns
  // false.
  ~StoredSecondTrack() override { std::filesystem::remove(path_); }
  std::string SecondTrackPath() override { return path_.string(); }
  void Remove() { std::filesystem::remove(path_); }

 private:
  std::filesystem::path path_;
};

// Puts the player control in place of the base's recording one and registers a song with a stored
// second track. Tests call through the adapter and read back the log and the signals.
class AudioPlayerSideTest : public AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    // Has to follow the base SetUp, which installs its own fakes.
    SetViz3od(&players);
    registrations.Add(CurrentSongParamsSlot, &song);
    Ui().MainWindowVisible = true;
    // The last MPX values are global and would otherwise carry over from another test.
    LastMpx() = MpxValues{};
    // The context object ties the connection to the fixture: once it is destroyed, the lambda can
    // no longer be called.
    QObject::connect(&midi::Events(), &midi::MidiEvents::SecondTrackShown, &context,
                     [this](int level, bool deletable) {
                       // Level and flag become one string, such as "80 deletable", so a case can
                       // list what it expects as text.
                       shown.push_back(std::to_string(level) + (deletable ? " deletable" : ""));
                     });
  }
  void TearDown() override {
    AudioEngineTest::TearDown();
  }
  void SetKey(int32_t key) {
    // The song belongs to the engine, and its fields are written under this lock.
    std::lock_guard lock(EngineMutex());
    Song().Transpose = key;
  }
  // Picks the named calls in log order, so unrelated calls do not disturb a comparison.
  std::vector<std::string> Calls(std::initializer_list<const char*> members) const { return players.log.Of(members); }
  // Assigns players to tracks by position: {0, 3, 4} puts track 1 on player 3 and sets the track
  // count to 3. Entries beyond those keep their old players.
  void UseMultitrack(std::initializer_list<int16_t> trackPlayers) {
    AudioState().MultitrackLoaded = true;
    int t = 0;
    for (int16_t p : trackPlayers) MultitrackPlayerMap().Players[t++] = p;
    MultitrackPlayerMap().TrackCount = t;
  }
  PlayerControl players;
  StoredSecondTrack song;
  AudioEngineSide side;
  std::vector<std::string> shown;
  // Declared after the vector and so destroyed before it: the connection is gone by the time the
  // vector is.
  QObject context;
  tb::testing::Registrations registrations;
};

using Strings = std::vector<std::string>;

TEST_F(AudioPlayerSideTest, OnlyAPlayingPlayerCountsAsPlaying) {
  struct Case { int32_t status; bool playing; };
  for (const Case c : {Case{audioctl::kNoFile, false}, Case{audioctl::kPlaying, true},
                       Case{audioctl::kPaused, false}, Case{audioctl::kStopped, false}}) {
    players.status[kSecondTrackPlayer] = c.status;
    EXPECT_EQ(side.PlayerPlaying(kSecondTrackPlayer), c.playing) << c.status;
  }
  // No status was ever set for this player.
  EXPECT_FALSE(side.PlayerPlaying(kSongPlayerA));
}

// The first two calls must reach the control unchanged and in order; the delay is plain state that
// can be read and written through the adapter.
TEST_F(AudioPlayerSideTest, StartsThePlayerClosesTheStreamAndKeepsTheSecondTrackDelay) {
  side.PlayPlayer(kSecondTrackPlayer);
  side.CloseSoundFontPlayer(kSynthStreamA);
  EXPECT_EQ(players.log.calls, (Strings{"Play(17)", "SoundFonts.ClosePlayer(13)"}));
  AudioState().SecondTrackDelayMs = 250;
  EXPECT_EQ(side.SecondTrackDelay(), 250);
  side.SetSecondTrackDelay(0);
  EXPECT_EQ(AudioState().SecondTrackDelayMs, 0);
}

TEST_F(AudioPlayerSideTest, AnswersFromTheLoadedSongsState) {
  EXPECT_FALSE(side.MultitrackMode());
  EXPECT_FALSE(side.SecondTrackOn());
  AudioState().CurrentMainPlayer = 1;
  AudioState().MultitrackFile = true;
  AudioState().SecondTrackLoaded = true;
  // Track 2 is the third entry, hence player 4 below.
  UseMultitrack({1, 3, 4});
  MultitrackTrack()[2].SavedVolume = 60;
  side.SetTrackVolume(1, 300);  // a level is one byte
  EXPECT_EQ(side.CurrentMainPlayer(), 1);
  EXPECT_TRUE(side.MultitrackMode());
  EXPECT_TRUE(side.MultitrackArchive());
  EXPECT_TRUE(side.SecondTrackOn());
  EXPECT_EQ(side.MultitrackTrackCount(), 3);
  EXPECT_EQ(side.MultitrackPlayer(2), 4);
  EXPECT_EQ(side.TrackVolume(1), 255);
  EXPECT_EQ(side.SavedTrackVolume(2), 60);
  // Outside the 16 tracks nothing is read or written.
  side.SetTrackVolume(16, 5);
  EXPECT_EQ(side.MultitrackPlayer(-1), 0);
  EXPECT_EQ(side.TrackVolume(16), 0);
  // The key is kept in the engine's song, not in the audio state.
  side.SetAudioKey(-3);
  EXPECT_EQ(side.AudioKey(), -3);
  EXPECT_EQ(Song().Transpose, -3);
}

TEST_F(AudioPlayerSideTest, SecondTrackLoadsWithItsLevelKeyAndTempo) {
  // The first group of fields is set up before the load; calls and shown are what must come out of
  // it.
  struct Case {
    const char* name;
    int transposeSource, volume, key, tune;
    bool notTransposed, embedded, visible, midiSong;
    double midiTempo;
    float audioTempo;
    Strings calls, shown;
  };
  // The rows with sources 5, 7 and 9 expect no pitch call. With the key kept, source 0 still sends
  // the tuning alone, 0.25. An embedded track is already in the player, so it is not loaded and
  // not shown as deletable.
  const Case cases[] = {
      {"level 101 plays at 100", -1, 101, 0, 0, false, false, true, true, 1.0, 1.0f,
       {"ClosePlayer(17)", "Load(17)", "SetVolume(17,100,0)", "SetPitch(17,0)", "SetTempo(17,0)"}, {"101 deletable"}},
      {"level 0 stays silent, never below", -1, 0, 0, 0, false, false, true, true, 1.0, 1.0f,
       {"ClosePlayer(17)", "Load(17)", "SetVolume(17,0,0)", "SetPitch(17,0)", "SetTempo(17,0)"}, {"0 deletable"}},
      {"fine tune and audio key", 0, 80, -2, 25, false, false, true, false, 1.0, 1.0f,
       {"ClosePlayer(17)", "Load(17)", "SetVolume(17,79,0)", "SetPitch(17,-1.75)", "SetTempo(17,0)"}, {"80 deletable"}},
      {"kept key, any other source: no pitch", 5, 80, 3, 25, true, false, true, false, 1.0, 1.0f,
       {"ClosePlayer(17)", "Load(17)", "SetVolume(17,79,0)", "SetTempo(17,0)"}, {"80 deletable"}},
      {"kept key, audio source: the tuning alone", 0, 80, 3, 25, true, false, true, false, 1.0, 1.0f,
       {"ClosePlayer(17)", "Load(17)", "SetVolume(17,79,0)", "SetPitch(17,0.25)", "SetTempo(17,0)"}, {"80 deletable"}},
      {"embedded: neither closed nor loaded", 7, 50, 0, 0, false, true, true, false, 1.0, 1.2f,
       {"SetVolume(17,49,0)", "SetTempo(17,20)"}, {"50"}},
      {"MIDI song's tempo", 9, 50, 0, 0, false, false, true, true, 1.1, 1.0f,
       {"ClosePlayer(17)", "Load(17)", "SetVolume(17,49,0)", "SetTempo(17,10)"}, {"50 deletable"}},
      {"hidden window: the tempo only", -1, 50, 2, 0, false, false, false, false, 1.0, 0.9f,
       {"ClosePlayer(17)", "Load(17)", "SetVolume(17,49,0)", "SetTempo(17,-10)"}, {}},
  };
  // Each pass writes every input again, because the state of the row before is still in place.
  for (const Case& c : cases) {
    players.log.calls.clear();
    shown.clear();
    song.secondTrackVolume = c.volume;
    SetKey(c.key);
    Settings().AUDIOTUNE = c.tune;
    Settings().n2ndnotrn = c.notTransposed;
    AudioState().SecondTrackEmbedded = c.embedded;
    AudioState().TempoRatio = c.audioTempo;
    Ui().MainWindowVisible = c.visible;
    {
      // Held for these writes only, and released before the load runs.
      std::lock_guard lock(EngineMutex());
      // The song kind decides which ratio counts: a MIDI song uses the engine's 1.1, an audio song
      // the one in the audio state.
      Song().SongKind = c.midiSong ? kMidiSong : kAudioSong;
      Song().TempoRatio = c.midiTempo;
    }
    EXPECT_TRUE(side.LoadSecondTrack(c.transposeSource)) << c.name;
    EXPECT_EQ(Calls({"ClosePlayer", "Load", "LoadFast", "LoadRouted", "SetVolume", "SetPitch", "SetTempo"}), c.calls) << c.name;
    EXPECT_EQ(shown, c.shown) << c.name;
  }
}

// An MP3+ leaves its vocal track in player 17: the next song's load takes it away, so the
// next song's play does not start it along.
TEST_F(AudioPlayerSideTest, ANewSongTakesTheSongBeforesSecondTrackAway) {
  // An embedded second track is both loaded and embedded, so closing must clear the two flags.
  AudioState().SecondTrackLoaded = AudioState().SecondTrackEmbedded = true;
  side.CloseSecondTrack();
  EXPECT_FALSE(side.SecondTrackOn());
  EXPECT_FALSE(AudioState().SecondTrackEmbedded);
  EXPECT_EQ(Calls({"ClosePlayer"}), (std::vector<std::string>{"ClosePlayer(17)"}));
  // A song's own second track counts as on only once it loaded.
  EXPECT_TRUE(side.LoadSecondTrack(-1));
  EXPECT_TRUE(side.SecondTrackOn());
}

TEST_F(AudioPlayerSideTest, SecondTrackLoadsTheWayTheSettingsAskAndKnowsItsLength) {
  Settings().AudioFastLoad = true;
  // The length is scaled by the tempo ratio: 10001 x 0.5 is 5000.5.
  players.length = 10001;
  AudioState().TempoRatio = 0.5f;
  EXPECT_TRUE(side.LoadSecondTrack(-1));
  EXPECT_EQ(Calls({"Load", "LoadFast", "LoadRouted"}), Strings{"LoadFast(17)"});
  EXPECT_EQ(AudioState().SecondTrackLengthMs, 5000);  // 5000.5 to the even
  players.log.calls.clear();
  // With the output routed, ASIO on and a separate device reported, the load takes the routed call
  // and then sets the player's channel from Asout[3]. Fast loading is still on from above, hence
  // the 1 in the logged call.
  AudioState().SecondTrackRouted = true;
  Settings().AsioDriver = true;
  Settings().n2ndtrakAudio = 1;
  Settings().Asout[3] = 4;
  players.devices.separateDevice = 1;
  EXPECT_TRUE(side.LoadSecondTrack(-1));
  EXPECT_EQ(Calls({"Load", "LoadFast", "LoadRouted", "Devices.SetPlayerChannel"}), (Strings{"LoadRouted(17,1)", "Devices.SetPlayerChannel(17,4)"}));
}

// The player is emptied before the file is looked for, so a missing file still ends the old track,
// and no level is shown.
TEST_F(AudioPlayerSideTest, AMissingSecondTrackIsOnlyClosed) {
  song.Remove();
  EXPECT_FALSE(side.LoadSecondTrack(-1));
  EXPECT_EQ(players.log.calls, Strings{"ClosePlayer(17)"});
  EXPECT_TRUE(shown.empty());
}

// The offset is taken off the position: 5000 - 1000 seeks to 4000. A negative result seeks to 0
// and becomes the delay: 600 - 1000 leaves 400 to wait. The position is divided by the tempo
// ratio: 3000 / 0.5 gives 6000. The MIDI row divides by 1.1 and ignores the audio ratio of 2.
TEST_F(AudioPlayerSideTest, SecondTrackSeeksLessItsOffset) {
  struct Case { int32_t position, offset; float audioTempo; bool midiSong; double midiTempo; const char* seek; int32_t delay; };
  for (const Case c : {Case{5000, 1000, 1.0f, false, 1.0, "Seek(17,4000)", 0},
                       Case{600, 1000, 1.0f, false, 1.0, "Seek(17,0)", 400},
                       Case{1000, 1000, 1.0f, false, 1.0, "Seek(17,0)", 0},
                       Case{3000, 0, 0.5f, false, 1.0, "Seek(17,6000)", 0},
                       Case{1100, 0, 2.0f, true, 1.1, "Seek(17,1000)", 0},
                       Case{500, 0, 0.0f, false, 1.0, "Seek(17,500)", 0}}) {  // a ratio of 0 counts as 1
    players.log.calls.clear();
    // A value that no case expects, which proves that each seek writes the delay, even when it is
    // 0.
    AudioState().SecondTrackDelayMs = 99;
    AudioState().SecondTrackOffsetMs = c.offset;
    AudioState().TempoRatio = c.audioTempo;
    {
      std::lock_guard lock(EngineMutex());
      Song().SongKind = c.midiSong ? kMidiSong : kAudioSong;
      Song().TempoRatio = c.midiTempo;
    }
    side.SeekSecondTrack(c.position);
    EXPECT_EQ(players.log.calls, Strings{c.seek}) << c.position;
    EXPECT_EQ(AudioState().SecondTrackDelayMs, c.delay) << c.position;
  }
}

// A fine tune makes the key fractional and goes out as SetPitch; without one, whole semitones go
// out as SetSemitones. The second track follows once it is loaded, unless the settings keep its
// key.
TEST_F(AudioPlayerSideTest, TheKeyGoesToTheSongsPlayersAndTheSecondTrack) {
  AudioState().CurrentMainPlayer = 1;
  SetKey(-2);
  Settings().AUDIOTUNE = 25;
  side.ApplyAudioTranspose();
  Settings().AUDIOTUNE = 0;
  AudioState().SecondTrackLoaded = true;
  side.ApplyAudioTranspose();
  Settings().n2ndnotrn = true;  // the second track keeps its key
  side.ApplyAudioTranspose();
  // The first call gives one entry, the second adds player 17, and the third leaves it out again.
  EXPECT_EQ(Calls({"SetSemitones", "SetPitch"}), (Strings{"SetPitch(1,-1.75)", "SetSemitones(1,-2)", "SetSemitones(17,-2)", "SetSemitones(1,-2)"}));
  players.log.calls.clear();
  Settings().n2ndnotrn = false;
  UseMultitrack({0, 3, 4});
  // Track 1 is player 3, which is therefore sent 0 semitones and not -2.
  MultitrackTrack()[1].TrackNoTranspose = true;
  side.ApplyAudioTranspose();
  // The second track gets its key twice here, once after the main player and once after the
  // tracks.
  EXPECT_EQ(Calls({"SetSemitones", "SetPitch"}), (Strings{"SetSemitones(0,-2)", "SetSemitones(17,-2)", "SetSemitones(3,0)", "SetSemitones(4,-2)", "SetSemitones(17,-2)"}));
  // A key for a single player goes straight to the control, with neither the song's key nor the
  // tuning added.
  side.SetPlayerKey(kSecondTrackPlayer, 1.5f);
  EXPECT_EQ(players.log.calls.back(), "SetPitch(17,1.5)");
}

// Each step above 100 counts double: 101 becomes 102, 150 becomes 200 and 200 becomes 300. In a
// multitrack song, the gain set on player 0 also goes to the players of the other tracks.
TEST_F(AudioPlayerSideTest, GainAbove100IsStretchedAndTheTracksFollow) {
  for (const int gain : {100, 101, 200}) side.SetAudioPlayerGain(kSongPlayerA, gain);
  EXPECT_EQ(Calls({"SetGain"}), (Strings{"SetGain(0,100,0)", "SetGain(0,102,0)", "SetGain(0,300,0)"}));
  players.log.calls.clear();
  UseMultitrack({0, 3, 4});
  side.SetAudioPlayerGain(kSongPlayerA, 150);
  EXPECT_EQ(Calls({"SetGain"}), (Strings{"SetGain(0,200,0)", "SetGain(3,200,0)", "SetGain(4,200,0)"}));
}

TEST_F(AudioPlayerSideTest, LevelsBalanceAndMpxReachTheAudioEngine) {
  // Level 80 at a track percentage of 50 comes out as 40.
  side.SetAudioPlayerVolume(kSongPlayerA, 80, 50);
  // Beyond the limit, so both the call and the remembered balance stop at 50.
  side.SetAudioPlayerBalance(kSongPlayerA, 70);
  // Both switches on together make mode 3.
  side.SetAudioMpxEffect(kSongPlayerA, true, true, 80);
  EXPECT_EQ(Calls({"SetVolume", "SetBalance"}), (Strings{"SetVolume(0,40,0)", "SetBalance(0,50)"}));
  EXPECT_EQ(LastAudioBalance(), 50);
  EXPECT_EQ(LastMpx().Mode, 3);
  EXPECT_EQ(LastMpx().Level, 80);
  // An amount of 0 switches the effect off, which is the final 0 in the logged call.
  side.ApplyDxEchoPreset(kSongPlayerA, 1, 0, false);
  EXPECT_TRUE(players.log.Has("SwitchEffect(0,3,0)"));
}

}  // namespace
}  // namespace tb::testing
