/*
 * Checks how the vendor's notice is parsed, chosen and addressed, by laying out the two files a
 * program run finds and calling the code on them. The fixture writes mdat.dat and notify.nfy into
 * a temporary folder and runs the whole check for a fixed day, so the seven-day rule does not hang
 * on the clock. Hosts go in through the shared Settings(), which has to happen before Check is
 * called. Where the service must answer, a local server takes its place.
 */
#include "remote/vendor_notice.h"

#include <gtest/gtest.h>

#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "testing/temp_folder.h"

namespace tb::remote {
namespace {

const QDate kToday(2026, 12, 19);

class VendorNoticeTest : public ::testing::Test {
 protected:
  void FirstStart(const char* date) { folder.Write("mdat.dat", std::string(date) + "\r\n"); }
  void Opened(const char* line) { folder.Write("notify.nfy", std::string(line) + "\r\n"); }
  VendorNoticeResult Check(const std::string& userId = "") {
    return CheckVendorNotice(folder.path(), userId, "EN", "Welcome", {"", "", "", ""}, kToday);
  }
  tb::testing::TempFolder folder;
};

TEST_F(VendorNoticeTest, RepliesAreReadAsPlainTextAndWebLinks) {
  // The first case carries a fifth field, which is ignored. The second loses the control character
  // and its link but still counts as a notice, and 1000 letters come back as 300.
  struct Case {
    std::string text;
    bool ok;
    VendorNotice want;
  } cases[] = {
      {"7|New songs|https://x.org/a?b=1|e|more", true, {"7", "New songs", "https://x.org/a?b=1", "e"}},
      {"7|Bad\x01 link|javascript:alert(1)|e", true, {"7", "Bad link", "", "e"}},
      {"7|File|file:///etc/passwd|", true, {"7", "File", "", ""}},
      {"8|" + std::string(1000, 'c') + "|http://y.org|", true,
       {"8", std::string(kMaxNoticeChars, 'c'), "http://y.org", ""}},
      {"7|only|three", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    VendorNotice notice;
    ASSERT_EQ(ParseVendorNotice(c.text, notice), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(notice.id, c.want.id);
    EXPECT_EQ(notice.caption, c.want.caption);
    EXPECT_EQ(notice.link, c.want.link);
    EXPECT_EQ(notice.extra, c.want.extra);
  }
}

TEST_F(VendorNoticeTest, TheFirstWeekShowsTheWelcomeUntilItWasOpened) {
  FirstStart("2026-12-13");  // six days ago: the service is not asked
  Settings().OnlineAddresses.VendorHost = "https://vendor.example";
  VendorNoticeResult r = Check();
  EXPECT_EQ(r.notice.id, "0");
  EXPECT_EQ(r.notice.caption, "Welcome");
  EXPECT_EQ(r.notice.link, "https://vendor.example");
  EXPECT_TRUE(r.isNew);
  // The first field repeats the welcome notice's identifier "0", which is what turns isNew off.
  Opened("0|Welcome|https://vendor.example|");
  EXPECT_FALSE(Check().isNew);
}

TEST_F(VendorNoticeTest, FromTheSeventhDayTheServiceIsAsked) {
  net::testing::LocalTestServer service;
  std::string reply = "12|Offer|https://shop.example|x";
  // The handler holds reply by reference, so assigning a new text below changes the next answer
  // without registering the path again.
  service.server.Get("/tbinfo.php", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(reply, "text/plain");
  });
  service.Start();
  Settings().OnlineAddresses.VendorInfoHost = service.Url("");
  // Exactly seven days before kToday, the first day on which the service is asked; the test above
  // stops at six.
  FirstStart("2026-12-12");
  VendorNoticeResult r = Check("U 1&x");
  EXPECT_TRUE(r.isNew);
  EXPECT_EQ(r.notice.caption, "Offer");
  const std::string target = service.Targets().back();
  // The space becomes %20 and the "&" %26, so an identifier cannot begin a parameter of its own.
  EXPECT_EQ(target, "/tbinfo.php?SN=U%201%26x&LN=EN&VE=P16");
  // The notice already opened shows as read, with what was cached.
  Opened("12|Cached offer|https://old.example|x");
  r = Check();
  EXPECT_FALSE(r.isNew);
  EXPECT_EQ(r.notice.caption, "Cached offer");
  EXPECT_EQ(r.notice.link, "https://old.example");
  // A short reply only changes the caption, shown at the next reset.
  reply = "13|x|y";
  r = Check();
  EXPECT_EQ(r.notice.caption, "Service not available at the moment.");
  EXPECT_FALSE(r.redraw);
  // No date, or no date at all in the file: counted from 1970, so the service is asked.
  folder.Write("mdat.dat", "garbage");
  EXPECT_GT(DaysSinceFirstStart(folder.Path("mdat.dat"), kToday), 7);
  EXPECT_GT(DaysSinceFirstStart(folder.Path("none.dat"), kToday), 7);
}

TEST_F(VendorNoticeTest, TheUsersIdentifierLeavesOnlyOverHttps) {
  Settings().OnlineAddresses.VendorInfoHost = "http://info.example";
  EXPECT_EQ(VendorNoticeAddress("U1", "EN"), "");
  // Without an identifier nothing personal is sent, so plain http is accepted.
  EXPECT_EQ(VendorNoticeAddress("", "IT"), "http://info.example/tbinfo.php?SN=&LN=IT&VE=P16");
  Settings().OnlineAddresses.VendorInfoHost = "https://info.example";
  EXPECT_EQ(VendorNoticeAddress("U1", "EN"), "https://info.example/tbinfo.php?SN=U1&LN=EN&VE=P16");
  Settings().OnlineAddresses.VendorInfoHost = "";
  EXPECT_EQ(VendorNoticeAddress("", "EN"), "");
  // The first start is years back, so the check goes to the service, finds the address empty and
  // falls to the fixed caption.
  FirstStart("2020-01-01");
  EXPECT_EQ(Check().notice.caption, "Service not available at the moment.");
}

}  // namespace
}  // namespace tb::remote
