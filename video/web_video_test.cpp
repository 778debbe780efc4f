/*
 * Tests the web-video module with its surroundings replaced: FakeHost stands for the embedded
 * browser, PlayerFakes for the player's side, and page messages are handed straight to
 * HandleYoutubeCallback. WebVideoTest covers messages, transport, list test and link files;
 * WebVideoPlayTest adds a fake browser program and recorded dialogs to run PlayYoutubeSong from
 * end to end. The checks read the host's call log, in which a script command appears as
 * "Exec(...)", and also WebVideo(), the current song and the emitted signals.
 */
#include "video/web_video.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "core/md5_digest.h"
#include "core/program_reset.h"
#include "core/numbered_kinds.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "midi/output_router.h"
#include "midi/player_test_fakes.h"
#include "midi/song_model.h"
#include "platform/net/local_test_server.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "testing/call_log.h"
#include "testing/env_var.h"
#include "testing/file_bytes.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "midi/midi_test_fakes.h"

namespace tb::video {
namespace {

int Kind() {
  std::lock_guard lock(EngineMutex());
  return Song().SongKind;
}

// The main window's side as the module sees it: the browser's calls and the terms answer.
class FakeHost : public WebVideoHost {
 public:
  void Navigate(const std::string& url) override { log.Add("Navigate", url); }
  void ExecScript(const std::string& code) override { log.Add("Exec", code); }
  bool AcceptTerms(const std::string& address) override {
    log.Add("Terms", address);
    return accept;
  }
  void CheckForNewVersion() override { log.Add("Update"); }
  testing::CallLog log;
  bool accept = true;
};

class WebVideoTest : public ::testing::Test {
 protected:
  void SetUp() override { fakes.Register(); }
  std::vector<std::string> Scripts() const { return host.log.WithPrefix("Exec("); }

  FakeHost host;
  // Declared after host and so destroyed before it: the slot lets go of the fake while it still
  // exists.
  InterfaceSlot<WebVideoHost>::Scoped hostSlot = WebVideoHostSlot.Register(&host);
  testing::PlayerFakes fakes;
};

TEST_F(WebVideoTest, PageMessagesSetTheStateAndCommandsWaitForTheReadyPage) {
  std::vector<std::string> times;
  // WebEvents() outlives the test, while the lambda refers to local variables. The connection ends
  // with context, so no later signal reaches them.
  QObject context;
  QObject::connect(&WebEvents(), &WebVideoEvents::TotalTimeShown, &context, [&](const std::string& t) { times.push_back(t); });
  PlayYoutubeVideo();
  SeekYoutube(5);
  EXPECT_TRUE(Scripts().empty()) << "nothing is sent before the page is ready";
  // The first eight characters are a known kind, but "3" follows instead of the bar, so the
  // message is dropped.
  HandleYoutubeCallback("ytb_redy3|1");  // a longer kind than the page's
  EXPECT_FALSE(WebVideo().pageReady);

  OnWebTitle("");
  EXPECT_FALSE(WebVideo().pageReady);
  OnWebTitle("ytb_redy|200");  // the page's title, as the browser hands it on
  EXPECT_TRUE(WebVideo().pageReady);
  EXPECT_TRUE(WebVideo().paused);
  EXPECT_EQ(WebVideo().duration, 200);
  EXPECT_EQ(times.size(), 1u);
  HandleYoutubeCallback("ytb_ctme|12.9");
  EXPECT_EQ(WebVideo().position, 12);
  HandleYoutubeCallback("ytb_ctme");  // no value field
  HandleYoutubeCallback("ytb_ctme|x");
  EXPECT_EQ(WebVideo().position, 12);
  HandleYoutubeCallback("ytb_stat|1");
  EXPECT_FALSE(WebVideo().paused);
  // 3 has no case of its own and leaves paused as state 1 set it.
  HandleYoutubeCallback("ytb_stat|3");
  EXPECT_FALSE(WebVideo().paused);
  HandleYoutubeCallback("ytb_stat|2");
  EXPECT_TRUE(WebVideo().paused);
  HandleYoutubeCallback("some page title");

  SeekYoutube(5);
  PauseResumeYoutube();
  PlayYoutubeVideo();
  RequestYoutubeDuration();
  // Four commands, not six: the two sent before the page was ready were dropped, not kept for
  // later.
  EXPECT_EQ(Scripts(), (std::vector<std::string>{"Exec(seekVideo(5))", "Exec(pauseresumeVideo())", "Exec(playVideo())",
                                                 "Exec(getDuration())"}));

  HandleYoutubeCallback("ytb_errr");
  EXPECT_FALSE(WebVideo().pageReady);
  SeekYoutube(9);
  EXPECT_EQ(Scripts().size(), 4u);
}

TEST_F(WebVideoTest, TheEndOfTheVideoEndsTheSongUnlessACrossfadeRuns) {
  HandleYoutubeCallback("ytb_redy|100");
  Ui().CrossfadeRunning = true;
  HandleYoutubeCallback("ytb_stat|0");
  EXPECT_FALSE(Song().SongEndFlag);
  EXPECT_TRUE(WebVideo().paused);
  Ui().CrossfadeRunning = false;
  HandleYoutubeCallback("ytb_stat|0");
  EXPECT_TRUE(Song().SongEndFlag);
  EXPECT_FALSE(WebVideo().paused);
  Song().SongEndFlag = false;
}

TEST_F(WebVideoTest, APositionReportWithoutDurationAsksForIt) {
  // A ready page with duration 0 still counts as not knowing its duration.
  HandleYoutubeCallback("ytb_redy|0");
  HandleYoutubeCallback("ytb_ctme|3");
  EXPECT_EQ(Scripts(), std::vector<std::string>{"Exec(getDuration())"});
  HandleYoutubeCallback("ytb_cdur|90");
  HandleYoutubeCallback("ytb_ctme|4");
  EXPECT_EQ(Scripts().size(), 1u);
}

TEST_F(WebVideoTest, RewindAndForwardStayWithinTheVideo) {
  // 3000 ms are a step of 3 seconds: 1 - 3 is raised to 0, and 98 + 3 = 101 is lowered to the
  // duration of 100.
  Settings().FFAudioMs = 3000;
  HandleYoutubeCallback("ytb_redy|100");
  HandleYoutubeCallback("ytb_ctme|1");
  RewindYoutube();
  EXPECT_EQ(WebVideo().position, 0);
  HandleYoutubeCallback("ytb_ctme|98");
  ForwardYoutube();
  EXPECT_EQ(WebVideo().position, 100);
  EXPECT_EQ(Scripts(), (std::vector<std::string>{"Exec(seekVideo(0))", "Exec(seekVideo(100))"}));
  HandleYoutubeCallback("ytb_errr");
  ForwardYoutube();  // dropped, but the position still moves
  EXPECT_EQ(WebVideo().position, 100);
  EXPECT_EQ(Scripts().size(), 2u);
}

TEST_F(WebVideoTest, TheTestModeLogsAStalledVideoAndSkipsAPlayingOne) {
  testing::TempFolder dir;
  // The result file goes to os::ProgramDataFolder(), which follows the program folder set here;
  // the test reads it back from dir.
  os::SetProgramFolder(dir.path());
  Ui().YoutubeTestMode = true;
  int next = 0;
  QObject context;
  QObject::connect(&WebEvents(), &WebVideoEvents::NextInListRequested, &context, [&] { ++next; });
  CurrentSongSlot().File = "stalled_id";
  CurrentSongSlot().Title = "Stalled";
  // Sets idleReports to 0, so the five reports that follow count to 5 and log nothing; the sixth
  // makes 6 and logs.
  HandleYoutubeCallback("ytb_cdur|60");
  for (int i = 0; i < 5; ++i) HandleYoutubeCallback("ytb_ctme|0");
  EXPECT_EQ(WebVideo().testLog, "");
  HandleYoutubeCallback("ytb_ctme|0");
  // The next-song signal comes after the 500 ms step wait, so the test waits for the condition
  // instead of checking at once.
  ASSERT_TRUE(QTest::qWaitFor([&] { return next == 1; }, 10000));
  const std::string log = dir.Read("YTB_RESULTS.txt");
  EXPECT_NE(log.find("\t - stalled_id\t\t\tStalled\r\n"), std::string::npos) << log;

  HandleYoutubeCallback("ytb_stat|1");
  HandleYoutubeCallback("ytb_ctme|2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return next == 2; }, 10000));
  EXPECT_EQ(dir.Read("YTB_RESULTS.txt"), log) << "a playing video is not logged";
  os::SetProgramFolder("");
}

// Link files as another program writes them: python3, CR LF lines, the link scrambled.
TEST_F(WebVideoTest, LinkFilesGiveTheirLinkAndTheSongTexts) {
  testing::TempFolder dir;
  // The same function serves to scramble the link: the test relies on a second pass giving the
  // plain text back.
  const std::string scrambled = UnscrambleText("dqw4w9wgxcq");
  // The files are written in binary with CR LF between their lines and at the end; flat.ytb alone
  // has an empty end and so no CR LF at all, which makes its link empty.
  const std::string script =
      "import sys\n"
      "d = sys.argv[1]\n"
      "def w(n, lines, end=b'\\r\\n'):\n"
      "    open(d + '/' + n, 'wb').write(b'\\r\\n'.join(l.encode() for l in lines) + end)\n"
      "w('three.ytb', ['" + scrambled + "', 'Title', 'Singer'])\n"
      "w('four.ytb', ['" + scrambled + "', 'Title', 'Singer', 'Writer'])\n"
      "w('six.ytb', ['" + scrambled + "', 'Title', 'Singer', 'Writer', 'Am', 'more'])\n"
      "w('two.ytb', ['" + scrambled + "', 'Title'])\n"
      "w('flat.ytb', ['" + scrambled + "'], b'')\n";
  dir.Write("make.py", script);
  ASSERT_EQ(std::system(("python3 " + dir.Path("make.py") + " " + dir.path()).c_str()), 0);

  struct Case {
    const char* file;
    std::string link, title, interpreter, author, key;
  };
  for (const Case& c : {Case{"three.ytb", "dqw4w9wgxcq", "Title", "Singer", "-", "-"},
                        Case{"four.ytb", "dqw4w9wgxcq", "Title", "Singer", "Writer", "-"},
                        Case{"six.ytb", "dqw4w9wgxcq", "Title", "Singer", "Writer", "Am"},
                        Case{"two.ytb", "dqw4w9wgxcq", "-", "-", "-", "-"},
                        Case{"flat.ytb", "", "-", "-", "-", "-"}}) {
    SongSettings& s = CurrentSongSettings();
    // The dash marks a text as untouched, so a case expecting "-" proves that nothing was written
    // there. two.ytb does hold a title, but with fewer than three lines not even that is taken.
    s.Title = s.Interpreter = s.Author = s.KeyText = "-";
    EXPECT_EQ(YoutubeLinkOfFile(dir.Path(c.file)), c.link) << c.file;
    ReadYoutubeSongInfo(dir.Path(c.file), 0);
    EXPECT_EQ(s.Title + "|" + s.Interpreter + "|" + s.Author + "|" + s.KeyText,
              c.title + "|" + c.interpreter + "|" + c.author + "|" + c.key)
        << c.file;
  }
  // Parts count from 0: part 5 is the sixth and last line, part 6 is past the end and gives an
  // empty text.
  EXPECT_EQ(ReadYoutubeSongInfo(dir.Path("six.ytb"), 5), "more");
  EXPECT_EQ(ReadYoutubeSongInfo(dir.Path("six.ytb"), 6), "");
}

TEST(WebVideoLinks, OnlyTheSiteCharactersPass) {
  EXPECT_EQ(CheckedVideoLink("dQw4w9WgXcQ"), "dQw4w9WgXcQ");
  EXPECT_EQ(CheckedVideoLink("a-b_c?t=30&list=x.y"), "a-b_c?t=30&list=x.y");
  // These cover an empty identifier, characters outside the set, and a dot before the "?", which
  // is allowed only after it.
  for (const char* bad : {"", "?t=3", "a b", "a'", "a);alert(1", "../x", "a\"", "a?t=<b>", "a?x=1 2"})
    EXPECT_FALSE(CheckedVideoLink(bad)) << bad;
  EXPECT_FALSE(CheckedVideoLink(std::string(65, 'a')));
}

// The whole road of a play: the version gate, the terms, the watch page in the system browser.
class WebVideoPlayTest : public WebVideoTest {
 protected:
  // Puts a script named xdg-open into a temporary folder; it appends its first argument as one
  // line to a log. The opened address can then be read from that file and no real browser starts.
  void SetUp() override {
    WebVideoTest::SetUp();
    Settings().OnlineAddresses.WebVideoSite = "https://video.example";
    const std::string program = bin.Write("xdg-open", "#!/bin/sh\necho \"$1\" >> '" + bin.Path("log") + "'\n");
    ::chmod(program.c_str(), 0700);
  }
  std::string BrowserLog() const { return testing::ReadBytes(bin.Path("log")); }
  // The browser program runs apart from the test, so its lines are waited for; one newline stands
  // for one opened page.
  bool WaitForBrowser(size_t lines) const {
    return QTest::qWaitFor([&] {
      const std::string log = BrowserLog();
      return size_t(std::count(log.begin(), log.end(), '\n')) >= lines;
    }, 10000);
  }
  // Declared before path, which takes its value from it. PATH is given this folder alone, so the
  // fake xdg-open is the one found.
  testing::TempFolder bin;
  testing::EnvVar path{"PATH", bin.path().c_str()};
  testing::RecordingDialogBox dialogs;
};

TEST_F(WebVideoPlayTest, TermsAreAskedUntilAcceptedAndTheWatchPageOpens) {
  host.accept = false;
  PlayYoutubeSong("dQw4w9WgXcQ", "Never", "", false, true);
  EXPECT_EQ(host.log.Count("Terms(https://video.example/static?template=terms)"), 1);
  EXPECT_EQ(Kind(), kWebVideoSong);
  EXPECT_EQ(host.log.CountPrefix("Navigate(file://"), 1) << "the idle page shows";

  bool entered = false;
  QObject context;
  QObject::connect(&WebEvents(), &WebVideoEvents::WebVideoModeEntered, &context, [&](bool) { entered = true; });
  EXPECT_FALSE(entered);
  // The refusal was not remembered, so this second play asks again; from then on the answer is
  // kept.
  host.accept = true;
  PlayYoutubeSong("dQw4w9WgXcQ?t=30", "Never", "", false, true);
  EXPECT_EQ(host.log.CountPrefix("Terms("), 2);
  EXPECT_TRUE(entered);
  ASSERT_TRUE(WaitForBrowser(1));
  EXPECT_EQ(BrowserLog(), "https://video.example/watch?v=dQw4w9WgXcQ?t=30\n");
  PlayYoutubeSong("other_id", "Other", "", false, true);
  EXPECT_EQ(host.log.CountPrefix("Terms("), 2) << "accepted once, never asked again";
  ASSERT_TRUE(WaitForBrowser(2));
  EXPECT_EQ(CurrentSongSlot().Title, "Other");

  // The quote fails the character check; "ab" passes it but is shorter than three characters. Both
  // return before the title is set.
  PlayYoutubeSong("x'onerror", "Bad", "", false, true);
  PlayYoutubeSong("ab", "Short", "", false, true);
  EXPECT_EQ(CurrentSongSlot().Title, "Other") << "a link outside the site's characters loads nothing";
}

// A web video stops the drum companion that runs and clears the open monitor's pictures.
TEST_F(WebVideoPlayTest, ThePlayStopsTheDrummerAndClearsTheMonitor) {
  for (const bool on : {false, true}) {
    // New in each round, so the connections of the round before are gone and do not touch counters
    // that no longer exist.
    QObject receiver;
    int drummerStops = 0, monitorClears = 0;
    QObject::connect(&midi::Events(), &midi::MidiEvents::StyleSyncStopRequested, &receiver, [&] { ++drummerStops; });
    QObject::connect(&WebEvents(), &WebVideoEvents::MonitorPicturesHideRequested, &receiver, [&] { ++monitorClears; });
    testing::FakeStyleBarLines style;
    style.running = on;
    InterfaceSlot<StyleBarLines>::Scoped styleSlot{StyleBarLinesSlot, &style};
    Ui().KarMonitorOpen = on;
    PlayYoutubeSong("dQw4w9WgXcQ", "Never", "", false, true);
    EXPECT_EQ(drummerStops, on ? 1 : 0) << on;
    EXPECT_EQ(monitorClears, on ? 1 : 0) << on;
  }
}

TEST_F(WebVideoPlayTest, ThePlayButtonResumesAPausedVideo) {
  PlayYoutubeSong("dQw4w9WgXcQ", "Never", "", false, true);
  // Ready leaves the video paused, which is what the play button needs to resume; the state 1
  // further down clears it, so the same call then loads the song anew.
  HandleYoutubeCallback("ytb_redy|100");
  const size_t navigations = host.log.CountPrefix("Navigate(");
  PlayYoutubeSong("dQw4w9WgXcQ", "Never", "", true, true);
  EXPECT_EQ(Scripts(), std::vector<std::string>{"Exec(playVideo())"});
  EXPECT_EQ(size_t(host.log.CountPrefix("Navigate(")), navigations) << "nothing reloads";
  HandleYoutubeCallback("ytb_stat|1");
  PlayYoutubeSong("dQw4w9WgXcQ", "Never", "", true, true);
  EXPECT_GT(size_t(host.log.CountPrefix("Navigate(")), navigations) << "a playing video reloads";
}

TEST_F(WebVideoPlayTest, AMidiRecordingKeepsTheSong) {
  std::vector<std::string> notices;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::NotificationShown, &context, [&](const std::string& t) { notices.push_back(t); });
  RunFlags().MidiRecordingOn = true;
  CurrentSongSlot().File = "/songs/a.mid";
  PlayYoutubeSong("dQw4w9WgXcQ", "Never", "", false, true);
  // Lowered right after the call, since RunFlags() is shared and the flag turns plays away.
  RunFlags().MidiRecordingOn = false;
  EXPECT_EQ(notices, std::vector<std::string>{"MIDI IS IN RECORDING. Exit record to play youtube files"});
  EXPECT_EQ(CurrentSongSlot().File, "/songs/a.mid");
}

TEST_F(WebVideoPlayTest, TheServiceVersionGate) {
  struct Case {
    const char* page;  // nullptr: no server answers
    bool plays;
  };
  // The version is cut from index 16: 16014 is above the program's 16013 and blocks the play,
  // 16013 itself passes, and a server that does not answer passes too.
  for (const Case& c : {Case{"0123456789abcdef16014xx", false}, Case{"0123456789abcdef16013xx", true},
                        Case{nullptr, true}}) {
    // Puts serviceChecked back to false; after a passed check the gate would otherwise not be
    // asked in the next round.
    ResetProgramState();
    Settings().OnlineAddresses.WebVideoSite = "https://video.example";
    net::testing::LocalTestServer server;
    if (c.page) server.server.Get("/tbversfr_new.php", [&](const httplib::Request&, httplib::Response& r) { r.set_content(c.page, "text/plain"); });
    server.Start();
    Settings().OnlineAddresses.VendorServer =
        c.page ? server.Url("/") : "http://127.0.0.1:" + std::to_string(net::testing::ClosedPort()) + "/";
    dialogs.calls.clear();
    host.log.calls.clear();
    PlayYoutubeSong("dQw4w9WgXcQ", "Never", "", false, true);
    EXPECT_EQ(host.log.Has("Update()"), !c.plays) << (c.page ? c.page : "no server");
    EXPECT_EQ(dialogs.calls.size(), c.plays ? 0u : 1u);
    if (!c.plays) {
      EXPECT_EQ(dialogs.calls[0].text, "To use the YouTube service you need to update the software");
    }
    EXPECT_EQ(WebVideo().serviceChecked, c.plays);
    EXPECT_EQ(Kind() == kWebVideoSong, c.plays);
  }
}

}  // namespace
}  // namespace tb::video
