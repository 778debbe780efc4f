#include "video/tff_player.h"

#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <functional>
#include <optional>

#include "audio/audio_song_state.h"
#include "core/ui_state.h"
#include "platform/audioctl/audio_test_support.h"
#include "platform/video/tff_player_library.h"
#include "settings/program_settings.h"
#include "testing/call_log.h"
#include "testing/temp_folder.h"
#include "video/video_outputs.h"
#include "video/video_transport.h"
#include "video/video_windows.h"
#include "testing/registrations.h"
#include "video/video_state.h"
#include "platform/os/special_folders.h"

namespace tb::video {
namespace {

// The library as the wrappers see it: a state, a position and what it was asked.
struct FakeLibrary {
  // What Init answers: with 0 the wrappers count the library as not ready and send it no settings.
  int initResult = 1;
  int state = 1;
  // In seconds, while the sound's position is in milliseconds: 12.25 here is level with 12250
  // there.
  double position = 0;
  // The clock the wrappers handed over at a play; null until then, which is how a test sees that a
  // play brought one.
  FFPlayerClock* clock = nullptr;
  // Runs inside the reading of the position, before the value is returned, so that a test can move
  // the sound between two readings of one realignment.
  std::function<void()> whilePositionRead;
  testing::CallLog log;
};
// The lambdas of FakeExports capture nothing and reach the current test's library through this
// pointer. It has to be set before an export is called.
FakeLibrary* fake = nullptr;

// GetState, GetPosition and SetClock leave no line in the log, so the wrappers' own look-ups do
// not disturb the expected calls.
TffPlayerExports FakeExports() {
  TffPlayerExports e;
  e.FFPlayer_Init = [] {
    fake->log.Add("Init");
    return fake->initResult;
  };
  e.FFPlayer_Shutdown = [] { fake->log.Add("Shutdown"); };
  // The two windows are left out of the log; the number after the path is the autoplay argument.
  e.FFPlayer_Load = [](const char* path, FFPlayerSink*, FFPlayerSink*, int autoplay) {
    fake->log.Add("Load", std::string(path), autoplay);
    return 1;
  };
  e.FFPlayer_GetState = [] { return fake->state; };
  e.FFPlayer_GetPosition = [] {
    if (fake->whilePositionRead) fake->whilePositionRead();
    return fake->position;
  };
  e.FFPlayer_ReAlign = [](int ms) { fake->log.Add("ReAlign", ms); };
  e.FFPlayer_SetClock = [](FFPlayerClock* clock) { fake->clock = clock; };
  e.FFPlayer_Play = [] { fake->log.Add("Play"); };
  e.FFPlayer_Stop = [] { fake->log.Add("Stop"); };
  e.FFPlayer_SetAutoDraw = [](int a1, int a2, int o1, int o2) { fake->log.Add("SetAutoDraw", a1, a2, o1, o2); };
  e.FFPlayer_SetInternalResolution = [](int r) { fake->log.Add("SetInternalResolution", r); };
  e.FFPlayer_SetKeepRatio = [](int k) { fake->log.Add("SetKeepRatio", k); };
  e.FFPlayer_SetMaxFps = [](int f) { fake->log.Add("SetMaxFps", f); };
  e.FFPlayer_SetDrawQuality = [](int q) { fake->log.Add("SetDrawQuality", q); };
  // Windows are logged as present (1) or null (0), as their addresses differ from run to run:
  // "SetHwnds(1,1)" has both.
  e.FFPlayer_SetHwnds = [](FFPlayerSink* a, FFPlayerSink* b) { fake->log.Add("SetHwnds", a != nullptr, b != nullptr); };
  e.FFPlayer_DrawFrame = [](FFPlayerSink* a, FFPlayerSink* b, int, int) { fake->log.Add("DrawFrame", a != nullptr, b != nullptr); };
  return e;
}

// The sound's player at a position.
class SoundAt : public audioctl::AudioControl {
 public:
  SoundAt() : AudioControl(&stream_) {}
  // Another player than the one set answers -1, so a wrapper that asks the wrong player cannot get
  // the expected position by chance.
  int32_t Position(int16_t player) override { return player == player_ ? ms_ : -1; }
  void Set(int16_t player, int32_t ms) {
    player_ = player;
    ms_ = ms;
  }

 private:
  audio::AudioStream stream_;
  int16_t player_ = 0;
  int32_t ms_ = 0;
};

// A test works on its own library, export table and sound, so the log starts empty and the clock
// null.
class ModTffPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = &library_;
    SetTffPlayer(&exports_);
    SetViz3od(&sound_);
  }
  // The pointers go before the members they point to are destroyed, so that no later call reaches
  // a table or a sound that is gone.
  void TearDown() override {
    SetTffPlayer(nullptr);
    SetViz3od(nullptr);
    fake = nullptr;
  }
  FakeLibrary library_;
  TffPlayerExports exports_ = FakeExports();
  SoundAt sound_;
};

// The lead is the picture's time less the sound's, less Delayed: 12250 - 12000 - 0 = 250, and
// 11750 - 12000 - 200 = -450. Rows without a number expect no call at all. In the "last 500 ms"
// row the sound has 180000 - 179600 = 400 ms left.
TEST_F(ModTffPlayer, RealignsThePictureToItsSound) {
  struct Case {
    const char* what;
    int32_t soundMs;
    double videoSeconds;
    int32_t delayed;
    int state;
    bool fadeOut, crossfade;
    std::optional<int> realign;
  } cases[] = {
      {"picture ahead", 12000, 12.25, 0, 1, false, false, 250},
      {"picture behind, delayed", 12000, 11.75, 200, 1, false, false, -450},
      {"last 500 ms", 179600, 179.0, 0, 1, false, false, std::nullopt},
      {"sound not started", 0, 0.5, 0, 1, false, false, std::nullopt},
      {"paused", 12000, 12.25, 0, 2, false, false, std::nullopt},
      {"fade-out", 12000, 12.25, 0, 1, true, false, std::nullopt},
      {"crossfade", 12000, 12.25, 0, 1, false, true, std::nullopt},
  };
  for (const Case& c : cases) {
    library_.log.calls.clear();
    library_.state = c.state;
    library_.position = c.videoSeconds;
    // The sound is looked up on this player, so it has to be the one that SoundAt answers for.
    VideoState().videoSoundPlayer = 1;
    sound_.Set(1, c.soundMs);
    AudioState().SongLengthMs = 180000;
    Settings().Delayed = c.delayed;
    Ui().FadeOutRunning = c.fadeOut;
    Ui().CrossfadeRunning = c.crossfade;
    SyncVideoPlayerToAudio();
    if (c.realign) {
      // The position the lead was measured from is also kept in the video state.
      EXPECT_EQ(VideoState().VideoSoundPositionMs, c.soundMs) << c.what;
      EXPECT_EQ(library_.log.calls, std::vector<std::string>{"ReAlign(" + std::to_string(*c.realign) + ")"}) << c.what;
    } else {
      EXPECT_TRUE(library_.log.calls.empty()) << c.what;
    }
  }
}

// A seek of the sound that lands while the picture's position is read would give the picture
// the jump as its lead, seconds ahead of its sound: that realignment is left to the next.
// The sound moving on a little meanwhile is no seek.
TEST_F(ModTffPlayer, ASeekBetweenTheReadingsIsNoRealignment) {
  // With the sound still at 5000 the lead would be 8500 - 5000 - 1000 = 2500. The expected 2490
  // comes from the second reading, 5010, so the later position is the one that counts.
  library_.position = 8.5;
  VideoState().videoSoundPlayer = 1;
  AudioState().SongLengthMs = 180000;
  Settings().Delayed = 1000;
  for (const int32_t moved : {3000, -2000, 10}) {
    library_.log.calls.clear();
    sound_.Set(1, 5000);
    library_.whilePositionRead = [&] { sound_.Set(1, 5000 + moved); };
    SyncVideoPlayerToAudio();
    // The later reading is stored even when the jump keeps the realignment from being sent.
    EXPECT_EQ(VideoState().VideoSoundPositionMs, 5000 + moved);
    if (moved == 10) {
      EXPECT_EQ(library_.log.calls, std::vector<std::string>{"ReAlign(2490)"});
    } else {
      EXPECT_TRUE(library_.log.calls.empty()) << moved;
    }
  }
  // The hook refers to the loop's variable, so it must not outlive the loop.
  library_.whilePositionRead = nullptr;
}

// A play hands the library the clock of the video's sound as it is heard, and the realignment
// measures the sound on that clock while it is heard, on the player's position when it is not.
TEST_F(ModTffPlayer, ThePictureFollowsTheSoundAsItIsHeard) {
  // A real tone is played here, because the clock handed to the library follows what is heard and
  // not the position given to SoundAt.
  tb::testing::TempFolder folder;
  const std::string wav = folder.Path("tone.wav");
  audioctl::testing::WriteTones(wav, {{440, 10.0, 0.5, 0.5}});
  sound_.ForceNullOutput(true);
  sound_.Initialise(2, 0, 0, 0, -1, 0);
  ASSERT_EQ(sound_.Load(1, wav), 0);
  VideoState().videoSoundPlayer = 1;
  sound_.Set(1, 5);  // the player's own position, which a heard sound replaces
  AudioState().SongLengthMs = 10000;
  Settings().Delayed = 100;
  sound_.Play(1);
  PlayVideoPlayer();
  ASSERT_NE(library_.clock, nullptr);
  FFPlayerClock* clock = library_.clock;
  // Past 300 ms the heard position can no longer be mistaken for the 5 ms set above. The wait
  // keeps the event loop running and gives up after 10 s.
  ASSERT_TRUE(QTest::qWaitFor([&] { return clock->positionMs(clock) > 300; }, 10000));
  library_.position = 100.0;
  library_.log.calls.clear();
  // The sound runs on during the call, so its exact position cannot be foretold. It is held
  // between a reading before and one after, the first rounded down because the stored value is in
  // whole milliseconds.
  const double before = clock->positionMs(clock);
  SyncVideoPlayerToAudio();
  const double after = clock->positionMs(clock);
  const int32_t heard = VideoState().VideoSoundPositionMs;
  EXPECT_GE(heard, std::floor(before));
  EXPECT_LE(heard, after);
  // Built from the stored position, so the sum holds wherever the sound was: 100000 ms of picture
  // less the heard time less 100 delayed.
  EXPECT_EQ(library_.log.calls, std::vector<std::string>{"ReAlign(" + std::to_string(100000 - heard - 100) + ")"});
  sound_.Stop(1);
  // A negative clock means that nothing is heard. The realignment then falls back on the player's
  // position: 100000 - 2000 - 100 = 97900.
  ASSERT_TRUE(QTest::qWaitFor([&] { return clock->positionMs(clock) < 0; }, 10000)) << "a stopped sound is not heard";
  library_.log.calls.clear();
  sound_.Set(1, 2000);
  SyncVideoPlayerToAudio();
  EXPECT_EQ(library_.log.calls, std::vector<std::string>{"ReAlign(97900)"});
  sound_.CloseAll();
}

// The set-up leaves the library to its first use, which starts it with the settings (a song's
// stop is none); a set-up of a running library starts it again.
TEST_F(ModTffPlayer, TheLibraryStartsAtItsFirstUseAndASetUpStartsARunningOneAgain) {
  // Follows one library through its life: wanted but not started, started once, stopped, then
  // started again with an Init that fails.
  Settings().Tbffmode = true;
  Settings().tffres = 640;
  Settings().RatioVideo = false;
  Settings().tfffps = 30;
  Settings().tffsq = 2;
  Settings().v_a_mode = false;
  VideoState().videoSoundPlayer = 1;
  PrepareVideoOutputs();
  StopVideo(0);
  EXPECT_TRUE(library_.log.calls.empty()) << "no video played yet";
  EXPECT_FALSE(VideoPlayerReady());
  // The set-up moves the sound to player 0 and turns v_a_mode on at once, although the library
  // itself has not started.
  EXPECT_EQ(VideoState().videoSoundPlayer, 0);
  EXPECT_TRUE(Settings().v_a_mode);
  // Init comes first and the four settings follow it, each taken from the options set above.
  EXPECT_TRUE(StartWantedVideoPlayer());
  EXPECT_EQ(library_.log.calls, (std::vector<std::string>{"Init()", "SetInternalResolution(640)", "SetKeepRatio(0)",
                                                           "SetMaxFps(30)", "SetDrawQuality(2)"}));
  library_.log.calls.clear();
  EXPECT_TRUE(StartWantedVideoPlayer());
  EXPECT_TRUE(library_.log.calls.empty()) << "started once";
  // The same call that sent nothing before the start now reaches the library, as it is ready.
  StopVideo(0);
  EXPECT_EQ(library_.log.calls, std::vector<std::string>{"Stop()"});
  library_.log.calls.clear();
  library_.initResult = 0;  // FFmpeg missing beside the library
  PrepareVideoOutputs();
  // The Shutdown comes before the new Init, and no settings follow because that Init failed.
  EXPECT_EQ(library_.log.calls, (std::vector<std::string>{"Shutdown()", "Init()"}));
  EXPECT_FALSE(VideoPlayerReady());
  library_.log.calls.clear();
  ShutdownVideoPlayer();
  EXPECT_TRUE(library_.log.calls.empty()) << "a library that is not ready is not touched";
}

// A load passes 0 for autoplay, so it does not start the video. With autoDraw on, a window that is
// there is logged as -1 and a missing one as 0; with it off, SetAutoDraw is not called.
TEST_F(ModTffPlayer, LoadDrawsIntoTheWindowsItIsGiven) {
  FFPlayerSink main{}, monitor{};
  EXPECT_TRUE(LoadVideoPlayerFile("/songs/a.mp4", &main, nullptr, true));
  EXPECT_TRUE(LoadVideoPlayerFile("/songs/b.mp4", &main, &monitor, false));
  EXPECT_EQ(library_.log.calls,
            (std::vector<std::string>{"Load(/songs/a.mp4,0)", "SetAutoDraw(-1,0,0,0)", "Load(/songs/b.mp4,0)"}));
}

// The monitor's picture, which the monitor hands once it shows.
class MonitorWindows : public VideoWindows {
 public:
  // Gives no main window, so the first window that SetHwnds gets in the test below can only be the
  // one from the load.
  FFPlayerSink* MainPicture() override { return nullptr; }
  FFPlayerSink* MonitorPicture() override { return &monitor; }
  void ShowMainPicture(bool) override {}
  void ShowMonitorPicture() override { ++monitorShown; }
  void LayOutMonitor() override {}
  void LayOutMainPicture() override {}
  FFPlayerSink monitor{};
  int monitorShown = 0;
};

// The monitor gets the picture when a video is playing or paused and Tbffmode is on; idle, stopped
// or switched off, neither the library nor the windows are touched.
TEST_F(ModTffPlayer, AMonitorShownWhileAVideoPlaysGetsItsPictureAtOnce) {
  MonitorWindows windows;
  testing::Registrations registrations;
  registrations.Add(VideoWindowsSlot, &windows);
  Settings().Tbffmode = true;
  VideoState().VideoPlayerReady = true;
  FFPlayerSink main{};
  LoadVideoPlayerFile("/songs/a.mp4", &main, nullptr, true);
  const struct {
    int state;
    bool tbffmode;
    bool handed;
  } cases[] = {
      {FFPLAYER_IDLE, true, false},   {FFPLAYER_STOPPED, true, false}, {FFPLAYER_PLAYING, false, false},
      {FFPLAYER_PLAYING, true, true}, {FFPLAYER_PAUSED, true, true},
  };
  for (const auto& c : cases) {
    library_.log.calls.clear();
    windows.monitorShown = 0;
    library_.state = c.state;
    Settings().Tbffmode = c.tbffmode;
    GiveMonitorThePicture();
    if (c.handed) {
      // The windows are handed over before drawing into them is switched on. The last call draws
      // the monitor's frame alone, as the main window already has its own.
      EXPECT_EQ(library_.log.calls, (std::vector<std::string>{"SetHwnds(1,1)", "SetAutoDraw(-1,-1,0,0)", "DrawFrame(0,1)"})) << c.state;
      EXPECT_EQ(windows.monitorShown, 1);
      EXPECT_EQ(VideoState().hwnd2, &windows.monitor);
    } else {
      EXPECT_TRUE(library_.log.calls.empty()) << c.state << " " << c.tbffmode;
    }
  }
}

// A window of the paused video that changed its size gets the frame again; a playing video's
// next frame comes anyway, and a window the library does not draw into is not its own.
TEST_F(ModTffPlayer, APausedVideoDrawsItsFrameAgainIntoAResizedWindow) {
  // Set directly in place of an Init, which would put its own calls into the log.
  VideoState().VideoPlayerReady = true;
  FFPlayerSink main{}, monitor{}, other{};
  LoadVideoPlayerFile("/songs/a.mp4", &main, &monitor, false);
  const struct {
    int state;
    FFPlayerSink* window;
    std::vector<std::string> calls;
  } cases[] = {
      {FFPLAYER_PAUSED, &monitor, {"DrawFrame(0,1)"}},
      {FFPLAYER_PAUSED, &main, {"DrawFrame(1,0)"}},
      {FFPLAYER_PLAYING, &monitor, {}},
      {FFPLAYER_PAUSED, &other, {}},
      {FFPLAYER_PAUSED, nullptr, {}},
  };
  for (const auto& c : cases) {
    library_.log.calls.clear();
    library_.state = c.state;
    RedrawPausedVideoWindow(c.window);
    EXPECT_EQ(library_.log.calls, c.calls) << c.state;
  }
}

// With no table handed in, the wrappers have to bind the real library, and the folder that does
// not exist makes that fail. Init answers false, a shutdown has nothing ready to shut down, and a
// play raises the error to its caller.
TEST(ModTffPlayerWithoutLibrary, InitIsNotReadyAndOtherWrappersRaise) {
  SetTffPlayer(nullptr);
  os::SetProgramFolder("/nonexistent-folder");
  EXPECT_FALSE(InitVideoPlayer());
  EXPECT_FALSE(VideoPlayerReady());
  EXPECT_NO_THROW(ShutdownVideoPlayer());
  EXPECT_THROW(PlayVideoPlayer(), VideoLibraryMissing);
  os::SetProgramFolder("");
}

}  // namespace
}  // namespace tb::video
