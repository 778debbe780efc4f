/*
 * Runs the pack check and the install against a local HTTP server, with temporary folders standing
 * for the user and download folders. The server's handlers read the answer and the served bytes at
 * each request, so a test changes what the service says by assigning those members. The tests
 * cover a matching, an old and an absent pack, a damaged download, and services that give no
 * usable digest.
 */
#include "sound/extra_pack.h"

#include <gtest/gtest.h>

#include <cctype>

#include "core/md5_digest.h"
#include "core/named_paths.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "testing/temp_folder.h"

namespace tb::testing {
namespace {

// A vendor service on 127.0.0.1 that gives the current pack and its MD5.
class ExtraPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Paths().UserFolderPath = user.path();
    Paths().TempFolderPath = tmp.path();
    // Any other file name gets no digest as its content, so the name in the query is checked too.
    service.server.Get("/get_md5_from_file.php", [this](const httplib::Request& req, httplib::Response& res) {
      if (req.get_param_value("file") == "H_dataNimbus.tsf2") res.set_content(answer, "text/plain");
    });
    service.server.Get("/H_dataNimbus.tsf2", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(served, "application/octet-stream");
    });
    service.Start();
    Settings().OnlineAddresses.ExtraPackServer = service.Url("/");
  }
  static std::string Md5(const std::string& bytes) {
    return fmdhash().HashBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  TempFolder user{"tb_pack_user"}, tmp{"tb_pack_tmp"};
  net::testing::LocalTestServer service;
  // Members are set in the order they are declared: served and answer are built from current and
  // must follow it.
  std::string current = net::testing::Pattern(70000);
  std::string served = current;
  std::string answer = Md5(current);
};

TEST_F(ExtraPackTest, TheInstalledPackIsCheckedByItsDigestAndAMissingOneIsAnUpdate) {
  EXPECT_EQ(CurrentExtraPackMd5(), answer);
  EXPECT_FALSE(ExtraPackMatches(answer));  // nothing installed yet
  user.Write("H_dataNimbus.tsf2", current);
  // The service's digest in small letters must match just as well.
  std::string lower = answer;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_TRUE(ExtraPackMatches(lower));
  user.Write("H_dataNimbus.tsf2", "an older pack");
  EXPECT_FALSE(ExtraPackMatches(answer));
}

TEST_F(ExtraPackTest, ANewPackReplacesTheOldOneOnlyWhenItsDigestMatches) {
  user.Write("H_dataNimbus.tsf2", "an older pack");
  // The digest still belongs to the good pack, so the download succeeds and fails at the
  // comparison.
  served = "a damaged download";
  EXPECT_FALSE(InstallCurrentExtraPack(answer));
  EXPECT_EQ(user.Read("H_dataNimbus.tsf2"), "an older pack");
  EXPECT_EQ(tmp.EntryCount(), 0u);  // the download is gone

  served = current;
  EXPECT_TRUE(InstallCurrentExtraPack(answer));
  // The earlier pack was still in place, so this shows the rename replacing an existing file.
  EXPECT_EQ(user.Read("H_dataNimbus.tsf2"), current);
  EXPECT_TRUE(ExtraPackMatches(answer));
  EXPECT_EQ(tmp.EntryCount(), 0u);
}

TEST_F(ExtraPackTest, NoServiceOrAnAnswerThatIsNoDigestGivesNothing) {
  // The first has the wrong length, the second has 32 characters that are not hex digits, and the
  // third is empty.
  for (const std::string& bad : {std::string("<html>error</html>"), std::string(32, 'z'), std::string()}) {
    answer = bad;
    EXPECT_EQ(CurrentExtraPackMd5(), "") << bad;
  }
  // A well-formed digest, so the installs below fail because of the server and not at the length
  // test.
  const std::string digest = Md5(current);
  answer = digest;
  for (const std::string& server : {"http://127.0.0.1:" + std::to_string(net::testing::ClosedPort()) + "/",
                                   std::string(),
                                   // Only TLS leaves this machine: plain http elsewhere is never asked.
                                   std::string("http://vendor.invalid/")}) {
    Settings().OnlineAddresses.ExtraPackServer = server;
    EXPECT_EQ(CurrentExtraPackMd5(), "") << server;
    EXPECT_FALSE(InstallCurrentExtraPack(digest)) << server;
  }
  // None of the failed installs left a pack in the user folder.
  EXPECT_FALSE(user.Read("H_dataNimbus.tsf2").size());
}

}  // namespace
}  // namespace tb::testing
