// An audio song's road on the engines: load, start with its count-in and start locator,
// seek, steps, tempo, key, levels and stop, on the audio control's null output.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "audio/audio_engine_side.h"
#include "audio/audio_transport.h"
#include "audio/booked_preload.h"
#include "audio/multitrack.h"
#include "audio/player_levels.h"
#include "karaoke/karaoke_services.h"
#include "midi/output_router.h"
#include "platform/archive/archive.h"
#include "platform/audioctl/audio_test_support.h"
#include "songdb/song_load_services.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songs/audio_song_load.h"
#include "songs/audio_song_play.h"
#include "songs/embedded_second_track.h"
#include "songs/generic_loader.h"
#include "karaoke/mp3_plus_tag.h"
#include "songs/songs_test_support.h"
#include "testing/file_bytes.h"
#include "testing/registrations.h"
#include "testing/timers_due.h"

namespace tb::testing {
namespace {

using L = midi::Caption;

std::atomic<int64_t> gNow{1'000'000};
int64_t FakeNow() { return gNow.load(); }

class AudioSongRoadTest : public AudioSongTest {
 protected:
  void SetUp() override {
    AudioSongTest::SetUp();
    SetTickCountSource(FakeNow);
    Settings().cpuarch = 1;
    midi::MidiEvents& ev = midi::Events();
    QObject::connect(&ev, &midi::MidiEvents::WaitTextShown, &context,
                     [this](const std::string& text, bool) { waitTexts.push_back(text); });
    QObject::connect(&ev, &midi::MidiEvents::WaitTextHidden, &context, [this](bool) { ++waitHides; });
    QObject::connect(&ev, &midi::MidiEvents::StartDisplayTimerRequested, &context, [this] { ++timerStarts; });
    QObject::connect(&ev, &midi::MidiEvents::StopDisplayTimerRequested, &context, [this] { ++timerStops; });
  }
  void TearDown() override {
    AudioSongTest::TearDown();
    SetTickCountSource(nullptr);
  }
  std::string Tone(const std::string& name, double seconds = 3.0) {
    EXPECT_TRUE(audioctl::testing::WriteMp3Tone(dir.Path(name), 440, seconds));
    return dir.Path(name);
  }
  void Load(std::string path, const std::string& type = "MP3") {
    CurrentSongSlot() = Entry("", path, type, 0);
    LoadAudioSong(path);
  }
  int16_t Main() const { return AudioState().CurrentMainPlayer; }
  bool Playing(int16_t p) { return control.Status(p) == audioctl::kPlaying; }

  std::vector<std::string> waitTexts;
  int waitHides = 0;
  int timerStarts = 0, timerStops = 0;
};

// The song loads stopped on the other song player with its labels; the start waits its
// count-in on the UI thread's timer, then plays from the start locator.
TEST_F(AudioSongRoadTest, LoadThenStartAfterTheCountInAtTheStartLocator) {
  const std::string tone = Tone("Tone.mp3");
  const int16_t before = Main();
  Load(tone);
  EXPECT_EQ(Kind(), kAudioSong);
  EXPECT_NE(Main(), before);
  EXPECT_EQ(window.captions[L::LabelTitle], "Tone");
  EXPECT_EQ(window.captions[L::LbLtempo2], "-");
  EXPECT_EQ(window.captions[L::TotMillsc], FormatTimeString(AudioState().SongLengthMs, true, false));
  EXPECT_NEAR(AudioState().SongLengthMs, 3000, 100);
  EXPECT_FALSE(Playing(Main()));
  EXPECT_EQ(timerStarts, timerStops);

  Settings().DelayMS = 2500;
  song.startLocator = 2;
  Locators().Current[2].Position = 1200;
  gNow += 400;
  PlayAudioSong();
  EXPECT_FALSE(Playing(Main())) << "the count-in waits";
  EXPECT_EQ(waitTexts, std::vector<std::string>{"Waiting before the start  - 3"});
  gNow += 1200;
  ASSERT_TRUE(QTest::qWaitFor([&] { return waitTexts.back() == "Waiting before the start  - 1"; }, 5000))
      << waitTexts.back();
  EXPECT_FALSE(Playing(Main())) << "the count-in still waits";
  gNow += 1000;
  ASSERT_TRUE(QTest::qWaitFor([&] { return Playing(Main()); }, 10000));
  EXPECT_EQ(AudioState().LoadTick, 0);
  EXPECT_EQ(AudioState().StartPositionMs, 1200);
  EXPECT_GE(control.Position(Main()), 1100);

  // A second start has no count-in, and stands at its start until the display reads the player.
  StopSong();
  EXPECT_FALSE(Playing(Main()));
  AudioState().SongPositionMs = 2600;
  PlayAudioSong();
  EXPECT_TRUE(Playing(Main()));
  EXPECT_EQ(AudioState().SongPositionMs, 1200);
}

// A song without stored locators takes those of its own locator block when it starts.
TEST_F(AudioSongRoadTest, TheStartReadsTheSongsLocatorBlock) {
  const std::string tone = Tone("Located.mp3");
  std::ofstream(tone, std::ios::binary | std::ios::app) << "<TB5LOCAT>800|Verse|1900|Chorus|/<TB5LOCAT>";
  Load(tone);
  CurrentSongSettings().LocatorsLoaded = false;
  PlayAudioSong();
  EXPECT_TRUE(CurrentSongSettings().LocatorsLoaded);
  EXPECT_EQ(Locators().Current[2].Position, 1900);
  EXPECT_EQ(Locators().Current[2].Name, "Chorus");

  // Locators the database gave are kept.
  StopSong();
  Locators().Current[2] = {500, "stored", "x", "x", ""};
  PlayAudioSong();
  EXPECT_EQ(Locators().Current[2].Name, "stored");
}

// Esc during the count-in stops the song; the window's loop ran all the while.
TEST_F(AudioSongRoadTest, EscDuringTheCountInStops) {
  Load(Tone("Tone.mp3"));
  Settings().DelayMS = 3000;
  PlayAudioSong();
  bool looped = false;
  QTimer::singleShot(10, [&] { looped = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return looped; }, 5000));
  EXPECT_FALSE(Playing(Main()));
  const int hidesBefore = waitHides;
  Ui().EscapeHeld = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return waitHides > hidesBefore; }, 5000)) << "Esc ends the count-in";
  Ui().EscapeHeld = false;
  gNow += 5000;
  // The count-in steps every 50 ms: one still going would start the players at its next step.
  ASSERT_TRUE(TimersDueWithinFired(4 * 50));
  EXPECT_FALSE(Playing(Main()));
}

// A missing file, an undecodable one and an address that only looks like a stream are told
// and never shown as loaded; the display timer runs again on every way out.
TEST_F(AudioSongRoadTest, FailedLoadsAreToldAndNotShown) {
  Load(Tone("Good.mp3"));
  ASSERT_EQ(window.captions[L::LabelTitle], "Good");
  const std::string broken = dir.Write("Broken.mp3", std::string(4096, 'x'));
  for (const std::string& path : {dir.Path("Missing.mp3"), broken, std::string("HTTPfile.mp3"), std::string("ab")}) {
    window.notices.clear();
    window.captions[L::LabelTitle] = "before";
    Load(path);
    EXPECT_EQ(window.captions[L::LabelTitle], "before") << path;
    ASSERT_FALSE(window.notices.empty()) << path;
    if (path == broken)
      EXPECT_EQ(window.notices.back(), "The file cannot be read. -" + path);
    else
      EXPECT_EQ(window.notices.back(), "Not found. -" + path);
    EXPECT_NE(AudioState().AudioFilePath, path);
    EXPECT_FALSE(AudioState().AudioLoading);
    EXPECT_EQ(timerStarts, timerStops) << path;
  }
  EXPECT_TRUE(IsStreamAddress("HTTPS://radio.example/live"));
  EXPECT_TRUE(IsStreamAddress("http://radio.example/live"));
  for (const char* path : {"httpx://a", "HTTP:evil", "file:///etc/passwd", "http:/one-slash"})
    EXPECT_FALSE(IsStreamAddress(path)) << path;
}

// The song editor and the music sheets shown follow the song loaded.
TEST_F(AudioSongRoadTest, TheEditorAndTheSheetsShownFollowTheSong) {
  std::vector<std::string> editorInits;  // the song loaded at each
  std::vector<int> sheets;
  midi::MidiEvents& ev = midi::Events();
  QObject::connect(&ev, &midi::MidiEvents::SongEditorInitRequested, &context,
                   [&] { editorInits.push_back(AudioState().AudioFilePath); });
  QObject::connect(&ev, &midi::MidiEvents::MusicSheetInitRequested, &context, [&](int sheet) { sheets.push_back(sheet); });
  Load(Tone("Hidden.mp3"));
  EXPECT_TRUE(editorInits.empty());
  EXPECT_TRUE(sheets.empty());
  Ui().SongEditorOpen = Ui().MusicSheetShown = true;
  Settings().MelodyBarMON = 2;
  Load(Tone("Shown.mp3"));
  Ui().SongEditorOpen = Ui().MusicSheetShown = false;
  ASSERT_FALSE(editorInits.empty());
  EXPECT_EQ(editorInits.back(), dir.Path("Shown.mp3")) << "set up for the new song once it is in";
  EXPECT_EQ(sheets, (std::vector<int>{0, 1}));
}

// Seek, forward and rewind on the real players; the tempo keeps the file's length apart from
// the song's: at ratio r the song lasts its file length divided by r.
TEST_F(AudioSongRoadTest, SeekStepsTempoKeyAndLevels) {
  Load(Tone("Long.mp3", 8.0));
  PlayAudioSong();
  const int16_t p = Main();
  ASSERT_TRUE(Playing(p));
  SeekAudioSong(4000, false);
  EXPECT_NEAR(control.Position(p), 4000, 150);
  AudioState().SongPositionMs = control.Position(p);
  Settings().FFAudioMs = 2000;
  control.SetSeekStep(p, 2000);  // as the set-up gives the players the same step
  ForwardAudioSong();
  EXPECT_NEAR(control.Position(p), 6000, 150);
  RewindAudioSong();
  EXPECT_NEAR(control.Position(p), 4000, 150);

  for (float ratio : {0.1f, 0.9f, 1.0f, 1.5f, 1.9f}) {
    AudioState().TempoRatio = ratio;
    SetAudioTempo(ratio);
    EXPECT_NEAR(control.TempoReading(p), std::nearbyint(ratio * 100.0f) - 100.0f, 0.01f) << ratio;
  }
  EXPECT_EQ(PlayingLengthMs(100000, 0.9f), 111111);
  EXPECT_EQ(PlayingLengthMs(100000, 1.25f), 80000);
  EXPECT_EQ(PlayingLengthMs(100000, 0.0f), 100000);

  // At ratio 0.8 a seek to song time 4000 puts the player at 5000.
  AudioState().TempoRatio = 0.8f;
  SeekAudioSong(4000, false);
  EXPECT_NEAR(control.Position(p), 5000, 150);

  // Key with fine tuning, volume, gain and balance on the playing player.
  Settings().AUDIOTUNE = 25;
  SetAudioKey(-2);
  ApplyAudioTranspose();
  SetAudioPlayerVolume(p, 80, -1);
  EXPECT_NEAR(control.VolumeOf(p, 0), 80.0f * Settings().AudioMVOL / 100.0f, 0.01f);
  SetAudioPlayerGain(p, 150);
  int16_t balance = 70;
  SetAudioPlayerBalance(p, balance);
  EXPECT_EQ(balance, 50);
  EXPECT_EQ(control.BalanceOf(p), 50.0f);

  StopSong();
  EXPECT_EQ(control.Status(p), audioctl::kStopped);
}

// A multitrack archive of four tracks: the main track on player 0, the others on 1, 3 and 4,
// all playing at the start; the booked song is not preloaded over them.
TEST_F(AudioSongRoadTest, AMultitrackArchivePlaysItsFourTracks) {
  control.Initialise(21, 0, 0, 0, -1, 0);
  Settings().MultitrackArchivePassword = "songpass";
  archive::Archive zip;
  ASSERT_TRUE(zip.Create(dir.Path("Band.tmt"), Settings().MultitrackArchivePassword));
  std::string header(6597, ' ');
  header.replace(1024, 8, "lead.mp3");
  ASSERT_TRUE(zip.Add(dir.Write("_tmtheader.h", header)));
  for (const char* name : {"lead.mp3", "drums.mp3", "bass.mp3", "keys.mp3"}) ASSERT_TRUE(zip.Add(Tone(name, 2.0)));
  ASSERT_TRUE(zip.Write());
  Settings().BaseMtkVol = 75;  // the options' default
  Load(dir.Path("Band.tmt"), "TMT");
  Settings().MultitrackArchivePassword.clear();
  ASSERT_TRUE(AudioState().MultitrackLoaded);
  EXPECT_TRUE(AudioState().MultitrackReady);
  EXPECT_EQ(MultitrackPlayerMap().TrackCount, 4);
  EXPECT_EQ(AudioState().AudioFilePath, Paths().TempFolderPath + "/lead.mp3");
  EXPECT_EQ(Main(), 0);
  PlayAudioSong();
  for (int16_t p : {0, 1, 3, 4}) EXPECT_TRUE(Playing(p)) << p;
  // Without stored settings every track sounds at the base multitrack level.
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(MultitrackTrack()[size_t(t)].TrackVolume, 75) << t;
    EXPECT_GT(control.VolumeOf(MultitrackPlayerMap().Players[size_t(t)], 0), 0.0f) << t;
  }

  PreloadBookedAudioSong(Tone("Next.mp3"));
  EXPECT_FALSE(AudioState().Preloaded);
  EXPECT_TRUE(Playing(1)) << "the idle song player keeps its track";
  StopSong();
  for (int16_t p : {0, 1, 3, 4}) EXPECT_FALSE(Playing(p)) << p;
}

// After a song of the booking list whose start remembered key -1 with its entry, a file the
// performer opens, alone or as the main file of a multitrack folder, is no entry of that list:
// it loads at the master key, each of its players at its own pitch.
TEST_F(AudioSongRoadTest, AFileOpenedAfterABookedSongTakesNoKeyOfTheList) {
  control.Initialise(21, 0, 0, 0, -1, 0);
  std::filesystem::create_directories(dir.Path("Stems"));
  for (const char* name : {"Stems/Bass.mp3", "Stems/Keys.mp3", "Stems/Voice.mp3"}) Tone(name, 1.0);
  const struct {
    const char* what;
    std::function<bool()> open;
    std::vector<int16_t> players;
  } cases[] = {
      {"a file opened", [this] { return LoadOutsideFile(Tone("Alone.mp3", 1.0), {"MP3"}); }, {}},
      {"a multitrack folder", [this] { return LoadAudioMultitrack(dir.Path("Stems/Bass.mp3")); }, {0, 1, 3}},
  };
  for (const auto& c : cases) {
    Load(Tone("Booked.mp3", 1.0));
    CurrentSongSlot().ListNumber = kBookingListSlot;
    CurrentSongSlot().Extra = -1;
    ASSERT_TRUE(c.open()) << c.what;
    EXPECT_EQ(int(CurrentSongSlot().ListNumber), int(kNoListSlot)) << c.what;
    EXPECT_EQ(AudioKey(), 0) << c.what;
    EXPECT_EQ(window.captions[L::Tonalita], "0") << c.what;
    std::vector<int16_t> players = c.players;
    if (players.empty()) players.push_back(Main());
    for (int16_t p : players) EXPECT_EQ(control.Player(p)->PitchSemitones(), 0.0f) << c.what << ", player " << p;
  }
}

// A MIDI song after a multitrack is no multitrack: the melody button mutes its melody
// channel, not the multitrack's first track.
TEST_F(AudioSongRoadTest, AMidiSongAfterAMultitrackLeavesNoMultitrackBehind) {
  control.Initialise(21, 0, 0, 0, -1, 0);
  std::filesystem::create_directories(dir.Path("Stems"));
  for (const char* name : {"Stems/Bass.mp3", "Stems/Keys.mp3"}) Tone(name, 1.0);
  ASSERT_TRUE(LoadAudioMultitrack(dir.Path("Stems/Bass.mp3")));
  ASSERT_TRUE(AudioState().MultitrackLoaded);
  const std::string midi = TB_SOURCE_DIR "/res/demosongs/Tamboro - Demo Groove.mid";
  ASSERT_TRUE(std::filesystem::exists(midi)) << midi;
  LoadSongOfKind(midi, "MID", kMidiSong);
  EXPECT_FALSE(AudioState().MultitrackLoaded);
}

// The booked song waits in the idle player and the load takes it from there; a crossfade
// that sounds the old song there keeps it.
TEST_F(AudioSongRoadTest, TheBookedSongIsPreloadedIntoTheIdlePlayer) {
  Load(Tone("First.mp3"));
  const std::string next = Tone("Second.mp3");
  Ui().CrossfadeRunning = true;
  PreloadBookedAudioSong(next);
  EXPECT_FALSE(AudioState().Preloaded);
  Ui().CrossfadeRunning = false;
  PreloadBookedAudioSong(next);
  EXPECT_TRUE(AudioState().Preloaded);
  const int16_t idle = Main() == 0 ? 1 : 0;
  EXPECT_EQ(control.Status(idle), audioctl::kStopped);
  Load(next);
  EXPECT_EQ(Main(), idle);
  EXPECT_FALSE(AudioState().Preloaded);
  EXPECT_EQ(window.captions[L::LabelTitle], "Second");
}

// An MP3+ song's own second track loads from its tag into player 17 and starts with it.
TEST_F(AudioSongRoadTest, AnMp3PlusSongPlaysTheSecondTrackItCarries) {
  control.Initialise(21, 0, 0, 0, -1, 0);
  const std::vector<uint8_t> tag = BuildMp3PlusTag(Tone("vocals.mp3", 2.0));
  const std::string main = tb::testing::ReadBytes(Tone("main.mp3"));
  const std::string path = dir.Write("Plus.mp3", std::string(tag.begin(), tag.end()) + main);
  std::vector<bool> deletable;
  QObject::connect(&midi::Events(), &midi::MidiEvents::SecondTrackShown, &context,
                   [&](int, bool d) { deletable.push_back(d); });
  Ui().MainWindowVisible = true;
  Load(path);
  EXPECT_TRUE(AudioState().SecondTrackLoaded);
  EXPECT_TRUE(AudioState().SecondTrackEmbedded);
  EXPECT_EQ(deletable, std::vector<bool>{false}) << "an embedded track cannot be deleted";
  EXPECT_NEAR(control.Length(kSecondTrackPlayer), 2000, 100);
  EXPECT_NEAR(AudioState().SecondTrackLengthMs, 2000, 100);
  PlayAudioSong();
  EXPECT_TRUE(Playing(Main()));
  EXPECT_TRUE(Playing(kSecondTrackPlayer));
  StopSong();

  // The next song without one leaves player 17 empty.
  Load(Tone("Plain.mp3"));
  EXPECT_FALSE(AudioState().SecondTrackLoaded);
  EXPECT_FALSE(AudioState().SecondTrackEmbedded);
}

// A monitor recording plays the song from its start, at once, without its second track:
// the screens then read its player that many times faster.
TEST_F(AudioSongRoadTest, AMonitorRecordingStartsTheSongAtItsBeginningWithoutItsSecondTrack) {
  control.Initialise(21, 0, 0, 0, -1, 0);
  const std::vector<uint8_t> tag = BuildMp3PlusTag(Tone("vocals.mp3", 2.0));
  const std::string path = dir.Write("Plus.mp3", std::string(tag.begin(), tag.end()) + tb::testing::ReadBytes(Tone("main.mp3")));
  Load(path);
  ASSERT_TRUE(AudioState().SecondTrackLoaded);
  song.startLocator = 2;
  Locators().Current[2].Position = 1200;
  Ui().VideoCaptureSpeed = 2;
  RunFlags().VideoCaptureRunning = true;
  PlayAudioSong();
  EXPECT_TRUE(Playing(Main()));
  EXPECT_FALSE(Playing(kSecondTrackPlayer));
  EXPECT_EQ(AudioState().StartPositionMs, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return control.Position(Main()) >= 300; }, 5000));
  const int32_t before = control.Position(Main()), shown = AudioSongPositionMs(), after = control.Position(Main());
  EXPECT_LT(after, 1200) << "played from the start, not from the start locator";
  EXPECT_GE(shown, 2 * before);
  EXPECT_LE(shown, 2 * after);
  RunFlags().VideoCaptureRunning = false;
}

// The object counts from 1026 bytes on (the track and the 256 zero bytes behind it); a check
// loads nothing.
TEST_F(AudioSongRoadTest, EmbeddedTrackSizesAndCheckOnly) {
  control.Initialise(21, 0, 0, 0, -1, 0);
  const std::string main = tb::testing::ReadBytes(Tone("main.mp3"));
  const std::string track = tb::testing::ReadBytes(Tone("vocals.mp3", 1.0));
  ASSERT_GT(track.size(), 1026u);
  struct Case { size_t trackBytes; bool want; };
  for (Case c : {Case{769, false}, Case{770, true}, Case{track.size(), true}}) {
    const std::string name = "t" + std::to_string(c.trackBytes);
    const std::vector<uint8_t> tag = BuildMp3PlusTag(dir.Write(name + ".mp3", track.substr(0, c.trackBytes)));
    const std::string path = dir.Write(name + "_plus.mp3", std::string(tag.begin(), tag.end()) + main);
    control.ClosePlayer(kSecondTrackPlayer);
    EXPECT_EQ(LoadEmbeddedSecondTrack(path, true), c.want) << c.trackBytes;
    EXPECT_EQ(control.Status(kSecondTrackPlayer), audioctl::kNoFile) << c.trackBytes;
  }
  const std::vector<uint8_t> tag = BuildMp3PlusTag(dir.Path("vocals.mp3"));
  const std::string path = dir.Write("whole_plus.mp3", std::string(tag.begin(), tag.end()) + main);
  for (bool fast : {false, true}) {
    Settings().AudioFastLoad = fast;
    control.ClosePlayer(kSecondTrackPlayer);
    EXPECT_TRUE(LoadEmbeddedSecondTrack(path, false)) << fast;
    EXPECT_NEAR(control.Length(kSecondTrackPlayer), 1000, 100) << fast;
  }
  EXPECT_FALSE(LoadEmbeddedSecondTrack(dir.Path("missing.mp3"), false));
}

}  // namespace
}  // namespace tb::testing
