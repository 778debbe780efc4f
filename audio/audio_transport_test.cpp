#include "audio/audio_transport.h"

#include <gtest/gtest.h>

#include <QObject>

#include <cmath>
#include <map>
#include <mutex>

#include "audio/audio_test_fixture.h"
#include "audio/player_levels.h"
#include "core/ui_state.h"
#include "midi/lyric_chord_state.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/play_stop.h"
#include "midi/song_model.h"

namespace tb::testing {
namespace {

// The players' transport as the control is asked it, with states the test sets.
class TransportControl : public RecordingControl {
 public:
  int32_t Status(int16_t p) override { return status.count(p) ? status[p] : audioctl::kStopped; }
  void Play(int16_t p) override { log.Add("Play", p); }
  void Pause(int16_t p) override { log.Add("Pause", p); }
  void Resume(int16_t p) override { log.Add("Resume", p); }
  void Stop(int16_t p) override { log.Add("Stop", p); }
  void ClosePlayer(int16_t p) override { log.Add("ClosePlayer", p); }
  void Seek(int16_t p, int32_t ms) override {
    log.Add("Seek", p, ms);
    position[p] = ms;
  }
  void FastForward(int16_t p) override {
    log.Add("FastForward", p);
    position[p] += 3000;
  }
  void Rewind(int16_t p) override {
    log.Add("Rewind", p);
    position[p] -= 3000;
  }
  int32_t Position(int16_t p) override { return position[p]; }
  void SetTempo(int16_t p, float percent) override { log.Add("SetTempo", p, percent); }
  void SetRate(int16_t p, float percent) override { log.Add("SetRate", p, percent); }
  float TempoReading(int16_t) override { return reading; }
  void SetFrequency(int16_t p, int32_t hz) override { log.Add("SetFrequency", p, hz); }
  void SetPitch(int16_t p, float semitones) override { log.Add("SetPitch", p, semitones); }
  void SetSemitones(int16_t p, int16_t semitones) override { log.Add("SetSemitones", p, semitones); }
  void VocalRemoverOn(int16_t p, float level, int32_t a, int32_t b) override { log.Add("VocalRemoverOn", p, level, a, b); }
  void VocalRemoverOff(int16_t p) override { log.Add("VocalRemoverOff", p); }
  float FadeValue(int16_t p, int32_t) override { return fades.count(p) ? fades[p] : 0.0f; }
  void SetFadeValue(int16_t p, float seconds, int32_t z) override { log.Add("SetFadeValue", p, seconds, z); }
  std::map<int, int32_t> status, position;
  std::map<int, float> fades;
  int16_t Latency() override { return latency; }
  int16_t latency = 100;
  float reading = 0;
};

std::vector<int32_t>& Waits() {
  static std::vector<int32_t> waits;
  return waits;
}

class AudioTransportTest : public AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    SetViz3od(&players);
    Waits().clear();
    SetTransportWaitForTests([](int32_t ms) { Waits().push_back(ms); });
    Settings().AudioBuffer = 200;
    Settings().Wasapi = false;
    Song().SongKind = kAudioSong;
    Settings().FFAudioMs = 3000;
    QObject::connect(&midi::Events(), &midi::MidiEvents::CdgRewindRequested, &context, [this] { ++cdgRewinds; });
    QObject::connect(&midi::Events(), &midi::MidiEvents::AudioLyricsSeekRequested, &context,
                     [this](int32_t ms) { lyricSeeks.push_back(ms); });
    QObject::connect(&midi::Events(), &midi::MidiEvents::CdgFileCloseRequested, &context, [this] { ++cdgCloses; });
  }
  void TearDown() override {
    SetTransportWaitForTests(nullptr);
    AudioEngineTest::TearDown();
  }
  std::vector<std::string> Calls(std::initializer_list<const char*> members) const { return players.log.Of(members); }
  void UseMultitrack(int count) {
    AudioState().MultitrackLoaded = true;
    AudioState().MultitrackReady = true;
    MultitrackPlayerMap().TrackCount = count;
  }
  TransportControl players;
  QObject context;
  int cdgRewinds = 0, cdgCloses = 0;
  std::vector<int32_t> lyricSeeks;
};

using Strings = std::vector<std::string>;

// A song with a second track: both pause, wait the buffer, move (the song's player by the
// tempo, the second track less its offset) and play on.
TEST_F(AudioTransportTest, ASeekMovesTheSecondTrackWithTheSong) {
  AudioSongState& a = AudioState();
  a.CurrentMainPlayer = 1;
  a.SecondTrackLoaded = true;
  a.SecondTrackOffsetMs = 1000;
  a.TempoRatio = 0.8f;
  players.status[1] = audioctl::kPlaying;
  SeekAudioSong(8000, false);
  EXPECT_EQ(Calls({"Pause", "Resume", "Seek"}),
            (Strings{"Pause(1)", "Pause(17)", "Seek(1,10000)", "Seek(17,9000)", "Resume(1)", "Resume(17)"}));
  EXPECT_EQ(Waits(), std::vector<int32_t>{200});
  EXPECT_EQ(lyricSeeks, std::vector<int32_t>{8000});
  EXPECT_FALSE(a.SeekBusy);
  EXPECT_FALSE(Ui().SeekBusy);
  EXPECT_EQ(Chords().CurrentChord, 1);

  // Before the offset the second track waits at 0 and keeps the rest as its start delay.
  players.log.calls.clear();
  players.status[1] = audioctl::kPaused;
  SeekAudioSong(400, true);
  EXPECT_EQ(Calls({"Pause", "Resume", "Seek"}), (Strings{"Seek(1,500)", "Seek(17,0)"}));
  EXPECT_EQ(a.SecondTrackDelayMs, 500);
  EXPECT_EQ(lyricSeeks.size(), 1u) << "the lyrics stay where they are";
}

// The screens read the song player; a monitor recording shows them its speed times faster.
TEST_F(AudioTransportTest, TheScreensPositionFollowsARecordingsSpeed) {
  AudioState().CurrentMainPlayer = 1;
  players.position[1] = 1500;
  Ui().VideoCaptureSpeed = 3;
  EXPECT_EQ(AudioSongPositionMs(), 1500) << "no recording runs";
  RunFlags().VideoCaptureRunning = true;
  EXPECT_EQ(AudioSongPositionMs(), 4500);
  RunFlags().VideoCaptureRunning = false;
}

// Tracks of a song that is neither playing nor on an exclusive output move without a pause;
// the track on player 1 ends paused and nothing plays on.
TEST_F(AudioTransportTest, MultitrackTracksMoveTogether) {
  UseMultitrack(3);
  SeekAudioSong(5000, false);
  EXPECT_EQ(Calls({"Pause", "Resume", "Seek"}), (Strings{"Seek(0,5000)", "Seek(1,5000)", "Pause(1)", "Seek(3,5000)"}));
  EXPECT_TRUE(Waits().empty());

  players.log.calls.clear();
  players.status[0] = audioctl::kPlaying;
  SeekAudioSong(6000, false);
  EXPECT_EQ(Calls({"Pause", "Resume", "Seek"}),
            (Strings{"Pause(0)", "Seek(0,6000)", "Pause(1)", "Seek(1,6000)", "Pause(1)", "Pause(3)", "Seek(3,6000)", "Resume(0)", "Resume(1)",
                     "Resume(3)"}));
  EXPECT_EQ(Waits(), (std::vector<int32_t>{116, 116, 116}));

  // The wait follows the control's latency as it is at the seek.
  Waits().clear();
  players.latency = 1;
  SeekAudioSong(7000, false);
  EXPECT_EQ(Waits(), (std::vector<int32_t>{17, 17, 17}));
}

// Under an exclusive output a paused song stays paused at its new place.
TEST_F(AudioTransportTest, APausedSongOnAnExclusiveOutputStaysPaused) {
  Settings().AsioDriver = true;
  TransportFlags().Paused = true;
  SeekAudioSong(2000, false);
  EXPECT_EQ(Calls({"Pause", "Resume", "Seek"}), (Strings{"Seek(0,2000)", "Pause(0)"}));
  players.log.calls.clear();
  ForwardAudioSong();
  EXPECT_EQ(Calls({"Pause", "Resume", "FastForward"}), (Strings{"FastForward(0)", "Pause(0)"}));
}

// The CD+G picture starts again only for a move backwards; forward and rewind step by
// "FF audio ms", a rewind also starting the chords and the CD+G from the first.
TEST_F(AudioTransportTest, StepsAndTheCdgPicture) {
  AudioSongState& a = AudioState();
  a.HasCdg = true;
  a.SongPositionMs = 10000;
  SeekAudioSong(12000, false);
  EXPECT_EQ(cdgRewinds, 0);
  SeekAudioSong(9000, false);
  EXPECT_EQ(cdgRewinds, 1);

  players.position[0] = 20000;
  {
    std::lock_guard lock(EngineMutex());
    Chords().CurrentChord = 7;
    Lyrics().CurrentLine = 5;
    Lyrics().LyricLine[5] = "whole line";
  }
  ForwardAudioSong();
  EXPECT_EQ(lyricSeeks.back(), 23000);
  EXPECT_EQ(Chords().CurrentChord, 7);
  EXPECT_EQ(Lyrics().SlotLineText[1], "whole line");
  RewindAudioSong();
  EXPECT_EQ(lyricSeeks.back(), 20000);
  EXPECT_EQ(Chords().CurrentChord, 1);
  EXPECT_EQ(cdgRewinds, 2);

  // A multitrack song steps through the whole seek, from the position last read.
  UseMultitrack(2);
  players.log.calls.clear();
  RewindAudioSong();
  EXPECT_EQ(Calls({"Seek", "Rewind"}), (Strings{"Seek(0,7000)", "Seek(1,7000)"}));
}

// A stop during a crossfade leaves the song player and the second track to the song coming
// in, but stops the last pad and the other tracks.
TEST_F(AudioTransportTest, StopKeepsWhatACrossfadeOwns) {
  UseMultitrack(3);
  players.status = {{0, audioctl::kPlaying}, {17, audioctl::kPlaying}};
  Ui().CrossfadeRunning = true;
  StopAudioPlayers();
  EXPECT_EQ(Calls({"Stop", "ClosePlayer"}), (Strings{"Stop(12)", "ClosePlayer(12)", "Stop(1)", "Stop(3)"}));
  Ui().CrossfadeRunning = false;
  players.log.calls.clear();
  AudioRun().MticksSuspended = true;
  Settings().mticks = false;
  StopAudioPlayers();
  EXPECT_EQ(Calls({"Stop", "ClosePlayer"}), (Strings{"Stop(0)", "Stop(17)", "Stop(12)", "ClosePlayer(12)", "Stop(1)", "Stop(3)"}));
  EXPECT_EQ(cdgCloses, 1);
  EXPECT_TRUE(Settings().mticks) << "the linked MIDI file gives the tick mode back";
}

// A smooth stop gives a player without a stop fade a short one, before the song's player
// stops and after each extra track stopped; without it no fade is touched.
TEST_F(AudioTransportTest, SmoothStopGivesAFadeToAPlayerWithoutOne) {
  UseMultitrack(3);
  players.status = {{0, audioctl::kPlaying}};
  players.fades = {{1, 0.5f}, {2, -1.0f}, {3, std::nanf("")}};
  Settings().Smoothout = 0;
  StopAudioPlayers();
  EXPECT_TRUE(Calls({"SetFadeValue"}).empty());
  players.log.calls.clear();
  Settings().Smoothout = 200;
  StopAudioPlayers();
  EXPECT_EQ(Calls({"SetFadeValue", "Stop"}), (Strings{"SetFadeValue(0,0.1,0)", "Stop(0)", "Stop(12)", "Stop(1)", "Stop(3)", "SetFadeValue(3,0.1,0)"}));
  players.log.calls.clear();
  SmoothStopPlayer(2);
  EXPECT_EQ(Calls({"SetFadeValue"}), (Strings{"SetFadeValue(2,0.1,0)"}));
}

// Tempo -90 to +90 percent on every player of the song; past that the file's tempo.
TEST_F(AudioTransportTest, TempoWithinNinetyPercent) {
  UseMultitrack(2);
  AudioState().SecondTrackLoaded = true;
  Settings().NoDistTempoMp3 = true;
  struct Case {
    float ratio;
    const char* percent;
    float keptRatio;
  };
  for (const Case& c : {Case{0.1f, "-90", 0.1f}, Case{0.09f, "0", 1.0f}, Case{1.9f, "90", 1.9f},
                        Case{1.91f, "0", 1.0f}, Case{0.95f, "-5", 0.95f}, Case{1.125f, "12", 1.125f}}) {
    players.log.calls.clear();
    AudioState().TempoRatio = c.ratio;
    SetAudioTempo(c.ratio);
    const std::string p = c.percent;
    EXPECT_EQ(Calls({"SetTempo", "SetRate"}), (Strings{"SetTempo(0," + p + ")", "SetTempo(1," + p + ")", "SetTempo(17," + p + ")"})) << c.ratio;
    EXPECT_EQ(AudioState().TempoRatio, c.keptRatio);
  }
  // The rate mode changes the speed instead, with no early stop.
  Settings().NoDistTempoMp3 = false;
  AudioState().MultitrackLoaded = false;
  AudioState().SecondTrackLoaded = false;
  players.log.calls.clear();
  SetAudioTempo(1.2f);
  EXPECT_EQ(Calls({"SetTempo", "SetRate"}), Strings{"SetRate(0,20)"});
}

TEST_F(AudioTransportTest, AVideoBackAtItsTempoNeedsNothing) {
  Settings().NoDistTempoMp3 = true;
  AudioRun().SafeMode = true;
  AudioState().SamplingRate = 44100;
  Song().SongKind = kVideoSong;
  SetAudioTempo(1.0f);
  EXPECT_TRUE(players.log.calls.empty());
  players.reading = 10;
  SetAudioTempo(1.0f);
  EXPECT_EQ(Calls({"SetTempo", "SetFrequency"}), (Strings{"SetTempo(0,0)", "SetFrequency(0,44100)"}));
  players.log.calls.clear();
  Song().SongKind = kAudioSong;
  SetAudioTempo(0.5f);
  EXPECT_EQ(Calls({"SetTempo", "SetFrequency"}), (Strings{"SetTempo(0,-50)", "SetFrequency(0,22050)"}));
}

TEST_F(AudioTransportTest, VocalRemoverLevels) {
  SetVocalRemover(1, 0);
  SetVocalRemover(1, 60);
  SetVocalRemover(1, 150);
  EXPECT_EQ(Calls({"VocalRemoverOn", "VocalRemoverOff"}), (Strings{"VocalRemoverOff(1)", "VocalRemoverOn(1,60,100,200)"}));
  EXPECT_EQ(LastVocalLevel(), 150) << "kept for the song's settings, not sent";
}

}  // namespace
}  // namespace tb::testing
