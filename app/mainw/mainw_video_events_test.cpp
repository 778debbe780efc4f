// The video components' events on the main window and the developer's run through the
// web-video list.
#include <gtest/gtest.h>

#include <QTest>

#include "app/mainw/song_road_test_support.h"
#include "karaoke/video_control.h"
#include "controls/kaw_button.h"
#include "settings/program_settings.h"
#include "testing/timers_due.h"
#include "video/web_video.h"

namespace tb::testing {
namespace {

// The video engine's component as the window sees it.
class RecordedVideo : public VideoControl {
 public:
  void SetAudioVolume(int volume) override { volumes.push_back(volume); }
  void StopVlc() override { ++stops; }
  void HidePicture() override { ++hides; }
  int PlayState() override { return 0; }
  QImage CurrentFrame() override { return {}; }
  std::vector<int> volumes;
  int stops = 0, hides = 0;
};

class VideoEvents : public SongRoadTest {
 protected:
  void SetUp() override {
    SongRoadTest::SetUp();
    w->Video.m_VLCPlayer = &main;
    w->Video.k_VLCPlayer = &monitor;
  }
  void TearDown() override {
    w->Video.m_VLCPlayer = w->Video.k_VLCPlayer = nullptr;
    SongRoadTest::TearDown();
  }
  RecordedVideo main, monitor;
};

TEST_F(VideoEvents, ANewVideoStartsWithoutItsOwnSound) {
  w->Video.m_VLCPlayer_MediaStarted();
  EXPECT_EQ(main.volumes, std::vector<int>{0});
  EXPECT_TRUE(monitor.volumes.empty());
  w->Video.k_VLCPlayer_MediaStarted();
  EXPECT_EQ(monitor.volumes, std::vector<int>{0});
}

// A background video of a song, or a looping one, keeps its picture at its end; a plain video
// song's picture goes, on its own window only.
TEST_F(VideoEvents, AVideoAtItsEndStopsUnlessTheSongOrTheLoopKeepsIt) {
  struct Case {
    bool linked, loop, stopped;
  };
  for (Case c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    songFacts.linkedVideo = c.linked;
    Settings().AssLoopVid = c.loop;
    main = {};
    monitor = {};
    w->Video.m_VLCPlayer_MediaEnded();
    EXPECT_EQ(main.stops, c.stopped ? 1 : 0) << c.linked << c.loop;
    EXPECT_EQ(main.hides, c.stopped ? 1 : 0) << c.linked << c.loop;
    EXPECT_EQ(monitor.stops, 0);
    w->Video.k_VLCPlayer_MediaEnded();
    EXPECT_EQ(monitor.stops, c.stopped ? 1 : 0) << c.linked << c.loop;
    EXPECT_EQ(monitor.hides, c.stopped ? 1 : 0) << c.linked << c.loop;
  }
  // Without a component nothing is asked of anyone.
  w->Video.m_VLCPlayer = nullptr;
  songFacts.linkedVideo = false;
  Settings().AssLoopVid = false;
  w->Video.m_VLCPlayer_MediaEnded();
}

// The test timer runs from the load; only in the developer's list mode does its tick stop it
// and load the next song half a second later.
TEST_F(VideoEvents, TheListModeTimerLoadsTheNextSong) {
  EXPECT_TRUE(w->Video.TimerYtbTest.isActive());
  EXPECT_EQ(w->Video.TimerYtbTest.interval(), 3500);
  OpenSongFolder();
  LoadRow(0);
  Book(2);
  ASSERT_EQ(NextTitle(), "C Tone");
  w->Video.TimerYtbTest_Timer();
  // The list mode's load comes half a second after the tick: one outside it would have come.
  ASSERT_TRUE(TimersDueWithinFired(2 * 500));
  EXPECT_TRUE(w->Video.TimerYtbTest.isActive());
  EXPECT_EQ(Title(), "A Night");

  Ui().YoutubeTestMode = true;
  w->Video.TimerYtbTest_Timer();
  EXPECT_FALSE(w->Video.TimerYtbTest.isActive());
  EXPECT_EQ(Title(), "A Night") << "the load waits its half second";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Title() == "C Tone"; }, 10000));
}

// The web-video mode on the window, and the transport buttons driving the player page.
TEST_F(VideoEvents, TheWebVideoModeAndItsTransport) {
  // The window's own browser is the registered host; the page's scripts are recorded here.
  class Page : public video::WebVideoHost {
   public:
    void Navigate(const std::string& url) override { pages.push_back(url); }
    void ExecScript(const std::string& code) override { scripts.push_back(code); }
    bool AcceptTerms(const std::string&) override { return true; }
    void CheckForNewVersion() override {}
    std::vector<std::string> pages, scripts;
  } page;
  EXPECT_TRUE(video::WebVideoHostSlot.Registered());
  auto slot = video::WebVideoHostSlot.Register(&page);
  Settings().OnlineAddresses.WebVideoSite.clear();  // no system browser in a test
  Settings().TabletPosMode = 0;
  video::PlayYoutubeSong("dQw4w9WgXcQ", "Never", "", false, true);
  EXPECT_TRUE(w->WebVideo.FrameYoutube->isVisible());
  EXPECT_FALSE(w->Transport.vbkMix->isEnabled());
  EXPECT_FALSE(w->Transport.vbkFade->isEnabled());
  EXPECT_FALSE(w->TabletButton.CommandTablet->isHidden());
  EXPECT_TRUE(w->WebVideo.CmdImport->isVisible()) << "a web video not in the database can be imported";
  EXPECT_EQ(Title(), "Never");
  ASSERT_FALSE(page.pages.empty());
  EXPECT_TRUE(page.pages.back().ends_with("/res/youtubesongs.html")) << page.pages.back();

  video::HandleYoutubeCallback("ytb_redy|200");
  Settings().FFAudioMs = 3000;
  w->LyricArea.ImageLogo->hide();
  w->Transport.vbkFF_Click();
  w->Transport.vbkPause_Click();
  w->Transport.vbkPLAY_Click();  // paused: resumes, nothing reloads
  EXPECT_EQ(page.scripts, (std::vector<std::string>{"seekVideo(3)", "pauseresumeVideo()", "playVideo()"}));

  video::CloseYoutubePlayer();
  EXPECT_FALSE(w->WebVideo.FrameYoutube->isVisible());
  EXPECT_TRUE(w->TabletButton.CommandTablet->isHidden());
  EXPECT_TRUE(w->WebVideo.CmdImport->isHidden());
  EXPECT_TRUE(w->Transport.vbkMix->isEnabled());
}

}  // namespace
}  // namespace tb::testing
