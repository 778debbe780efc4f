/*
 * Tests TcpW against a local HTTP server in the role of the web service, a phone client on the
 * loopback address and a FakeHost that records what the window asks of the main program. The
 * server stores the posts and answers polling requests with the text the test has set. Requests
 * run in the background, so a test triggers an action and then waits in QTest::qWaitFor until the
 * post or the row shows up. SetUp stops the tick timer, and tests that need a tick call
 * RSTimer1_Timer themselves.
 */
#include "remote/view/tcp_w.h"

#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTimer>

#include "cmake/reference_image.h"
#include "controls/kaw_button.h"
#include "controls/popup_menu.h"
#include "core/ui_state.h"
#include "platform/net/local_test_server.h"
#include "remote/remote_test_client.h"
#include "settings/program_settings.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

// Calls that matter to a test land in public vectors and counters; the others return fixed or
// empty values. The members title, songFile, databaseShown and announced steer the answers and can
// be changed between two calls.
class FakeHost : public TcpWHost {
 public:
  std::string title = "My Song";
  std::vector<std::string> booked;
  std::string songFile;
  void OpenSongList(int) override {}
  remote::RemoteSongList ShowSongList(int) override { return {}; }
  std::vector<std::string> SongListNames() override { return {}; }
  void SelectRemoteSong(long, int) override {}
  void PrepareRemoteValues(remote::RemoteValues& v) override {
    v.title = title;
    v.key = "Am";
  }
  QImage CdgPicture() override { return {}; }
  std::string DisplayPicturePath() override { return ""; }
  std::string MusicStandText() override { return ""; }
  remote::WebMonitorContext CurrentSong() override { return {}; }
  bool SyncPosition(int32_t& data, double& ratio, bool& playing) override {
    data = 1000;
    ratio = 1;
    playing = true;
    return true;
  }
  // 7 is the song ID that Messages puts into its records, so those requests resolve to songFile
  // and other IDs to no file.
  std::string SongFileById(long id) override { return id == 7 ? songFile : ""; }
  void BookRequestedSong(const std::string& file, const remote::WebMonitorMessage&) override {
    booked.push_back(file);
  }
  void AddRequestedSongToF10(const std::string& file, const remote::WebMonitorMessage& m) override {
    queued.push_back(file + " " + m.user);
  }
  void PlayRequestedSong(const std::string& file) override { played.push_back(file); }
  remote::SongAnnouncement AnnouncedSong(int) override { return announced; }
  void BlinkWebMonitorButton(bool restore) override { blinks.push_back(restore); }
  void FocusMainWindow() override {}
  bool MarkWebReport() override {
    ++reportMarks;
    return databaseShown;
  }
  int reportMarks = 0;
  bool databaseShown = true;

  std::vector<std::string> queued, played;
  std::vector<bool> blinks;
  remote::SongAnnouncement announced;
};

// The index i runs through the user, guid, message_id and minute of a record: record 1 is Bob's,
// with g1, m1 and 21:01:00. The tests that read a time ask for at most four records, so the minute
// keeps its two digits there.
std::string Messages(int n) {
  std::string json = R"({"messages":[)";
  const char* users[] = {"Ann", "Bob", "Cleo", "Dan", "Eve"};
  for (int i = 0; i < n; ++i) {
    json += (i ? "," : "") + std::string(R"({"timestamp":"2026-12-19 21:0)") + std::to_string(i) +
            R"(:00","guid":"g)" + std::to_string(i) + R"(","song":"7","filename":"","title":"Volare","artist":"Modugno","user":")" +
            users[i % 5] + R"(","message":"Please play it )" + std::to_string(i) + R"(","message_id":"m)" +
            std::to_string(i) + R"(","flag":""})";
  }
  return json + "]}";
}

class TcpWTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.server.Post("/wm101.php", [this](const httplib::Request& req, httplib::Response& res) {
      // The handler runs on a thread of the server, while the tests read posted and set reply on
      // their own, so both are accessed under the mutex.
      std::lock_guard lock(mutex);
      const std::string json = req.has_file("json") ? req.get_file_value("json").content : "";
      posted.push_back(json);
      if (json.find("\"polling\"") != std::string::npos) res.set_content(reply, "application/json");
    });
    service.Start();
    // BuildControls reads the settings, so they are in place before the window is made. Port 0
    // lets the system pick a free port, which the tests ask from Server().Port().
    Settings().OnlineAddresses.VendorHost = service.Url("");
    Settings().RemoteControl.ListenAddress = "127.0.0.1";
    Settings().RemoteControl.Port = 0;
    Settings().wmsgmode = 1;
    Settings().txtmotto = "Welcome to my karaoke webpage";
    window = std::make_unique<TcpW>(host, "17");
    // The unique_ptr owns the window; with the attribute on, closing it would lead to a second
    // deletion.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->RSTimer1.stop();  // the test ticks
  }
  void SetReply(const std::string& text) {
    std::lock_guard lock(mutex);
    reply = text;
  }
  size_t PostsWith(const std::string& part) {
    std::lock_guard lock(mutex);
    size_t n = 0;
    for (const auto& p : posted) n += p.find(part) != std::string::npos;
    return n;
  }
  // Taking the count first keeps an earlier poll from satisfying the wait. The second wait tells a
  // finished fill only when n differs from the rows already shown. A failed ASSERT leaves this
  // helper but not the calling test.
  void Poll(int n) {
    SetReply(Messages(n));
    const size_t before = PostsWith("\"polling\"");
    window->RefreshWebMonitorMessages();
    ASSERT_TRUE(QTest::qWaitFor([&] { return PostsWith("\"polling\"") > before; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->FlexWebUsers->rowCount() == n; }, 20000));
  }
  QString Time(int row) { return window->FlexWebUsers->item(row, 0)->text(); }

  tb::testing::RecordingDialogBox box;
  net::testing::LocalTestServer service;
  std::mutex mutex;
  std::vector<std::string> posted;
  std::string reply;
  FakeHost host;
  // Declared last and so destroyed first, while host and service still exist.
  std::unique_ptr<TcpW> window;
};

TEST_F(TcpWTest, WithAClientAndMessages) {
  EXPECT_TRUE(Ui().WebMonitorOn);
  EXPECT_EQ(window->LinkAddress().toStdString(), service.Url("") + "/webmonitor/" + remote::MakeWebCode("17"));
  window->ButtonEnableRemoteControl->PerformClick();
  ASSERT_TRUE(RemoteControlEnabled());
  remote::testing::RemoteTestClient phone;
  ASSERT_TRUE(phone.Connect(window->Server().Port()));
  // Waiting for this line first makes sure the tick below finds a connected phone.
  ASSERT_TRUE(phone.WaitFor("RSPN|1"));
  window->RSTimer1_Timer();
  ASSERT_TRUE(phone.WaitFor("2000|My Song"));
  EXPECT_TRUE(phone.Has("2400|Am"));
  phone.Send("700|Hello from the phone\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TextReceived->toPlainText().contains("Hello"); }, 20000));
  Poll(3);
  EXPECT_EQ(Time(0), "[N]21:00:00");
  // Addresses and the server's port differ between machines and runs, so fixed texts go in before
  // the picture is compared.
  window->LabelIpAddress->setText("192.168.1.20");
  window->LabelUserCode->setText("Web Code : 12362-AB");
  window->LabelLink->setText("https://vendor.example/webmonitor/12362-AB");
  window->TextReceived->setPlainText("127.0.0.1:Hello from the phone\n");
  window->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return PostsWith("\"action\":\"settings\"") == 1; }, 20000));
  EXPECT_EQ(PostsWith("\"action\":\"song\""), 0u);  // no song loaded
  // Set again because showing the window and the traffic since may have added status lines.
  window->TextReceived->setPlainText("127.0.0.1:Hello from the phone\n");
  std::string why;
  EXPECT_TRUE(tb::testing::MatchesReference(window->grab().toImage(), "remote/view/testdata/tcp_w.png", &why)) << why;
}

// A chatting phone by the thousand: each line is appended, and only the last lines are kept.
TEST_F(TcpWTest, TheStatusBoxAppendsAndKeepsItsLastLines) {
  window->ButtonEnableRemoteControl->PerformClick();
  ASSERT_TRUE(RemoteControlEnabled());
  remote::testing::RemoteTestClient phone;
  ASSERT_TRUE(phone.Connect(window->Server().Port()));
  ASSERT_TRUE(phone.WaitFor("RSPN|1"));
  const int lines = 3 * TcpW::kStatusLines;
  for (int sent = 0; sent < lines; sent += 200) {
    std::string batch;
    for (int i = sent; i < sent + 200; ++i) batch += "700|line " + std::to_string(i) + "\n";
    phone.Send(batch);
  }
  const QString last = "127.0.0.1:line " + QString::number(lines - 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TextReceived->toPlainText().contains(last); }, 30000));
  const QString text = window->TextReceived->toPlainText();
  EXPECT_LE(window->TextReceived->document()->blockCount(), TcpW::kStatusLines);
  EXPECT_FALSE(text.contains("127.0.0.1:line 0\n"));
  EXPECT_TRUE(text.contains("127.0.0.1:line " + QString::number(lines - 2) + "\n"));
}

// A phone chatting 800 lines at a time beside floods of requests from another address, each
// closed at once: the window's thread never works 100 ms on end (its own time between two
// turns of a 5 ms timer, so that a loaded machine does not count), and the flooding address
// is asked about at most once.
TEST_F(TcpWTest, FloodsOfChatAndOfClosedRequestsLeaveTheWindowAnswering) {
  window->ButtonEnableRemoteControl->PerformClick();
  ASSERT_TRUE(RemoteControlEnabled());
  remote::testing::RemoteTestClient phone;
  ASSERT_TRUE(phone.Connect(window->Server().Port()));
  ASSERT_TRUE(phone.WaitFor("RSPN|1"));
  auto threadMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
  };
  constexpr int kRounds = 12;
  double longest = 0, lastEnd = threadMs();
  int round = 0;
  QTimer turn;
  turn.setInterval(5);
  // Fires on the window's thread, so the CPU time since the previous end belongs to what the
  // window did between two turns. After the 12 rounds the timer goes on measuring while the rest
  // of the 9600 lines is worked off.
  QObject::connect(&turn, &QTimer::timeout, [&] {
    longest = std::max(longest, threadMs() - lastEnd);
    if (round < kRounds) {
      // The test's own work is not the window's: it is left out of the measure.
      std::string batch;
      for (int i = 0; i < 800; ++i) batch += "700|round " + std::to_string(round) + " line " + std::to_string(i) + "\n";
      phone.Send(batch);
      for (int i = 0; i < 25; ++i) {
        remote::testing::RemoteTestClient gone;
        if (gone.Connect(window->Server().Port(), "127.0.0.2")) gone.socket.abort();
      }
      ++round;
    }
    lastEnd = threadMs();
  });
  turn.start();
  const QString last = "127.0.0.1:round " + QString::number(kRounds - 1) + " line 799";
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->TextReceived->toPlainText().contains(last); }, 60000));
  turn.stop();
  std::printf("longest turn of the window's thread: %.1f ms\n", longest);
#if defined(__SANITIZE_ADDRESS__)
  constexpr double kLongestMs = 300.0;  // AddressSanitizer slows every line three to four times
#else
  constexpr double kLongestMs = 100.0;
#endif
#if !defined(__SANITIZE_THREAD__)  // which slows every line of the window ten times over
  EXPECT_LT(longest, kLongestMs);
#endif
  int asked = 0;
  // Compared letter by letter with the dialog's text; a difference would leave asked at 0 and the
  // check empty.
  for (const auto& call : box.calls) asked += call.text == "Accpet connection from:127.0.0.2";
  EXPECT_LE(asked, 1);
  EXPECT_LE(window->TextReceived->document()->blockCount(), TcpW::kStatusLines);
}

TEST_F(TcpWTest, NewRowsAreMarkedUntilSelected) {
  Poll(2);
  EXPECT_TRUE(Time(0).startsWith("[N]") && Time(1).startsWith("[N]"));
  // Making the row current runs FlexWebUsers_SelChange, which takes off the mark and fills the
  // labels.
  window->FlexWebUsers->setCurrentCell(0, 0);
  EXPECT_EQ(Time(0), "21:00:00");
  EXPECT_EQ(window->LabelName->text(), "Ann");
  Poll(4);
  EXPECT_EQ(Time(0), "21:00:00");
  EXPECT_TRUE(Time(1).startsWith("[N]"));  // kept its mark
  EXPECT_TRUE(Time(2).startsWith("[N]") && Time(3).startsWith("[N]"));  // the two more
  // A failed poll keeps the grid.
  SetReply("Errore: 500");
  // The client is a child of the window, so findChild reaches it. Poll() does not fit here, since
  // it waits for a row count, and the point is that the rows do not change.
  QSignalSpy done(window->findChild<remote::WebMonitorClient*>(), &remote::WebMonitorClient::PollDone);
  window->RefreshWebMonitorMessages();
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }, 20000));
  EXPECT_EQ(done[0][0].toInt(), -1);
  EXPECT_EQ(window->FlexWebUsers->rowCount(), 4);
}

TEST_F(TcpWTest, ActionsOnASelectedMessage) {
  Poll(2);
  window->FlexWebUsers->setCurrentCell(1, 0);
  // 1 confirms the questions of BanSelectedUser and ButtonDelete_Click; typed is the text of the
  // answer.
  box.answer = 1;
  window->BanSelectedUser("720");
  box.typed = "Coming up!";
  window->ButtonSendMessage_Click();
  window->ButtonDelete_Click(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PostsWith("\"period\":\"720\"") == 1 && PostsWith("\"message_id\":\"m1\"") == 1 &&
                                            PostsWith("\"message\":\"Coming up!\"") == 1; }, 20000));
  // Calls 0 and 1 were the ban question and the answer's input box.
  EXPECT_EQ(box.calls[2].text, "Delete message ?");
  // The requested song is the record's; a missing file is a status line.
  tb::testing::TempFolder folder;
  host.songFile = folder.Write("volare.mid", "MThd");
  window->FlexWebUsers->setCurrentCell(0, 0);
  window->BookRequestedSong();
  EXPECT_EQ(host.booked, std::vector<std::string>{host.songFile});
  // The path is inside the folder but no file was written there, so RequestedFile reports it and
  // booked stays at one entry.
  host.songFile = folder.Path("gone.mid");
  window->BookRequestedSong();
  EXPECT_TRUE(window->TextReceived->toPlainText().endsWith("Volare Not found."));
}

// Kept in the background the window goes on ticking and the main window's button blinks
// every fifth tick; "Close service" stops the tick, and "stop" follows a moment later.
TEST_F(TcpWTest, KeepInBackgroundBlinksAndCloseStopsTheTick) {
  window->show();
  EXPECT_TRUE(window->RSTimer1.isActive());  // from the first activation on
  // At the closing question 2 keeps the service in the background and 1, further down, ends it.
  box.answer = 2;
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(window->RSTimer1.isActive());
  window->RSTimer1.stop();
  for (int i = 0; i < 10; ++i) window->RSTimer1_Timer();
  EXPECT_EQ(host.blinks, (std::vector<bool>{false, false}));
  window->show();
  box.answer = 1;
  window->close();
  EXPECT_FALSE(window->RSTimer1.isActive());
  EXPECT_FALSE(Ui().WebMonitorOn);
  EXPECT_EQ(host.blinks.back(), true);  // its first colour back
  EXPECT_EQ(PostsWith("\"current\":\"stop\""), 0u);  // not yet: the streams end first
  ASSERT_TRUE(QTest::qWaitFor([&] { return PostsWith("\"current\":\"stop\"") == 1; }, 20000));
  window.reset();  // its client sends what is still queued before it goes
  EXPECT_EQ(PostsWith("\"current\":\"stop\""), 1u);
}

TEST_F(TcpWTest, SongListButtonHidesTheWindowOnceTheDatabaseShows) {
  window->show();
  ASSERT_TRUE(window->ButtonSendList->isEnabled());
  host.databaseShown = false;
  // The signal is emitted directly. MarkWebReport is asked once a click, and its result decides
  // whether the window hides.
  emit window->ButtonSendList->Click();
  EXPECT_EQ(host.reportMarks, 1);
  EXPECT_TRUE(window->isVisible());
  host.databaseShown = true;
  emit window->ButtonSendList->Click();
  EXPECT_EQ(host.reportMarks, 2);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(TcpWTest, SizeButtonAndResizeRules) {
  window->show();
  const QSize loaded = window->size();
  window->CmdSize_Click();
  EXPECT_EQ(window->size(), QSize(106, 170));
  EXPECT_FALSE(window->TextReceived->isVisible());
  window->CmdSize_Click();
  EXPECT_EQ(window->size(), loaded);
  EXPECT_TRUE(window->TextReceived->isVisible());
  window->resize(50, 50);
  EXPECT_EQ(window->size(), QSize(106, 170));
  EXPECT_EQ(window->FlexWebUsers->height(), 40);  // never lower
  window->resize(loaded.width() + 100, loaded.height() + 60);
  // Sixty pixels more in the window go entirely to the grid, from 250 to 310.
  EXPECT_EQ(window->FlexWebUsers->height(), 250 + 60);
  EXPECT_EQ(window->FrameBottom->y(), window->FlexWebUsers->y() + window->FlexWebUsers->height());
  const int w = window->FlexWebUsers->width();
  // The window rounds the share and this line truncates it, hence the tolerance of one pixel.
  EXPECT_NEAR(window->FlexWebUsers->columnWidth(2), w * 30 / 100, 1);
}

TEST_F(TcpWTest, RowMenuAndKeysActOnTheRequest) {
  SetReply(Messages(2));
  Poll(2);
  tb::testing::TempFolder folder;
  host.songFile = folder.Write("volare.mid", "MThd");
  std::vector<bool> enabled;
  int choice = 7;
  // Takes the place of showing the menu: notes which entries are enabled and returns the one whose
  // number is in choice, counted from 1 with separators included. 7 is the 12 h ban, 10 is PLAY.
  SetPopupMenuRunner([&](QMenu& menu) -> QAction* {
    enabled.clear();
    QAction* chosen = nullptr;
    int id = 0;
    for (QAction* a : menu.actions()) {
      ++id;
      enabled.push_back(a->isEnabled());
      if (id == choice) chosen = a;
    }
    return chosen;
  });
  window->FlexWebUsers->setCurrentCell(1, 0);
  box.answer = 1;
  window->FlexWebUsers_MouseDown(2);
  ASSERT_EQ(enabled.size(), 10u);
  EXPECT_TRUE(enabled[0] && enabled[1] && enabled[9]);  // song ID 7
  ASSERT_TRUE(QTest::qWaitFor([&] { return PostsWith("\"period\":\"720\"") == 1; }, 20000));
  choice = 10;
  window->FlexWebUsers_MouseDown(2);
  EXPECT_EQ(host.played, std::vector<std::string>{host.songFile});
  QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
  // sendEvent goes through the installed event filter at once, so the result can be checked
  // without waiting.
  QApplication::sendEvent(window->FlexWebUsers, &insert);
  EXPECT_EQ(host.queued, std::vector<std::string>{host.songFile + " Bob"});
  // The left button opens no menu; nor does a row without a message.
  enabled.clear();
  window->FlexWebUsers_MouseDown(1);
  // Row 2 has no items and messages_ has two records, so SelectedMessage returns null.
  window->FlexWebUsers->setRowCount(3);
  window->FlexWebUsers->setCurrentCell(2, 0);
  window->FlexWebUsers_MouseDown(2);
  EXPECT_TRUE(enabled.empty());
  // The link's menu copies the page address.
  choice = 1;
  // Filled with something else first, so that an old clipboard text cannot pass for the copied
  // link.
  QApplication::clipboard()->setText("something else");
  window->LabelLink_MouseDown();
  EXPECT_EQ(enabled.size(), 2u);
  EXPECT_EQ(QApplication::clipboard()->text(), window->LabelLink->text());
  // The runner refers to local variables, so it must be taken out before they go.
  SetPopupMenuRunner(nullptr);
}

TEST_F(TcpWTest, WheelScrollsFiveLines) {
  // Forty rows give the bar room to move. It counts in rows here, so five steps are five rows.
  Poll(40);
  window->show();
  QScrollBar* bar = window->FlexWebUsers->verticalScrollBar();
  bar->setValue(10);
  window->MouseWheel(0, -120, 0, 0);
  EXPECT_EQ(bar->value(), 15);
  window->MouseWheel(0, 0, 0, 0);
  window->MouseWheel(0, 120, 0, 0);
  EXPECT_EQ(bar->value(), 10);
}

TEST_F(TcpWTest, SongsAreAnnouncedOnlyWhileTheWebMonitorIsOn) {
  host.announced.songKind = kMidiSong;
  host.announced.context.song.type = "MID";
  host.announced.context.song.lyrics = {{0, "La"}, {500, "la"}};
  window->CheckInitSongWebMonitor(0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return PostsWith("\"action\":\"song\"") == 1; }, 20000));
  EXPECT_EQ(PostsWith("{\"timestamp\":500,\"text\":\"la\"}"), 1u);
  window->ButtonEnableWebMonitor->PerformClick();
  EXPECT_FALSE(Ui().WebMonitorOn);
  window->CheckInitSongWebMonitor(0);
  // Waiting for the stop post gives a wrongly sent song time to arrive, so the count of 1 below
  // means something.
  ASSERT_TRUE(QTest::qWaitFor([&] { return PostsWith("\"current\":\"stop\"") == 1; }, 20000));
  EXPECT_EQ(PostsWith("\"action\":\"song\""), 1u);
}

}  // namespace
}  // namespace tb
