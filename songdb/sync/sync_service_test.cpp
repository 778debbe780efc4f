#include "songdb/sync/sync_service.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/named_paths.h"
#include "core/ui_state.h"
#include "midi/midi_events.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

TEST(SyncReplies, HowTransferRepliesRead) {
  struct Case {
    std::string reply;
    bool ok;
    double used;
    bool timedOut;
  };
  const Case cases[] = {
      {"OK :12.5", true, 12.5, false},  {"ok :7", true, 7, false},       {"OK12", false, 0, false},
      {"OK", false, 0, false},          {"", false, 0, false},          {"OK :list_4711.txt", true, 0, false},
      {"Operation Timed Out after 30000 ms", false, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TransferReplySucceeded(c.reply), c.ok) << c.reply;
    if (c.ok) {
      EXPECT_EQ(TransferReplyUsedMb(c.reply), c.used) << c.reply;
    }
    EXPECT_EQ(TransferReplyTimedOut(c.reply), c.timedOut) << c.reply;
  }
  EXPECT_EQ(TransferReplyData("OK :list_4711.txt"), "list_4711.txt");
  EXPECT_EQ(TransferReplyData("OK "), "");

  EXPECT_TRUE(ListExtReplyAccepted("OK " + std::string(45, 'a')));
  EXPECT_FALSE(ListExtReplyAccepted("OK " + std::string(46, 'a')));
  EXPECT_FALSE(ListExtReplyAccepted("OK ERROR_list.txt"));
  EXPECT_EQ(OnlineDiskFullText(1536), "Online disk is full!1536 MB of 1536 MB\r\nDelete all files and retry.");
}

TEST(SyncReplies, AccountRepliesGiveTheNumberTimes1024AndTheCode) {
  struct Case {
    std::string reply;
    int64_t result;
    std::string code;
  };
  const Case cases[] = {
      {"3|123456", 3072, "123456"},   {"0.5|77", 512, "77"},         {"0|1", 0, "1"},
      {"1.5| 4711 \r\n", 1536, "4711"}, {"0.0009765625|9", 1, "9"},    {"", -1, "old"},
      {std::string(30, '1') + "|2", -1, "old"}, {"Not found", -1, "old"}, {"abc|5", 0, "5"},
  };
  for (const Case& c : cases) {
    std::string code = "old";
    EXPECT_EQ(ReadAccountReply(c.reply, code), c.result) << c.reply;
    EXPECT_EQ(code, c.code) << c.reply;
  }
  std::string code = "old";
  EXPECT_EQ(ReadAccountReply(std::string(28, '0') + "1|2", code), 1024) << "31 characters are still taken";
  EXPECT_EQ(ReadAccountReply("-2|2", code), -1) << "no negative space";
  EXPECT_EQ(ReadAccountReply("0.00048828125|9", code), 0) << "a half goes to the even number";
}

TEST(SyncReplies, ReplyListLinesEndWithTheirLineBreak) {
  const std::vector<SyncReplyLine> lines =
      ParseSyncReplyList("/s/a.mid|Rock_1A2B|d41d8cd98f00b204e9800998ecf8427e\r\n/s/b.mid|IMPORTED SONGS|\r\nshort|x\r\n"
                         "/s/c.mid|Rock|abc");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].path, "/s/a.mid");
  EXPECT_EQ(lines[0].target, "Rock_1A2B");
  EXPECT_EQ(lines[0].md5, "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_TRUE(lines[0].complete);
  EXPECT_TRUE(lines[1].complete);
  EXPECT_EQ(lines[1].md5, "");
  EXPECT_FALSE(lines[2].complete);
  EXPECT_TRUE(ParseSyncReplyList("no line end at all").empty());
}

TEST(SyncIds, ThirteenCharactersWithTheDashNinth) {
  EXPECT_TRUE(SyncroIdValid("0123ABCD-3456"));
  EXPECT_FALSE(SyncroIdValid("0123ABCD3456-"));
  EXPECT_FALSE(SyncroIdValid("0123ABCD-345"));
  EXPECT_FALSE(SyncroIdValid(""));
  EXPECT_EQ(SyncroIdNotValidText("X"), "ID_Syncro :X is not valid.");
}

class SyncService : public ::testing::Test {
 protected:
  SyncService() {
    service.server.Get("/wu001.php", [](const httplib::Request& req, httplib::Response& res) {
      const bool quota = req.get_param_value("action") == "get_syncro_gb";
      const bool known = req.get_param_value("personal") == "p 1" && req.get_param_value("serial") == "s&2";
      res.set_content(known ? (quota ? "1.5|0042" : "20|0042") : "", "text/plain");
    });
    service.server.Get("/tsyncro_terms_en.txt", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("TERMS OF SERVICE\rline two \xc3\xa8", "text/plain");
    });
    service.server.Get("/tbsync/0123ABCD-0042/list 1.txt", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("/s/a.mid|Rock|\r\n", "text/plain");
    });
    service.Start();
    Settings().OnlineAddresses.VendorHost = service.Url("");
    CurrentSyncAccountIds() = {"p 1", "s&2"};
  }
  net::testing::LocalTestServer service;
};

TEST_F(SyncService, AccountQueriesIdentifyTheAccountAndNeverTraceItsCode) {
  std::vector<std::string> traced;
  QObject context;
  QObject::connect(&midi::Events(), &midi::MidiEvents::DebugTraced, &context,
                   [&](const std::string& line) { traced.push_back(line); });
  Ui().DebugMode = true;
  std::string code;
  EXPECT_EQ(GetOnlineSyncQuota(code), 1536);
  EXPECT_EQ(code, "0042");
  code.clear();
  EXPECT_EQ(GetOnlineMaxFileSize(code), 20480);
  EXPECT_EQ(code, "0042");
  EXPECT_EQ(traced, (std::vector<std::string>{"1.5|*", "20|*"}));

  CurrentSyncAccountIds() = {"someone", "else"};
  EXPECT_EQ(GetOnlineSyncQuota(code), -1) << "an empty reply";

  // The identifiers go only over https or to this machine.
  Settings().OnlineAddresses.VendorHost = "http://sync.example";
  const size_t before = service.Targets().size();
  EXPECT_EQ(GetOnlineSyncQuota(code), -1);
  EXPECT_EQ(service.Targets().size(), before);
}

TEST_F(SyncService, TermsAndReplyListsComeFromTheHost) {
  const std::string terms = FetchSyncTerms("EN");
  EXPECT_EQ(terms, "TERMS OF SERVICE\r\nline two \xc3\xa8");
  EXPECT_TRUE(SyncTermsReceived(terms));
  EXPECT_FALSE(SyncTermsReceived(FetchSyncTerms("IT"))) << "no Italian text on this host";
  EXPECT_FALSE(SyncTermsReceived(std::string(100, ' ') + "TERMS"));
  EXPECT_TRUE(SyncTermsReceived("Termini di servizio"));

  EXPECT_EQ(FetchSyncReplyList("0123ABCD-0042", "list 1.txt"), "/s/a.mid|Rock|\r\n");
  EXPECT_EQ(OnlineCopyAddress("0123ABCD-0042", "_tmt_files_\\Band/a.wav"),
            service.Url("/tbsync/0123ABCD-0042/_tmt_files_/Band/a.wav"));
  Settings().OnlineAddresses.VendorHost.clear();
  EXPECT_EQ(FetchSyncReplyList("0123ABCD-0042", "list 1.txt"), "");
}

TEST(SyncRequestList, OneLineAFileReplacingTheOldList) {
  testing::TempFolder tmp;
  Paths().TempFolderPath = tmp.path();
  std::ofstream(tmp.Path("web_input.txt")) << "old content that is longer";
  const std::string path = WriteSyncRequestList({{"/s/a b.mid", "Rock_1A2B"}, {"/m/p.jpg", "_media"}});
  ASSERT_EQ(path, tmp.Path("web_input.txt"));
  std::stringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  EXPECT_EQ(text.str(), "/s/a b.mid|Rock_1A2B\r\n/m/p.jpg|_media\r\n");
  EXPECT_EQ(ParseSyncReplyList(text.str()).size(), 2u);
}

}  // namespace
}  // namespace tb
