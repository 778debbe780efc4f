/*
 * Checks which load call PreloadBookedAudioSong makes and which flags it leaves in AudioState. The
 * fixture installs a control that logs each load and answers with a chosen result. Each table row
 * sets the settings and song state, runs the preload, then compares the log and the flags.
 * Settings and state are shared between rows, so a row sets again what it depends on.
 */
#include "audio/booked_preload.h"

#include <gtest/gtest.h>

#include "audio/audio_song_state.h"
#include "audio/audio_test_fixture.h"
#include "core/ui_state.h"

namespace tb::testing {
namespace {

// The loads as the control is asked them; the background load answers what the test says.
class LoadingControl : public RecordingControl {
 public:
  int32_t Load(int16_t p, const std::string& path) override { return Add("Load", p, path); }
  int32_t LoadFast(int16_t p, const std::string& path) override { return Add("LoadFast", p, path); }
  // Logs the fast argument as well, so the tables can tell a fast routed load (…,1) from an
  // ordinary one (…,0).
  int32_t LoadRouted(int16_t p, const std::string& path, int32_t fast) override {
    log.Add("LoadRouted", p, path, fast);
    return result;
  }
  int32_t LoadInBackground(int16_t p, const std::string& path) override { return Add("LoadInBackground", p, path); }
  // The answer of all four load calls; a row sets it before the preload runs.
  int32_t result = 0;

 private:
  int32_t Add(const char* n, int16_t p, const std::string& path) {
    log.Add(n, p, path);
    return result;
  }
};

class BookedPreloadTest : public AudioEngineTest {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    SetViz3od(&loads);
    // With player 0 current, player 1 is the idle one, which is why the expected calls name player
    // 1.
    AudioState().CurrentMainPlayer = 0;
    Settings().Wasapi = false;
  }
  void TearDown() override {
    AudioEngineTest::TearDown();
  }
  LoadingControl loads;
};

// Which call loads the booked song into the idle player, and whether the window waits for
// the control's end of load before it may crossfade.
TEST_F(BookedPreloadTest, TheLoadCallAndTheWaitForItsEnd) {
  struct Case {
    bool fast, async, routed;
    int32_t result;
    const char* call;
    bool pending;
  };
  // Fast load wins over async: with both on, LoadFast is called and nothing is waited for. Routing
  // replaces the call and hands the fast setting on as its last argument. With async on and fast
  // off, an answer of 0 leaves the wait pending and 1 ends it.
  for (const Case& c : {Case{true, true, false, 0, "LoadFast(1,b.mp3)", false},
                        Case{true, true, true, 0, "LoadRouted(1,b.mp3,1)", false},
                        Case{false, true, false, 0, "LoadInBackground(1,b.mp3)", true},
                        Case{false, true, false, 1, "LoadInBackground(1,b.mp3)", false},
                        Case{false, true, true, 0, "LoadRouted(1,b.mp3,0)", true},
                        Case{false, true, true, 1, "LoadRouted(1,b.mp3,0)", false},
                        Case{false, false, false, 1, "Load(1,b.mp3)", true},
                        Case{false, false, true, 0, "LoadRouted(1,b.mp3,0)", true}}) {
    loads.log.calls.clear();
    // Cleared for each row, or a flag left by the row before could pass for this row's result.
    AudioState().Preloaded = AudioState().PreloadPending = false;
    Settings().AudioFastLoad = c.fast;
    Settings().AsyncPreload = c.async;
    AudioState().SongRouted = c.routed;
    loads.result = c.result;
    PreloadBookedAudioSong("b.mp3");
    // Comparing the whole log with a single entry also fails when a second load follows the right
    // one.
    EXPECT_EQ(loads.log.calls, std::vector<std::string>{c.call}) << c.call << " " << c.result;
    EXPECT_EQ(AudioState().PreloadPending, c.pending) << c.call << " " << c.result;
    EXPECT_TRUE(AudioState().Preloaded) << c.call;
  }
}

// Nothing is loaded where the idle player is not free or the song cannot wait there.
TEST_F(BookedPreloadTest, WhatIsNeverPreloaded) {
  struct Case {
    const char* what;
    std::string path;
    bool linkedVideo, bookedVideo, wasapi, multitrack, crossfade;
  };
  // Each row breaks a single condition and leaves the others favourable, so a failure points at
  // one check. The mixed case of b.Zip requires the extension to match regardless of case.
  for (const Case& c : {Case{"short path", "a", false, false, false, false, false},
                        Case{"linked video", "b.mp3", true, false, false, false, false},
                        Case{"booked video", "b.mp3", false, true, false, false, false},
                        Case{"karaoke zip", "b.Zip", false, false, false, false, false},
                        Case{"exclusive output", "b.mp3", false, false, true, false, false},
                        Case{"multitrack", "b.mp3", false, false, false, true, false},
                        Case{"crossfade", "b.mp3", false, false, false, false, true}}) {
    loads.log.calls.clear();
    // All five conditions are written in each row, which also undoes the one the previous row had
    // set.
    AudioState().LinkedVideo = c.linkedVideo;
    AudioState().BookedLinkedVideo = c.bookedVideo;
    Settings().Wasapi = c.wasapi;
    AudioState().MultitrackLoaded = c.multitrack;
    Ui().CrossfadeRunning = c.crossfade;
    PreloadBookedAudioSong(c.path);
    EXPECT_TRUE(loads.log.calls.empty()) << c.what;
    EXPECT_FALSE(AudioState().Preloaded) << c.what;
    EXPECT_FALSE(AudioState().PreloadPending) << c.what;
  }
}

}  // namespace
}  // namespace tb::testing
