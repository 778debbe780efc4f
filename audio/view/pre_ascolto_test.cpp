/*
 * Drives the pre-listen panel against a fake audio control that logs each command as text, such as
 * "Seek(2,1234)", where 2 is the cue player. A test sets the status, length and position the fake
 * reports, calls the panel's methods, and checks the log, the labels and the shared cue point. The
 * fake has no playback of its own: Play or Pause doesn't change its status, so a test must set
 * each state by hand.
 */
#include "audio/view/pre_ascolto.h"

#include <gtest/gtest.h>

#include <QTest>

#include "audio/audio_panel_values.h"
#include "audio/audio_song_state.h"
#include "audio/audio_test_fakes.h"
#include "cmake/reference_image.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"
#include "settings/test_defaults.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

// The cue player as the panel drives it.
class CueControl : public testing::RecordingControl {
 public:
  int32_t Load(int16_t p, const std::string& path) override {
    log.Add("Load", p, path);
    return loadResult;
  }
  int32_t LoadRouted(int16_t p, const std::string& path, int32_t fast) override {
    log.Add("LoadRouted", p, path, fast);
    return loadResult;
  }
  void Seek(int16_t p, int32_t ms) override { log.Add("Seek", p, ms); }
  void Play(int16_t p) override { log.Add("Play", p); }
  void Pause(int16_t p) override { log.Add("Pause", p); }
  void Stop(int16_t p) override { log.Add("Stop", p); }
  void ClosePlayer(int16_t p) override { log.Add("ClosePlayer", p); }
  void Rewind(int16_t p) override { log.Add("Rewind", p); }
  void FastForward(int16_t p) override { log.Add("FastForward", p); }
  void SetGain(int16_t p, float g, int32_t z) override { log.Add("SetGain", p, g, z); }
  // The queries leave no trace in the log, so a comparison with the whole log lists commands only.
  int32_t Status(int16_t) override { return status; }
  int32_t Length(int16_t) override { return length; }
  int32_t Position(int16_t) override { return position; }
  int32_t PositionPercent(int16_t) override { return percent; }
  std::string PositionText(int16_t, int32_t, int32_t) override { return "00:12"; }
  // Starts as a stopped player with a song of one minute; a loadResult other than 0 makes both
  // loaders fail.
  int32_t loadResult = 0, status = 3, length = 60000, position = 0, percent = 0;
};

// Counts the focus requests, so a test can tell that one was made exactly once.
class FocusHost : public PreListenHost {
 public:
  void FocusMainWindow() override { ++main; }
  void FocusDisplayPicture() override { ++display; }
  int main = 0, display = 0;
};

class PreAscoltoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseDefaultSettings();
    // Without this flag showEvent and hideEvent return early and the panel would do nothing on
    // showing or hiding.
    Ui().MainWindowLoaded = true;
    NextSongSlot().File = "/songs/next.mp3";
    NextSongSlot().Type = "mp3";
    SetViz3od(&ctl_);
    host_.resize(600, 200);
    host_.show();
    // The host must really be visible, as a child shown inside a hidden parent gets no showEvent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host_));
  }
  void TearDown() override {
    // The control is a fixture member, so the global pointer is cleared before it dies.
    SetViz3od(nullptr);
  }
  CueControl ctl_;
  FocusHost focus_;
  QWidget host_;
};

TEST_F(PreAscoltoTest, ShowingKeepsTheCuePointAndHidingClosesThePlayer) {
  AudioPanels().CuePoint = 4000;
  // Lives on the stack although it has a parent: it is destroyed before host_ and takes itself off
  // the parent's child list, so it is not deleted twice.
  PreAscolto panel(&host_, focus_);
  panel.show();
  EXPECT_TRUE(AudioPanels().PreListenActive);
  EXPECT_EQ(panel.labelPos->text(), "NO CUE");
  EXPECT_EQ(AudioPanels().CuePoint, 4000);
  EXPECT_EQ(NextSongSlot().Type, "MP3") << "the type is kept in capitals";
  EXPECT_TRUE(panel.TimerNotify->isActive());
  std::string why;
  EXPECT_TRUE(testing::MatchesReference(panel.grab().toImage(), "audio/view/testdata/pre_ascolto_shown.png", &why)) << why;
  // Hiding delivers hideEvent synchronously, so its effects can be checked right away.
  panel.FINISHED();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(AudioPanels().PreListenActive);
  EXPECT_EQ(AudioPanels().CuePoint, 4000);
  EXPECT_TRUE(ctl_.log.Has("ClosePlayer(2)"));
  EXPECT_FALSE(panel.TimerNotify->isActive());
  EXPECT_EQ(focus_.display, 1);
}

TEST_F(PreAscoltoTest, PlayStartsAtTheCuePoint) {
  PreAscolto panel(&host_, focus_);
  panel.PLAY();
  // Compares the whole log, which pins the order load, seek, play and shows that the default
  // routing uses the plain Load.
  EXPECT_EQ(ctl_.log.calls, (std::vector<std::string>{"Load(2,/songs/next.mp3)", "Seek(2,0)", "Play(2)"}));
  ctl_.log.calls.clear();
  Settings().Rout[2] = 1;  // a mono routing of the second output
  AudioPanels().CuePoint = 1234;
  panel.Assign();
  EXPECT_EQ(ctl_.log.calls,
            (std::vector<std::string>{"LoadRouted(2,/songs/next.mp3,1)", "Seek(2,1234)", "Play(2)", "Pause(2)"}));
  // A failed load shows in the label and must leave the cue point at 1234.
  ctl_.loadResult = 1;
  panel.PLAY();
  EXPECT_EQ(panel.labelTime->text(), "invalid file");
  EXPECT_EQ(AudioPanels().CuePoint, 1234);
}

TEST_F(PreAscoltoTest, OtherTypesAreDiscarded) {
  AudioPanels().CuePoint = 700;
  // Not one of the types the cue player takes, so showing goes straight to Discard: the cue point
  // falls from 700 to 0 and nothing is loaded.
  NextSongSlot().Type = "MID";
  PreAscolto panel(&host_, focus_);
  panel.show();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(AudioPanels().PreListenActive);
  EXPECT_EQ(AudioPanels().CuePoint, 0);
  EXPECT_TRUE(ctl_.log.Has("Stop(2)"));
  EXPECT_FALSE(ctl_.log.Has("Load(2,/songs/next.mp3)"));
}

TEST_F(PreAscoltoTest, CuePointSteps) {
  PreAscolto panel(&host_, focus_);
  struct Case {
    bool forward;
    int32_t from, want;
  };
  // Each pair sits on one side of a limit: backwards the point must be above 50, forwards below
  // 60000 - 50 = 59950.
  for (const Case& c : {Case{false, 50, 50}, Case{false, 51, 1}, Case{false, 0, 0}, Case{true, 59950, 59950},
                        Case{true, 59949, 59999}}) {
    AudioPanels().CuePoint = c.from;
    c.forward ? panel.FW() : panel.REW();
    EXPECT_EQ(AudioPanels().CuePoint, c.want) << c.from;
  }
  // The last case left the point at 59999 ms, that is 59 seconds and 999 ms.
  EXPECT_EQ(panel.labelPos->text(), "0:59:999");
  ctl_.log.calls.clear();
  ctl_.status = 1;  // playing: playback jumps to the new point
  // 59999 - 50 = 59949, and the seek proves that PLAY ran again for the playing song.
  panel.REW();
  EXPECT_TRUE(ctl_.log.Has("Seek(2,59949)"));
}

TEST_F(PreAscoltoTest, TransportAndSliders) {
  PreAscolto panel(&host_, focus_);
  ctl_.status = 1;
  panel.PAUSEPLAY();
  ctl_.status = 2;
  panel.PAUSEPLAY();
  // Stopped: this third call must add nothing, so the log holds just the two earlier commands.
  ctl_.status = 3;
  panel.PAUSEPLAY();
  EXPECT_EQ(ctl_.log.calls, (std::vector<std::string>{"Pause(2)", "Play(2)"}));
  ctl_.position = 12000;
  panel.SETLOC();
  EXPECT_EQ(AudioPanels().CuePoint, 12000);
  EXPECT_EQ(panel.labelPos->text(), "00:12");
  ctl_.length = 3000;
  // Half of 3000 ms is 1500.
  panel.SliderAV_Scroll(50);
  EXPECT_TRUE(ctl_.log.Has("Seek(2,1500)"));
  panel.Gain_Scroll(150);
  panel.Gain_DblClick();
  EXPECT_TRUE(ctl_.log.Has("SetGain(2,150,0)"));
  EXPECT_TRUE(ctl_.log.Has("SetGain(2,100,0)"));
  EXPECT_EQ(panel.Gain->Pos(), 100);
  panel.Discard();
  EXPECT_EQ(AudioPanels().CuePoint, 0);
}

TEST_F(PreAscoltoTest, PositionDisplay) {
  PreAscolto panel(&host_, focus_);
  ctl_.status = 1;
  // 60000 + 1000 + 234 ms, shown as 1:01:234.
  ctl_.position = 61234;
  ctl_.percent = 42;
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.labelTime->text(), "1:01:234");
  EXPECT_EQ(panel.SliderAV->Pos(), 42);
  // The fake still reports 42 percent, so the 0 checked below comes from the panel's own branch
  // for a stopped player.
  ctl_.status = 3;
  panel.TimerNotify_Timer();
  EXPECT_EQ(panel.labelTime->text(), "-");
  EXPECT_EQ(panel.SliderAV->Pos(), 0);
}

}  // namespace
}  // namespace tb
