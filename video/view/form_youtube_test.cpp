/*
 * Drives the web video dialog and the player commands through their real widgets, with a local
 * HTTP server answering in place of the list, the search service, the statistics and the pictures.
 * The fixture sets up the routes; its tests then type, click and press keys, and compare the
 * result model, the recorded message boxes and the requests the server received. Search results,
 * the booked song and the settings live outside the dialog, so a test can change them or read them
 * after a window is gone. The last test uses no dialog: it sends player commands through a
 * registered host to a page in a browser view and reads the page's title messages.
 */
#include "video/view/form_youtube.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <filesystem>

#include "cmake/reference_image.h"
#include "core/named_paths.h"
#include "midi/midi_events.h"
#include "midi/player_test_fakes.h"
#include "platform/browser/web_view.h"
#include "platform/net/local_test_server.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songdb/song_state.h"
#include "songs/song_road.h"
#include "songs/web_video_list.h"
#include "songs/web_video_test_support.h"
#include "songs/web_video_search.h"
#include "testing/env_var.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "video/web_video.h"

namespace tb::video {
namespace {

using testing::Jpeg;

// The vendor's list, search and statistics and the site's pictures, all on 127.0.0.1.
class FormYoutubeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths().TempFolderPath = temp.path();
    std::filesystem::create_directories(temp.path());
    // Each line is an identifier, a comma and a title. "Volare" is in the titles of v1 and v3 but
    // not v2, so a list search for it gives two videos.
    server.server.Get("/lists/ytb_list777.txt", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("v1,Volare Modugno\r\nv2,Other song\r\nv3,Volare live\r\n", "text/plain");
    });
    server.server.Get("/svc/youtube_search", [this](const httplib::Request&, httplib::Response& r) {
      // The title carries an HTML entity and escaped quotes, so the test sees both layers of
      // decoding: it must arrive as a plain accented letter and plain quotes.
      r.set_content("{\"totalResults\": 1, \"items\": [{\"videoId\": \"web1\", \"title\": \"Caf&eacute; \\\"live\\\"\", "
                    "\"description\": \"From the web\", \"url\": \"" + server.Url("/vi/web1/default.jpg") + "\"}]}",
                    "application/json");
    });
    // The picture's colour depends on the identifier captured from the path: red for v1, blue for
    // the rest. Pictures swapped between rows would thus show in the reference image.
    server.server.Get(R"(/vi/(\w+)/default\.jpg)", [](const httplib::Request& q, httplib::Response& r) {
      r.set_content(Jpeg(q.matches[1] == "v1" ? QColor(200, 30, 30) : QColor(30, 30, 200)), "image/jpeg");
    });
    testing::PointWebVideoServicesAt(server);
  }
  std::vector<std::string> Received(std::string_view prefix) { return testing::Received(server, prefix); }
  void Expect(FormYoutube& w, const char* name) {
    std::string why;
    EXPECT_TRUE(testing::MatchesReference(w.grab().toImage(), std::string("video/view/testdata/") + name, &why)) << why;
  }

  testing::TempFolder temp;
  net::testing::LocalTestServer server;
  testing::RecordingDialogBox dialogs;
};

// Follows one search through both sources: first the list, then the service when the extra row is
// chosen, and last the statistics sent for each.
TEST_F(FormYoutubeTest, ListMatchesWithSearchMoreThenTheServiceAndTheStatistics) {
  FormYoutube w(nullptr, {});
  w.show();
  Expect(w, "form_youtube_empty.png");
  EXPECT_FALSE(w.CmdSearch->isEnabled());
  w.TextSong->setText("Volare");
  ASSERT_TRUE(w.CmdSearch->isEnabled());
  w.CmdSearch->click();
  // Two list matches, v1 and v3, plus the "Search more..." row make three.
  ASSERT_EQ(w.Results->rowCount(), 3);
  EXPECT_EQ(w.Results->Text(0, 1), "v1");
  EXPECT_EQ(w.Results->Text(1, 2), "Volare live");
  EXPECT_TRUE(w.Results->IsSearchMoreRow(2));
  // Nothing was clicked in the grid: the search itself makes the first row current and shows its
  // title.
  EXPECT_EQ(w.LabelCurrent->text(), QStringLiteral("Volare Modugno"));
  Expect(w, "form_youtube_results.png");

  // "Search more..." asks the service, with the karaoke filter.
  w.FlexYoutube->setCurrentIndex(w.Results->index(2, 2));
  QTest::keyClick(w.FlexYoutube, Qt::Key_Return);
  // The service's single answer replaces the list matches, and no "Search more..." row follows it.
  ASSERT_EQ(w.Results->rowCount(), 1);
  EXPECT_EQ(w.Results->Text(0, 2), "Caf\xC3\xA9 \"live\"");
  EXPECT_FALSE(WebVideoSearch().results[0].thumbnail.isNull());
  // Exactly one request: the list search before it must not have asked the service. Decoded, the
  // query reads "Volare++karaoke".
  EXPECT_EQ(Received("/svc/"), std::vector<std::string>{"/svc/youtube_search?q=Volare%2B%2Bkaraoke&m=15"});
  // The reports arrive in the background, hence the wait. The list search reports IE=INT and the
  // service search IE=EXT, in that order.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Received("/stats/").size() == 2; }, 20000));
  EXPECT_EQ(Received("/stats/"), (std::vector<std::string>{"/stats/ytbinfo.php?SN=&TY=RIC&TI=%2D&LK=%2D&SC=Volare&IE=INT",
                                                           "/stats/ytbinfo.php?SN=&TY=RIC&TI=%2D&LK=%2D&SC=Volare&IE=EXT"}));
}

TEST_F(FormYoutubeTest, NoResultsABadLinkAndAMissingSoundSettingsProgramAreTold) {
  // With no service address, a search that finds nothing in the list has nowhere else to get
  // results. None of the three list titles contains "of" or "xy".
  Settings().OnlineAddresses.WebVideoSearch.clear();
  FormYoutube w(nullptr, {});
  w.TextSong->setText("of");
  w.TextArtist->setText("xy");
  w.SearchYoutube(false);
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].text, "No results or saturated or no connection. Please try again later");
  EXPECT_EQ(w.Results->rowCount(), 0);

  // A link in the song field turns the buttons round: it can be played but not searched for. This
  // one ends before its identifier, so the button accepts it and only the click finds it
  // unplayable.
  w.TextSong->setText("https://www.youtube.com/watch?v=");
  EXPECT_TRUE(w.ButtonPlayLink->isEnabled());
  EXPECT_FALSE(w.CmdSearch->isEnabled());
  w.ButtonPlayLink->click();
  ASSERT_EQ(dialogs.calls.size(), 2u);
  EXPECT_EQ(dialogs.calls[1].text, "Link not valid or not playable!");
  EXPECT_EQ(dialogs.calls[1].title, "Warning!");

  // Without the sound settings program the device label says so and the window closes.
  std::vector<std::string> notices;
  // The connection ends with this object. It is declared after the vector it fills, so it is
  // destroyed first and the long-lived event source cannot call into a dead vector.
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::NotificationShown, &context,
                   [&](const std::string& t) { notices.push_back(t); });
  // The search path holds just the temporary folder, so the program is not found even on a machine
  // that has it.
  testing::EnvVar path("PATH", temp.path().c_str());
  // The window must be visible first, or the check that the click closed it would prove nothing.
  w.show();
  QTest::mouseClick(w.LabelAudio, Qt::LeftButton);
  EXPECT_EQ(notices, std::vector<std::string>{"The sound settings program (pavucontrol) is not installed."});
  EXPECT_FALSE(w.isVisible());
}

// The inner block destroys the first dialog, so what the second one shows can come only from state
// kept outside both.
TEST_F(FormYoutubeTest, SpaceBooksTheRowImportGivesItsLinkAndReopeningShowsTheRememberedRow) {
  std::vector<std::string> next;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::CaptionChanged, &context,
                   [&](midi::Caption c, const std::string& t) {
                     // The signal serves several captions; only the title of the next song counts
                     // here.
                     if (c == midi::Caption::TitleNext) next.push_back(t);
                   });
  std::vector<std::string> imported;
  {
    FormYoutube w(nullptr, [&](QWidget*, const std::string& link, const std::string& title, const std::string& artist) {
      imported = {link, title, artist};
    });
    w.show();
    w.TextSong->setText("Volare");
    w.CmdSearch->click();
    // The artist is typed after the search, so it does not narrow the results but still reaches
    // the import hook.
    w.TextArtist->setText("Domenico");
    w.FlexYoutube->setCurrentIndex(w.Results->index(1, 2));
    QTest::keyClick(w.FlexYoutube, Qt::Key_Space);
    EXPECT_EQ(NextSongSlot().File, "v3");
    EXPECT_EQ(NextSongSlot().Type, "YTB");
    EXPECT_EQ(SongRoad().BookedKind, kWebVideoSong);
    EXPECT_EQ(next, std::vector<std::string>{"Volare live"});
    w.CmdImport->click();
    EXPECT_EQ(imported, (std::vector<std::string>{"v3", "Volare live", "Domenico"}));
  }
  FormYoutube again(nullptr, {});
  again.show();
  // Two rows, not three: the kept videos come back without the "Search more..." row.
  ASSERT_EQ(again.Results->rowCount(), 2);
  EXPECT_EQ(again.FlexYoutube->currentIndex().row(), 1);
  EXPECT_EQ(again.LabelCurrent->text(), QStringLiteral("Volare live"));
}

// The module against a player page of ours on 127.0.0.1, in the embedded browser: each title
// message is handled once, and commands wait for the ready page and arrive as it records them.
constexpr const char* kPlayerPage = R"(<!DOCTYPE html><html><head><title>-</title></head><body><script>
var calls = [];
function report(text) { document.title = text; }
function seekVideo(n) { calls.push('seek ' + n); report('ytb_ctme|' + n); }
function pauseresumeVideo() { calls.push('pause'); report('ytb_stat|2'); }
function playVideo() { calls.push('play'); report('ytb_stat|1'); }
function getDuration() { calls.push('duration'); report('ytb_cdur|240'); }
function recorded() { report('calls:' + calls.join(',')); }
setTimeout(function () { report('ytb_redy|240'); }, 300);
</script></body></html>)";

// Passes the player's navigation and script calls straight to a browser view. Terms are accepted
// without a question and the version check does nothing, so neither can hold up the test.
class PageHost : public WebVideoHost {
 public:
  explicit PageHost(browser::WebView& view) : view_(view) {}
  void Navigate(const std::string& url) override { view_.Navigate(url); }
  void ExecScript(const std::string& code) override { view_.ExecScript(code); }
  bool AcceptTerms(const std::string&) override { return true; }
  void CheckForNewVersion() override {}

 private:
  // Not owned: the view must outlive this host.
  browser::WebView& view_;
};

TEST(WebVideoPlayerPage, MessagesAreHandledOnceAndCommandsWaitForTheReadyPage) {
  ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);  // Chromium refuses its sandbox as root
  net::testing::LocalTestServer server;
  server.server.Get("/player.html", [](const httplib::Request&, httplib::Response& r) { r.set_content(kPlayerPage, "text/html"); });
  server.Start();
  browser::WebView view(nullptr, {});
  PageHost host(view);
  // Declared after the host, so the registration is destroyed before the object it points to.
  auto slot = WebVideoHostSlot.Register(&host);
  std::vector<std::string> handled;
  // The page talks back by changing its title. Each title is recorded before it is handled, so the
  // waits below can look at the last one.
  view.onTitle = [&](const std::string& t) {
    handled.push_back(t);
    HandleYoutubeCallback(t);
  };
  view.show();
  view.Navigate(server.Url("/player.html"));
  // If this seek got through or were queued, "seek 7" would stand in the page's call list checked
  // at the end.
  SeekYoutube(7);  // before the ready message: withheld
  ASSERT_TRUE(QTest::qWaitFor([&] { return WebVideo().pageReady; }, 30000));
  EXPECT_EQ(WebVideo().duration, 240);
  SeekYoutube(30);
  ASSERT_TRUE(QTest::qWaitFor([&] { return WebVideo().position == 30; }, 30000));
  PauseResumeYoutube();
  // Each command waits for its own report before the next is sent, as a title holds one message at
  // a time. The ready message has already arrived, so the list is not empty here.
  ASSERT_TRUE(QTest::qWaitFor([&] { return handled.back() == "ytb_stat|2"; }, 30000));
  PlayYoutubeVideo();
  ASSERT_TRUE(QTest::qWaitFor([&] { return handled.back() == "ytb_stat|1"; }, 30000));
  view.ExecScript("recorded()");
  ASSERT_TRUE(QTest::qWaitFor([&] { return handled.back().starts_with("calls:"); }, 30000));
  EXPECT_EQ(handled.back(), "calls:seek 30,pause,play");
  std::vector<std::string> reports;
  // Other titles, such as the page's initial "-", may be recorded too and are left out. A message
  // delivered twice would appear twice in this list.
  for (const std::string& t : handled)
    if (t.starts_with("ytb_") || t.starts_with("calls:")) reports.push_back(t);
  EXPECT_EQ(reports, (std::vector<std::string>{"ytb_redy|240", "ytb_ctme|30", "ytb_stat|2", "ytb_stat|1",
                                               "calls:seek 30,pause,play"}));
  EXPECT_FALSE(WebVideo().paused);
}

}  // namespace
}  // namespace tb::video
