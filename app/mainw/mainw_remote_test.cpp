#include "app/mainw/mainw_remote.h"

#include <gtest/gtest.h>

#include <mutex>

#include "app/mainw/mainw_test_support.h"
#include "controls/kaw_button.h"
#include "core/remote_display_flags.h"
#include "midi/midi_events.h"
#include "platform/net/local_test_server.h"
#include "songdb/sync/sync_service.h"
#include "testing/recording_dialog_box.h"

namespace tb {
namespace {

class RemoteWindowHost : public testing::MainWindowTest {
 protected:
  void SetUp() override {
    service.server.Post("/wm101.php", [this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard lock(mutex);
      if (req.has_file("json")) posted.push_back(req.get_file_value("json").content);
    });
    service.server.Get("/wu001.php", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("2|0042", "text/plain");
    });
    service.Start();
    Settings().OnlineAddresses.VendorHost = service.Url("");
    Settings().RemoteControl.ListenAddress = "127.0.0.1";
    Settings().RemoteControl.Port = 0;
    Open(1024, 600);
  }
  size_t PostsWith(const std::string& part) {
    std::lock_guard lock(mutex);
    size_t n = 0;
    for (const auto& p : posted) n += p.find(part) != std::string::npos;
    return n;
  }

  tb::testing::RecordingDialogBox box;
  net::testing::LocalTestServer service;
  std::mutex mutex;
  std::vector<std::string> posted;
};

// The account code comes with the sync service's account replies, and the window's messages
// carry it from then on.
TEST_F(RemoteWindowHost, TheSyncServiceGivesTheAccountCode) {
  EXPECT_EQ(w->Remote->AccountCode, "");
  std::string code;
  EXPECT_EQ(GetOnlineSyncQuota(code), 2048);
  EXPECT_EQ(w->Remote->AccountCode, "0042");
}

// The status bar's button opens the window, and shows it again once it runs in the background;
// the players' announcements reach it, and an audio stop tells the phones and the page.
TEST_F(RemoteWindowHost, TheButtonOpensTheWindowThatHearsThePlayers) {
  w->ButtonWebMonitor->PerformClick();
  TcpW* window = w->Remote->Window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(Ui().WebMonitorOn);
  box.answer = 2;  // keep in background
  window->close();
  EXPECT_FALSE(window->isVisible());
  w->ButtonWebMonitor->PerformClick();
  EXPECT_EQ(w->Remote->Window(), window);
  EXPECT_TRUE(window->isVisible());

  emit midi::Events().CheckInitSongWebMonitorRequested(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PostsWith("\"action\":\"song\"") >= 1; }, 20000));
  RemoteDisplay().NewPicture("/tmp/x.jpg");
  emit midi::Events().StopAudioSongRequested();
  EXPECT_FALSE(RemoteDisplay().pictureNew);
  EXPECT_TRUE(RemoteDisplay().clearPicture && RemoteDisplay().clearStandText);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PostsWith("\"current\":\"stop\"") >= 1; }, 20000));
}

TEST_F(RemoteWindowHost, TheButtonBlinksBetweenTwoColours) {
  KawButton* b = w->ButtonWebMonitor;
  w->Remote->BlinkWebMonitorButton(false);
  const uint32_t first = b->FaceColor();
  w->Remote->BlinkWebMonitorButton(false);
  const uint32_t second = b->FaceColor();
  EXPECT_NE(first, second);
  EXPECT_EQ(b->BorderColor(), second);
  w->Remote->BlinkWebMonitorButton(false);
  EXPECT_EQ(b->FaceColor(), first);
  w->Remote->BlinkWebMonitorButton(false);
  ASSERT_EQ(b->FaceColor(), second);
  w->Remote->BlinkWebMonitorButton(true);  // the window goes: its first colour back
  EXPECT_EQ(b->FaceColor(), first);
}

}  // namespace
}  // namespace tb
