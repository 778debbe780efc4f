/*
 * Runs the real start and stop code against fakes and checks what it asks of its neighbours. The
 * fakes listen to MidiEvents or override player interfaces, and several write into one shared
 * CallLog, so a test can check the order across window, audio, video and lyrics. Time moves in two
 * ways: gNow is set by hand for everything that reads GetTickCount, while RunUntil lets real event
 * loop timers fire. The fixture supplies a song of four events and, after each test, stops
 * whatever still plays or waits.
 */
#include "midi/play_stop.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include <gmock/gmock.h>

#include "midi/beats_bars.h"
#include "midi/midi_test_fakes.h"
#include "midi/playback_clock.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/player_test_fakes.h"
#include "midi/seek_chase.h"
#include "midi/sequencer_tick.h"
#include "settings/derived_settings.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"
#include "testing/registrations.h"

namespace tb::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

// Stands still unless a test moves it, so a start delay cannot run out by itself while real timers
// fire.
int64_t gNow = 0;
int64_t FakeNow() { return gNow; }

// What the neighbours were asked to do, in order, as "owner.action" texts.
using CallLog = std::vector<std::string>;

// The main window's part: what it was asked, as the events raised tell it.
class FakeWindow {
 public:
  explicit FakeWindow(CallLog* log) : log_(log) {
    midi::MidiEvents& ev = midi::Events();
    QObject::connect(&ev, &midi::MidiEvents::DisableFadeOutTimerRequested, &context_,
                     [this] { Log("DisableFadeOutTimer"); });
    // The three focus targets become three texts; whatever is neither the grid nor the picture is
    // logged as the explorer.
    QObject::connect(&ev, &midi::MidiEvents::FocusRequested, &context_, [this](midi::FocusTarget t) {
      Log(t == midi::FocusTarget::MSfilesgrid ? "focus grid"
          : t == midi::FocusTarget::Picture1  ? "focus picture"
                                              : "focus explorer");
    });
    QObject::connect(&ev, &midi::MidiEvents::HideMusicStandRequested, &context_, [this] { Log("HideMusicStand"); });
    QObject::connect(&ev, &midi::MidiEvents::CaptionChanged, &context_,
                     [this](midi::Caption caption, const std::string& text) {
                       // Only the latest label text is kept, outside the log, so exact call lists
                       // need not mention it.
                       if (caption == midi::Caption::LabelTsig1) barBeat = text;
                     });
    QObject::connect(&ev, &midi::MidiEvents::LoadDefaultBackgroundRequested, &context_,
                     [this](const std::string& path) { background = path; });
    QObject::connect(&ev, &midi::MidiEvents::ShowBackgroundRequested, &context_, [this](int crop, int margin) {
      Log("ShowBackground " + std::to_string(crop) + " " + std::to_string(margin));
    });
    QObject::connect(&ev, &midi::MidiEvents::HideFrameListRequested, &context_, [this] { Log("HideFrameList"); });
  }
  std::string barBeat, background;

 private:
  void Log(const std::string& call) { log_->push_back("window." + call); }
  CallLog* log_;
  // Receiver of the connections. Being the last member it is destroyed first, which disconnects
  // the lambdas before the data they use goes away; the event object outlives the fake.
  QObject context_;
};

// Listens in two ways: ClearLyricLines arrives as a direct call on the lyrics engine interface,
// the other two requests as events.
class FakeKaraoke : public FakeLyricsEngine {
 public:
  explicit FakeKaraoke(CallLog* log) : log_(log) {
    midi::MidiEvents& ev = midi::Events();
    QObject::connect(&ev, &midi::MidiEvents::SetSongbookModeRequested, &context_,
                     [this] { log_->push_back("karaoke.SetSongbookMode"); });
    QObject::connect(&ev, &midi::MidiEvents::ClearChordGridRequested, &context_,
                     [this](bool) { log_->push_back("karaoke.ClearChordGrid"); });
  }
  void ClearLyricLines() override { log_->push_back("karaoke.ClearLyricLines"); }

 private:
  CallLog* log_;
  QObject context_;
};

// Logs the two stop requests, which come as events, and the closing of the synth stream, which is
// a direct call.
class FakeAudio : public QuietAudioPlayerSide {
 public:
  explicit FakeAudio(CallLog* log) : log_(log) {
    midi::MidiEvents& ev = midi::Events();
    QObject::connect(&ev, &midi::MidiEvents::StopAudioPlayersRequested, &context_,
                     [this] { log_->push_back("audio.StopAudioPlayers"); });
    QObject::connect(&ev, &midi::MidiEvents::StopAudioSongRequested, &context_,
                     [this] { log_->push_back("audio.StopAudioSong"); });
  }
  void CloseSoundFontPlayer(int player) override {
    log_->push_back("audio.CloseSoundFontPlayer " + std::to_string(player));
  }

 private:
  CallLog* log_;
  QObject context_;
};

// The flag of StopVideoRequested becomes part of the text, so a stop with the wrong flag fails an
// exact comparison.
class FakeVideo {
 public:
  explicit FakeVideo(CallLog* log) : log_(log) {
    QObject::connect(&midi::Events(), &midi::MidiEvents::StopVideoRequested, &context_,
                     [this](bool keep) { log_->push_back(keep ? "video.StopVideo keep" : "video.StopVideo"); });
  }

 private:
  CallLog* log_;
  QObject context_;
};

// Gives the tests a song whose answers they set through public fields. FinishStart emits
// LogPlayedSongRequested once, so logged counts the starts that ran to their end.
class FakeSong : public FakeCurrentSong {
 public:
  FakeSong() {
    QObject::connect(&midi::Events(), &midi::MidiEvents::LogPlayedSongRequested, &context_,
                     [this](const std::string&, const std::string&, const std::string&) { ++logged; });
  }
  bool StyleAccompaniment() override { return style; }
  uint8_t StyleByte() override { return styleByte; }
  std::string MediaPath() override { return media; }
  void SetMediaPath(const std::string& path) override { media = path; }
  int32_t SongDatabaseId() override { return id; }
  bool style = false;
  uint8_t styleByte = 0;
  std::string media;
  int32_t id = 0;
  int logged = 0;

 private:
  QObject context_;
};

// The style player as the transport commands it.
class StartStyle {
 public:
  StartStyle() {
    QObject::connect(&midi::Events(), &midi::MidiEvents::StyleSyncStartRequested, &context,
                     [this](int variation, int intro, bool percussion, bool skipDrumProgram) {
                       // Joined in the order variation, intro, percussion, skipDrumProgram; "1 0 0
                       // 1" means variation 1 with only the last switch on.
                       starts.push_back(std::to_string(variation) + " " + std::to_string(intro) + " " +
                                        std::to_string(percussion) + " " + std::to_string(skipDrumProgram));
                       // Overwriting the mute gives StartClock something to restore; otherwise a
                       // test of the restored value would prove nothing.
                       Channels().ChannelState[10].ChannelMute = false;  // the style player takes the drums
                     });
    QObject::connect(&midi::Events(), &midi::MidiEvents::StyleSyncStopRequested, &context, [this] { ++stops; });
  }
  std::vector<std::string> starts;
  int stops = 0;
  QObject context;
};

class PlayStopTest : public MidiEngineTest {
 protected:
  void SetUp() override {
    MidiEngineTest::SetUp();
    Settings().MTTASKMidiEngine = 0;  // a window timer: ticks run by hand or from the event loop
    Settings().ModalitaNoteOff = 0;
    // Well above zero, because a load tick or royalty tick of 0 means none; a test can then set a
    // load 1000 ms in the past.
    gNow = 1000000;
    SetTickCountSource(FakeNow);
    Ui().MainWindowVisible = true;
    fakes.Register();
    registrations.Add(LyricsEngineSlot, &karaoke);
    registrations.Add(AudioPlayerSideSlot, &audio);
    registrations.Add(CurrentSongParamsSlot, &song);
    SongModel& m = Song();
    m.TempoBpm[0] = 120;
    m.TempoQuarter[0] = 480;
    // 5 ms a step at 1 unit per ms moves the song 5 units with each SequencerTick.
    m.StepMs = 5;
    m.UnitsPerMs = 1;
    for (int k = 1; k <= 16; ++k) Channels().ChannelState[k].ChannelProgram = 254;
    // A tempo event, note 60 at 0, note 64 at 480 and the release of 60 at 5000. Between 480 and
    // 5000 both notes sound, and note 64 has no release of its own.
    SetEvents({Ev(0, 0xFF, 0x51), Ev(0, 0x90, 60, 100), Ev(480, 0x90, 64, 100), Ev(5000, 0x80, 60, 0)});
  }
  void TearDown() override {
    // Must come first: with the flag still set StopSong would return early and leave a waiting
    // start and a running clock behind.
    Ui().CrossfadeRunning = false;
    StopSong();  // drops a start that still waits
    StopPlaybackTimer();
    // Put back after StopSong, so the last stop still measures with the test's own clock.
    SetTickCountSource(nullptr);
    MidiEngineTest::TearDown();
  }
  // Lets the UI thread's timers run until done holds; false when it never does.
  static bool RunUntil(const std::function<bool()>& done, int ms = 10000) {
    // Uses the real steady clock, since gNow stands still during the loop and the limit would not
    // be reached.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // The condition stays false, so events are processed for the whole time. Tests use it to show
  // that nothing more happens.
  static void RunFor(int ms) { RunUntil([] { return false; }, ms); }
  static bool Started() { return !TransportFlags().Stopped.load(); }
  std::vector<std::string> SysExSent() const {
    std::vector<std::string> out;
    // Entries look like "1:F0 43", port first, so ":F0" picks out the SysEx messages.
    for (const std::string& s : Sent())
      if (s.find(":F0") != std::string::npos) out.push_back(s);
    return out;
  }

  // Declared before the fakes, which keep its address and are destroyed before it.
  CallLog log;
  PlayerFakes fakes;
  FakeWindow window{&log};
  FakeKaraoke karaoke{&log};
  FakeAudio audio{&log};
  FakeVideo video{&log};
  FakeSong song;
  StartStyle style;
  tb::testing::Registrations registrations;
};

TEST_F(PlayStopTest, PlayThenStopLeavesThePlayerAtRest) {
  song.id = 42;
  // With no delay and no count-in the whole start runs inside this call, so the checks follow
  // without RunUntil.
  PlayMidi(false);
  ASSERT_TRUE(Started());
  EXPECT_TRUE(PlaybackTimerRunning());
  EXPECT_EQ(PlayedSongLog().PlayedSongMark(42), 255);
  EXPECT_EQ(song.logged, 1);
  for (int i = 0; i < 120; ++i) SequencerTick();  // 600 units: both notes sound
  ASSERT_TRUE(Channels().Sounding(1, 60));
  ASSERT_TRUE(Channels().Sounding(1, 64));
  // Makes sure the beat counter has moved, so that the zero after the stop proves a reset.
  ASSERT_GT(Song().BeatInBar, 0);
  // Drops what the start logged; the comparison below then covers the stop alone.
  log.clear();

  StopSong();
  EXPECT_FALSE(PlaybackTimerRunning());
  for (int note = 0; note < 128; ++note) EXPECT_FALSE(Channels().Sounding(1, note)) << note;
  const SongModel& m = Song();
  EXPECT_EQ(m.SongPosition, 0);
  EXPECT_EQ(m.PlayIndex, 0);
  EXPECT_EQ(m.BarCount, 0);
  EXPECT_EQ(m.BeatInBar, 0);
  EXPECT_EQ(m.NextBeatTime, 0);
  EXPECT_EQ(window.barBeat, "0 : 0");
  EXPECT_TRUE(TransportFlags().JustStopped);
  EXPECT_TRUE(TransportFlags().Stopped);
  EXPECT_FALSE(TransportFlags().Paused);
  // The exact list also fixes the order: players and video stop before the lyric lines are
  // cleared, and the focus comes last.
  EXPECT_THAT(log, ElementsAre("window.HideMusicStand", "audio.StopAudioPlayers", "video.StopVideo",
                               "karaoke.ClearLyricLines", "audio.StopAudioSong", "window.focus picture"));
}

TEST_F(PlayStopTest, StopDuringACrossfadeOnlyMarksTheStopAndEndsTheFadeOut) {
  PlayMidi(false);
  // A position the stop would normally zero; finding 700 afterwards shows that ResetPlayer was not
  // reached.
  Song().SongPosition = 700;
  Ui().CrossfadeRunning = true;
  Ui().FadeOutRunning = true;
  log.clear();
  StopSong();
  EXPECT_TRUE(TransportFlags().JustStopped);
  EXPECT_THAT(log, ElementsAre("window.DisableFadeOutTimer"));
  EXPECT_TRUE(PlaybackTimerRunning());
  EXPECT_EQ(Song().SongPosition, 700);
  EXPECT_TRUE(window.barBeat.empty());
}

TEST_F(PlayStopTest, StopClosesTheRoyaltyLineOfASongThatRanMoreThanFiveSeconds) {
  struct Case {
    int64_t ranMs;
    const char* want;
  };
  // 4000 ms stays under the limit of 5 s and leaves no line; 65400 ms is written as 65 whole
  // seconds.
  for (const Case& c : {Case{4000, ""}, Case{65400, "Song,Author,Composer,Performer,65\r\n"}}) {
    PlayedSongs& played = PlayedSongLog();
    played.reset();
    played.PendingRoyaltyLine = "Song,Author,Composer,Performer,";
    played.RoyaltyStartTick = gNow;
    gNow += c.ranMs;
    StopSong();
    EXPECT_EQ(played.RoyaltyList, c.want) << c.ranMs;
    EXPECT_EQ(played.RoyaltyStartTick, 0);
    // If the start tick were kept, the second stop of the long case would measure 125400 ms and
    // add a line ending in 125.
    gNow += 60000;
    StopSong();  // a second stop of the same song adds nothing
    EXPECT_EQ(played.RoyaltyList, c.want) << c.ranMs;
  }
}

TEST_F(PlayStopTest, SongStartSysExGoesToTheSelectedPortOrToEveryPortInOrder) {
  UsePorts();
  Settings().SysexDtail = true;
  Settings().SysExlist = "F0 43 10 4C F7|F0 41 10 42 F7";
  Settings().MidiDevice0ForFirstDefaultWindow = 1;
  DeriveRoutingSettings();
  struct Case {
    uint8_t mode;
    std::vector<std::string> want;
  };
  // Mode 0 reaches only the selected port 1. Mode 1 finishes both items on one port before it goes
  // to the next. Mode 2 sends nothing.
  const Case cases[] = {
      {0, {"1:F0 43 10 4C F7", "1:F0 41 10 42 F7"}},
      {1, {"0:F0 43 10 4C F7", "0:F0 41 10 42 F7", "1:F0 43 10 4C F7", "1:F0 41 10 42 F7",
           "2:F0 43 10 4C F7", "2:F0 41 10 42 F7"}},
      {2, {}},
  };
  for (const Case& c : cases) {
    Settings().SysexMode = c.mode;
    // Forgets what the previous mode sent, so each case sees only its own messages.
    Clear();
    PlayMidi(true);
    EXPECT_EQ(SysExSent(), c.want) << int(c.mode);
  }
}

TEST_F(PlayStopTest, WithTheSynthOnlyTheSecondDrumChannelItemsCount) {
  Settings().SysexDtail = true;
  // The space after the bar checks the trimming. The first item names no drum channel and is
  // passed over; the second sets channel 11 in the song and in the synth.
  Settings().SysExlist = "F0 43 10 4C F7| F0 41 10 42 12 40 1A 15 02 0F F7";
  PlayMidi(true);
  EXPECT_THAT(SysExSent(), IsEmpty());
  EXPECT_EQ(Song().SecondDrumChannel, 11);
  EXPECT_THAT(sounds.drumChannels, Contains(std::pair{11, 1}));
}

TEST_F(PlayStopTest, NoClockStartWithAStyleSendsTheStyleItsStartCommand) {
  song.style = true;
  song.styleByte = 0;
  Ui().CountInBars = 2;  // the style plays its own count-in
  // The fake style clears this mute when it starts, so finding it set again shows that StartClock
  // restored it.
  Channels().ChannelState[10].ChannelMute = true;
  PlayMidi(true);
  EXPECT_TRUE(Started());
  EXPECT_FALSE(PlaybackTimerRunning());
  // The last 1 is the drum lock that StartClock passes along. The command arrives although the
  // clock was not started.
  EXPECT_THAT(style.starts, ElementsAre("1 0 0 1"));
  EXPECT_TRUE(Channels().ChannelState[10].ProgramLock);
  EXPECT_TRUE(Channels().ChannelState[10].ChannelMute);
  EXPECT_THAT(Sent(), Not(Contains("S3:99 22 6E")));  // no count-in click
  StopSong();
  EXPECT_EQ(style.stops, 1);
}

TEST_F(PlayStopTest, StartDelayCountsDownAndStartsThreeSecondsAfterTheLoad) {
  Settings().DelayMS = 3000;
  // 1000 ms of the 3000 have already passed when PlayMidi is called, so the box begins at 3 with
  // 2000 ms left.
  const int64_t load = gNow - 1000;
  TransportFlags().StartLoadTick = load;
  PlayMidi(false);
  EXPECT_FALSE(Started());
  EXPECT_FALSE(PlaybackTimerRunning());
  gNow = load + 2000;
  ASSERT_TRUE(RunUntil([&] { return transport.waits.size() == 2; }));
  // One millisecond before the end the box shows 1.
  gNow = load + 2999;
  ASSERT_TRUE(RunUntil([&] { return transport.waits.size() == 3; }));
  // Real time for several passes while gNow keeps that last millisecond open; the start must not
  // come through.
  RunFor(30);
  EXPECT_FALSE(Started());
  gNow = load + 3000;
  ASSERT_TRUE(RunUntil(Started));
  EXPECT_TRUE(PlaybackTimerRunning());
  EXPECT_THAT(transport.waits, ElementsAre("Waiting before the start  - 3", "Waiting before the start  - 2",
                                           "Waiting before the start  - 1"));
  EXPECT_THAT(transport.hides, ElementsAre(true));
  EXPECT_EQ(TransportFlags().StartLoadTick, 0);
}

TEST_F(PlayStopTest, EscapeInTheStartDelayStopsTheSong) {
  Settings().DelayMS = 3000;
  TransportFlags().StartLoadTick = gNow;
  PlayMidi(false);
  // The first pass runs inside PlayMidi, so the text is already there without any event
  // processing.
  ASSERT_EQ(transport.waits.size(), 1u);
  Ui().EscapeHeld = true;
  ASSERT_TRUE(RunUntil([] { return TransportFlags().JustStopped.load(); }));
  EXPECT_THAT(transport.hides, ElementsAre(true));
  Ui().EscapeHeld = false;
  // Moves past the end of the delay: a pass that had survived the stop would now start the song.
  gNow += 5000;
  RunFor(30);
  EXPECT_FALSE(Started());
  EXPECT_FALSE(PlaybackTimerRunning());
  EXPECT_EQ(song.logged, 0);
}

TEST_F(PlayStopTest, AStopOrANewPlayDropsTheStartThatWaits) {
  Settings().DelayMS = 3000;
  TransportFlags().StartLoadTick = gNow;
  PlayMidi(false);
  StopSong();
  EXPECT_THAT(transport.hides, ElementsAre(true));
  gNow += 5000;
  RunFor(30);
  EXPECT_FALSE(Started());
  EXPECT_FALSE(PlaybackTimerRunning());

  // The clock has moved 5000 ms past the old load, so the old tick would give a delay that is
  // already over.
  TransportFlags().StartLoadTick = gNow;
  PlayMidi(false);
  // The second call must cancel the wait of the first, or both would end and log the song twice.
  PlayMidi(false);
  gNow += 5000;
  ASSERT_TRUE(RunUntil(Started));
  // Gives a second start time to show itself before the count is checked.
  RunFor(30);
  EXPECT_EQ(song.logged, 1);  // one start, not two
}

TEST_F(PlayStopTest, CountInPlaysBeforeTheClockAndAStopEndsIt) {
  Song().TempoBpm[0] = 1200;  // 50 ms beats
  Ui().CountInBars = 1;
  PlayMidi(false);
  EXPECT_THAT(log, Contains("karaoke.ClearChordGrid"));
  EXPECT_TRUE(Song().MetronomeOn);
  EXPECT_FALSE(PlaybackTimerRunning());
  ASSERT_TRUE(RunUntil(Started));
  EXPECT_TRUE(PlaybackTimerRunning());
  const std::vector<std::string> sent = Sent();
  // One bar gives one "22" click and three "21" clicks, four beats in all.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "S3:99 22 6E"), 1);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "S3:99 21 6E"), 3);

  StopSong();
  PlayMidi(false);
  StopSong();
  // Longer than the bar of four 50 ms beats, so a count-in that had survived the stop would have
  // started the clock by now.
  RunFor(250);
  EXPECT_FALSE(Started());
  EXPECT_FALSE(PlaybackTimerRunning());
}

TEST_F(PlayStopTest, RandomBackgroundBecomesTheMediaPathOnlyWithTheBackgroundOn) {
  Settings().randomimg = true;
  // The files need not exist: a start only picks a path and passes it on in an event.
  RandomImageList() = {"/pictures/a.jpg", "/pictures/b.jpg"};
  Settings().ImageCrop = 3;
  for (bool useBackground : {false, true}) {
    Settings().UsaSfondo = useBackground;
    // The pick is made only for an empty media path, so each round starts from one.
    song.media.clear();
    window.background.clear();
    log.clear();
    PlayMidi(true);
    EXPECT_THAT(RandomImageList(), Contains(window.background));
    // The picture is loaded in both rounds, but only with UsaSfondo on does the song keep its
    // path.
    EXPECT_EQ(song.media, useBackground ? window.background : "");
    // An ImageCrop of 3 arrives as 75; the margin is 0 while the frame mixer is hidden.
    EXPECT_THAT(log, Contains("window.ShowBackground 75 0"));
  }
}

TEST_F(PlayStopTest, ASongOfFewerThanTwoEventsDoesNotStart) {
  SetEvents({Ev(0, 0x90, 60, 100)});
  // The songbook request is emitted before the events are counted, so it shows how far PlayMidi
  // gets with a single event.
  Ui().SongbookMode = true;
  PlayMidi(false);
  Ui().SongbookMode = false;
  EXPECT_THAT(log, ElementsAre("karaoke.SetSongbookMode"));
  EXPECT_FALSE(Started());
  EXPECT_FALSE(PlaybackTimerRunning());
  EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(PlayStopTest, StopGivesTheFocusBack) {
  struct Case {
    bool explorer, visible, frameList;
    int lock;
    std::vector<std::string> want;
  };
  // The first row has a hidden window, the last an explorer with a locked list; neither asks for
  // the focus. In the rows between, the frame list decides between grid and picture, and an
  // unlocked explorer takes the focus itself.
  const Case cases[] = {
      {false, false, true, 0, {}},
      {false, true, true, 0, {"window.focus grid"}},
      {false, true, false, 0, {"window.focus picture"}},
      {true, false, false, 0, {"window.focus explorer"}},
      {true, true, false, 1, {}},
  };
  for (const Case& c : cases) {
    Ui().MediaExplorerIsView = c.explorer;
    Ui().MainWindowVisible = c.visible;
    Ui().FrameListVisible = c.frameList;
    Ui().SongListLocked = c.lock == 1;
    log.clear();
    StopSong();
    std::vector<std::string> focus;
    // A stop logs other calls as well, so only the focus requests are compared.
    for (const std::string& call : log)
      if (call.rfind("window.focus", 0) == 0) focus.push_back(call);
    EXPECT_EQ(focus, c.want) << c.explorer << c.visible << c.frameList << c.lock;
  }
}

TEST_F(PlayStopTest, CloseMidiDevicesClosesThePortsAndTheSynthStream) {
  UsePorts();
  CloseMidiDevices();
  EXPECT_EQ(GetMidiOutState(0), "CLOSE");
  EXPECT_EQ(GetMidiOutState(2), "CLOSE");
  // Without SoundFonts the outputs close but the synth stream is not touched; the second call,
  // with it on, closes the stream.
  EXPECT_THAT(log, IsEmpty());
  Settings().SoundFonts = true;
  DeriveRoutingSettings();
  CloseMidiDevices();
  EXPECT_THAT(log, ElementsAre("audio.CloseSoundFontPlayer 13"));
}

// The clock thread plays while the UI thread stops the song under it.
TEST_F(PlayStopTest, PlayWhileTheUiThreadStops) {
  Settings().MTTASKMidiEngine = 4;
  Settings().RisTimer = 1;
  Song().StepMs = 1;
  // At 1 ms a step the song moves 20 units, two event times, so the clock is kept busy while the
  // stop arrives.
  Song().UnitsPerMs = 20;
  std::vector<SongEvent> events;
  // Even steps strike notes 60, 62 up to 70 with velocity 90, odd steps send velocity 0 to the
  // notes between. The struck notes get no release from the song, so the stop has sounding notes
  // to silence.
  for (int t = 0; t < 100000; t += 10) events.push_back(Ev(t, 0x90, 60 + t / 10 % 12, t % 20 ? 0 : 90));
  SetEvents(events);
  // Several rounds show that a player stopped in the middle of a song can start again.
  for (int round = 0; round < 3; ++round) {
    PlayMidi(false);
    ASSERT_TRUE(RunUntil([] {
      // The clock thread advances PlayIndex, so it is read under the lock. More than 50 events
      // make sure the song is well under way before the stop.
      std::lock_guard lock(EngineMutex());
      return Song().PlayIndex > 50;
    }));
    StopSong();
    EXPECT_FALSE(PlaybackTimerRunning());
    std::lock_guard lock(EngineMutex());
    EXPECT_EQ(Song().SongPosition, 0);
    EXPECT_EQ(Song().PlayIndex, 0);
    for (int note = 0; note < 128; ++note) EXPECT_FALSE(Channels().Sounding(1, note));
  }
}

}  // namespace
}  // namespace tb::testing
