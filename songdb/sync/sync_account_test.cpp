#include "songdb/sync/sync_account.h"

#include <gtest/gtest.h>

#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"

namespace tb {
namespace {

TEST(SyncAccount, AccountRepliesAreReadByTheirFixedForm) {
  struct Case {
    std::string reply;
    int64_t value;
    std::string code;  // "-" the code left as it was
  } cases[] = {
      {"3|123456", 3072, "123456"},
      {"0.5| 77 \r\n", 512, "77"},
      {"0|9", 0, "9"},
      {"1.5|42", 1536, "42"},
      {"x|42", 0, "42"},           // no leading number
      {"0.00048828125|1", 0, "1"},  // half of one rounds to the even 0
      {"0.00146484375|1", 2, "1"},  // one and a half rounds to the even 2
      {"", -1, "-"},
      {"3", -1, "-"},  // no code at all
      {std::string(31, '1').replace(1, 1, "|"), 1024, std::string(29, '1')},
      {std::string(32, '1').replace(1, 1, "|"), -1, "-"},
  };
  for (const Case& c : cases) {
    std::string code = "-";
    EXPECT_EQ(ReadAccountReply(c.reply, code), c.value) << c.reply;
    EXPECT_EQ(code, c.code) << c.reply;
  }
}

TEST(SyncAccount, TheQueriesIdentifyTheAccountAndNeverShowItsCode) {
  net::testing::LocalTestServer service;
  service.server.Get("/wu001.php", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_param_value("action") == "get_syncro_gb" ? "2|0042" : "0.25|0042", "text/plain");
  });
  service.Start();
  auto& a = Settings().OnlineAddresses;
  a.VendorHost = service.Url("");
  CurrentSyncAccountIds() = {"P 1&x", "S1"};
  Ui().DebugMode = true;
  std::vector<std::string> traced;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::DebugTraced, &context,
                   [&](const std::string& line) { traced.push_back(line); });
  std::string code;
  EXPECT_EQ(GetOnlineSyncQuota(code), 2048);
  EXPECT_EQ(code, "0042");
  EXPECT_EQ(GetOnlineMaxFileSize(code), 256);
  EXPECT_EQ(service.Targets(), (std::vector<std::string>{
                                   "/wu001.php?action=get_syncro_gb&personal=P%201%26x&serial=S1",
                                   "/wu001.php?action=get_max_filesize&personal=P%201%26x&serial=S1"}));
  EXPECT_EQ(traced, (std::vector<std::string>{"2\r\n", "0.25\r\n"}));

  // Not over a network in the clear, and nowhere without an address.
  for (const std::string& host : {std::string("http://example.com"), std::string()}) {
    a.VendorHost = host;
    code = "kept";
    EXPECT_EQ(GetOnlineSyncQuota(code), -1) << host;
    EXPECT_EQ(code, "kept");
  }
  EXPECT_EQ(service.Targets().size(), 2u);
}

}  // namespace
}  // namespace tb
