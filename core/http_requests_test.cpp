#include "core/http_requests.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/interface_texts.h"
#include "core/transfer_limits.h"
#include "core/waiting_view.h"
#include "platform/net/local_test_server.h"
#include "testing/file_bytes.h"
#include "testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using tb::net::testing::LocalTestServer;
using tb::net::testing::Pattern;
using tb::testing::ReadBytes;

struct FakeWaiting : tb::WaitingView {
  std::vector<std::string> titles;
  std::vector<std::string> descriptions;
  void ShowWaiting(const std::string& title, const std::string& description, int mode,
                   bool showClose) override {
    EXPECT_EQ(mode, 0);
    EXPECT_FALSE(showClose);
    titles.push_back(title);
    descriptions.push_back(description);
  }
  bool IsWaitingShown() const override { return !titles.empty(); }
};

class HttpRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Start();
    tb::SetWaitingView(&waiting);
    tb::StopRequested = false;
  }
  void TearDown() override {
    tb::SetWaitingView(nullptr);
    tb::SetHttpPump(nullptr);
    tb::StopRequested = false;
  }

  std::string Closed(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(tb::net::testing::ClosedPort()) + path;
  }

  LocalTestServer server;
  tb::testing::TempFolder dir{"tb_http_requests"};
  FakeWaiting waiting;
};

TEST_F(HttpRequests, HttpGetTextGivesTheWholeBodyOrNothing) {
  EXPECT_EQ(tb::HttpGetText(server.Url("/bytes/70000"), 10000), Pattern(70000));
  EXPECT_EQ(tb::HttpGetText(server.Url("/redirect"), 10000), "hello");
  for (const std::string& url : {server.Url("/status/404"), server.Url("/status/500"),
                                 server.Url("/partial"), Closed("/text")}) {
    EXPECT_EQ(tb::HttpGetText(url, 1000), "") << url;
  }
}

// The limits of the settings reach every request: an answer too long for memory and a server
// that trickles give nothing, while a download to a file may be longer.
TEST_F(HttpRequests, TransfersKeepToTheLimits) {
  tb::TransferLimits limits;
  limits.HttpMemoryLimit = 1000;
  // Slow enough for a loaded machine's own server, fast enough to end the drip below.
  limits.HttpLowSpeedLimit = 100;
  limits.HttpLowSpeedTime = 3;
  tb::UseTransferLimits(&limits);
  EXPECT_EQ(tb::HttpGetText(server.Url("/bytes/1000"), 10000), Pattern(1000));
  EXPECT_EQ(tb::HttpGetText(server.Url("/bytes/1001"), 10000), "");
  EXPECT_EQ(tb::HttpGetText(server.Url("/chunked/5000"), 10000), "");
  tb::tCurlConnection connection;
  connection.Connect(10000, false);
  EXPECT_EQ(connection.GetFrom(server.Url("/bytes/1001")), "");
  EXPECT_EQ(tb::HttpGetText(server.Url("/drip/100"), 10000), "");  // 5 s of it at 20 bytes/s
  EXPECT_TRUE(tb::DownloadUrlToFile(server.Url("/bytes/5000"), dir.Path("f.bin"), ""));
  EXPECT_EQ(ReadBytes(dir.Path("f.bin")), Pattern(5000));
  tb::UseTransferLimits(nullptr);
}

// The caller's bound holds whether the body is announced or not, and a smaller limit of the
// settings still holds under it.
TEST_F(HttpRequests, ABoundedGetRefusesALongerBody) {
  EXPECT_EQ(tb::HttpGetBounded(server.Url("/bytes/1000"), 10000, 1000), Pattern(1000));
  EXPECT_EQ(tb::HttpGetBounded(server.Url("/bytes/1001"), 10000, 1000), "");
  EXPECT_EQ(tb::HttpGetBounded(server.Url("/chunked/1001"), 10000, 1000), "");
  tb::TransferLimits limits;
  limits.HttpMemoryLimit = 500;
  tb::UseTransferLimits(&limits);
  EXPECT_EQ(tb::HttpGetBounded(server.Url("/bytes/501"), 10000, 1000), "");
  tb::UseTransferLimits(nullptr);
}

TEST_F(HttpRequests, AddressesAreEscapedOnceOnly) {
  // A space and non-ASCII letters cannot stand in an address; an escape that is there
  // already is the caller's and stays as it is.
  const std::string path = "/bytes/3/a b.bin?q=x%26y&r=\xC3\xA9";
  const std::string sent = "/bytes/3/a%20b.bin?q=x%26y&r=%C3%A9";
  EXPECT_EQ(tb::HttpGetText(server.Url(path), 10000), Pattern(3));
  EXPECT_TRUE(tb::DownloadUrlToFile(server.Url(path), dir.Path("a.bin"), ""));
  EXPECT_EQ(tb::GetUrlContentLength(server.Url(path)), 3);
  EXPECT_EQ(server.Targets(), (std::vector<std::string>{sent, sent, sent}));
}

TEST_F(HttpRequests, DownloadReplacesTheTargetOnlyOnSuccess) {
  const fs::path target = dir.Path("song.mp3");
  std::ofstream(target, std::ios::binary) << std::string(90000, 'o');
  EXPECT_TRUE(tb::DownloadUrlToFile(server.Url("/bytes/50000"), target.string(), ""));
  EXPECT_EQ(ReadBytes(target), Pattern(50000));  // nothing of the longer old file is left
  EXPECT_EQ(tb::ActiveDownloadId, 0);
  EXPECT_EQ(dir.EntryCount(), 1u);

  struct Case { std::string url; bool answered; };
  for (const auto& c : {Case{server.Url("/chunked/50000"), true},  // no announced length
                        Case{server.Url("/bytes/0"), true},        // announced length 0
                        Case{server.Url("/partial"), true},        // body breaks off
                        Case{server.Url("/status/404"), false},    // error page
                        Case{Closed("/bytes/10"), false}}) {
    EXPECT_FALSE(tb::DownloadUrlToFile(c.url, target.string(), "")) << c.url;
    EXPECT_EQ(ReadBytes(target), Pattern(50000)) << c.url;
    EXPECT_EQ(dir.EntryCount(), 1u) << c.url;  // no partial file left behind
    if (c.answered) {
      // The id drawn when the address answered stays after a failure.
      EXPECT_GE(tb::ActiveDownloadId, 0) << c.url;
      EXPECT_LE(tb::ActiveDownloadId, 999998) << c.url;
    } else {
      EXPECT_EQ(tb::ActiveDownloadId, 0) << c.url;
    }
  }
  EXPECT_FALSE(tb::DownloadUrlToFile(server.Url("/partial"), dir.Path("missing"), ""))
      << "a failed download creates no file";
  EXPECT_FALSE(fs::exists(dir.Path("missing")));
}

TEST_F(HttpRequests, DownloadCreatesOneMissingFolderLevel) {
  EXPECT_TRUE(tb::DownloadUrlToFile(server.Url("/bytes/10"), dir.Path("new/f.bin"), ""));
  EXPECT_EQ(ReadBytes(dir.Path("new/f.bin")), Pattern(10));
  EXPECT_FALSE(tb::DownloadUrlToFile(server.Url("/bytes/10"), dir.Path("a/b/f.bin"), ""));
  EXPECT_FALSE(fs::exists(dir.Path("a/b/f.bin")));
}

TEST_F(HttpRequests, DownloadRetitlesTheWaitingWindowAtEveryMark) {
  tb::InterfaceTexts().Set("please_wait", "Bitte warten...");
  EXPECT_TRUE(tb::DownloadUrlToFile(server.Url("/bytes/50000"), dir.Path("f"), "song"));
  EXPECT_EQ(waiting.titles,
            (std::vector<std::string>{"Download song 0%", "Download song 40 %",
                                      "Download song 81 %"}));
  EXPECT_EQ(waiting.descriptions, std::vector<std::string>(3, "Bitte warten..."));

  waiting.titles.clear();
  EXPECT_TRUE(tb::DownloadUrlToFile(server.Url("/bytes/50000"), dir.Path("g"), ""));
  EXPECT_TRUE(waiting.titles.empty());
}

TEST_F(HttpRequests, StopIsHonouredAtTheMarks) {
  const fs::path target = dir.Path("f");
  // A flag left set by an earlier operation stops a download at its first mark...
  tb::StopRequested = true;
  EXPECT_FALSE(tb::DownloadUrlToFile(server.Url("/bytes/50000"), target.string(), ""));
  EXPECT_FALSE(fs::exists(target));
  // ...but a download too short to reach one finishes.
  EXPECT_TRUE(tb::DownloadUrlToFile(server.Url("/bytes/20000"), target.string(), ""));
  EXPECT_TRUE(tb::StopRequested);  // downloads never clear it
  tb::StopRequested = false;

  // The pump keeps the caller's loop running, so a Stop pressed meanwhile ends the download.
  int pumps = 0;
  tb::SetHttpPump([&] {
    if (++pumps == 10) tb::StopRequested = true;
  });
  EXPECT_FALSE(tb::DownloadUrlToFile(server.Url("/trickle/400000"), dir.Path("g"), ""));
  EXPECT_GE(pumps, 10);
  EXPECT_FALSE(fs::exists(dir.Path("g")));
}

TEST_F(HttpRequests, ContentLengthAsAnnounced) {
  EXPECT_EQ(tb::GetUrlContentLength(server.Url("/bytes/123456")), 123456);
  EXPECT_EQ(tb::GetUrlContentLength(server.Url("/bytes/0")), 0);
  EXPECT_EQ(tb::GetUrlContentLength(server.Url("/chunked/1000")), -1);
  EXPECT_EQ(tb::GetUrlContentLength(server.Url("/status/404")), -1);
  EXPECT_EQ(tb::GetUrlContentLength(Closed("/bytes/1")), -1);
}

TEST_F(HttpRequests, ConnectionGetsThroughItsSession) {
  tb::tCurlConnection conn;
  EXPECT_EQ(conn.TimeOut(), 5000);
  EXPECT_EQ(conn.GetFrom(server.Url("/text")), "");  // no session yet
  conn.SendDataFast(server.Url("/echo?lost"), true);  // no request object: nothing sent
  conn.Connect(2000, false);
  EXPECT_EQ(conn.TimeOut(), 2000);
  EXPECT_EQ(conn.GetFrom(server.Url("/text")), "hello");
  EXPECT_EQ(conn.GetFrom(server.Url("/status/404")), "");
  conn.SetTimeOut(200);  // the time-out governs each wait for data
  EXPECT_EQ(conn.GetFrom(server.Url("/slow")), "");
  conn.Disconnect();
  EXPECT_EQ(conn.GetFrom(server.Url("/text")), "");

  conn.Connect(2000, true);
  for (int i = 0; i < 3; ++i) conn.SendDataFast(server.Url("/echo?fast=" + std::to_string(i)), i % 2 == 0);
  conn.Disconnect();  // waits for the requests on their way
  int fast = 0;
  for (const std::string& t : server.Targets()) {
    EXPECT_NE(t, "/echo?lost");
    fast += t.rfind("/echo?fast=", 0) == 0;
  }
  EXPECT_EQ(fast, 3);
}

TEST(TrustedDownloadBase, OnlyHttpsOrThisMachineServesFiles) {
  const struct {
    const char* base;
    bool trusted;
  } cases[] = {{"https://files.example.com", true}, {"https://files.example.com:8443/a", true},
               {"http://127.0.0.1:8080", true},     {"http://localhost", true},
               {"http://[::1]:80", true},           {"http://example.com", false},
               {"http://127.0.0.1.example.com", false}, {"http://user@127.0.0.1@evil.com", false},
               {"https://", false},                 {"ftp://127.0.0.1", false},
               {"", false},                         {"HTTPS://upper.example.com", false}};
  for (const auto& c : cases) EXPECT_EQ(tb::TrustedDownloadBase(c.base).empty(), !c.trusted) << c.base;
}

}  // namespace
