#include "app/version_check.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/engine_wiring.h"
#include "app/mainw/mainw.h"
#include "core/shell_state.h"
#include "core/dialog_box.h"
#include "midi/play_stop.h"
#include "platform/net/local_test_server.h"
#include "platform/os/special_folders.h"
#include "settings/program_settings.h"
#include "songs/played_songs_history.h"
#include "testing/env_var.h"
#include "testing/recording_dialog_box.h"
#include "testing/temp_folder.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

// A version page: the published build at position 62, the product numbers after the first
// CR at positions 5, 16, 27 and 38, then the news of each step in both languages.
std::string VersionPage(const std::string& build) {
  return std::string(61, '.') + build + "...\r" + "abcd" + "   101" + "xxxxx" + "000202" + "yyyyy" +
         "303   " + "zzzzz" + "   404" + "\r#NE1 one ahead\r#NE2 two ahead\r#NE3 three ahead\r" +
         "#NI1 uno avanti\r#NI2 due avanti\r#NI3 tre avanti\r";
}

TEST(VersionCheck, ThePageIsReadByPosition) {
  const VersionReply r = ParseVersionReply(VersionPage("17000"));
  EXPECT_EQ(r.PublishedBuild, 17000);
  EXPECT_EQ(r.ProductNumbers, (std::array<int32_t, 4>{101, 202, 303, 404}));
  EXPECT_EQ(ParseVersionReply(VersionPage("166  ")).PublishedBuild, 166);
  EXPECT_EQ(ParseVersionReply("short").PublishedBuild, 0);
  EXPECT_EQ(ParseVersionReply("").ProductNumbers, (std::array<int32_t, 4>{}));
  struct Case {
    const char* field;
    int32_t want;
  };
  for (const Case& c : {Case{"16013", 16013}, Case{" 1601", 1601}, Case{"16 01", 1601}, Case{"12ab3", 12},
                        Case{"     ", 0}, Case{"", 0}, Case{"x1", 0}, Case{"99999999999", INT32_MAX}}) {
    EXPECT_EQ(ReadPageNumber(c.field), c.want) << c.field;
  }
}

TEST(VersionCheck, TheOfferForEachPublishedBuild) {
  Settings().OnlineAddresses.VendorSite = "https://site.example/";
  const VersionReply page = ParseVersionReply(VersionPage("00000"));
  const std::string head =
      "A new update for the program is available. \r\n Connecting to the Kawenamusic site\r\nDownload 'Tamboro Pro'\r\n";
  struct Case {
    int32_t published;
    const char* language;
    std::string tail, link;
  };
  for (const Case& c : {Case{16014, "EN", "THE UPDATE IS FREE!", "download-tamboro-pro-synth"},
                        Case{16999, "IT", "THE UPDATE IS FREE!", "download-tamboro-pro-synth"},
                        Case{17000, "EN", "DISCOVER THE NEW FEATURES\r\n one ahead", "detail0.php?prod=101"},
                        Case{17000, "IT", "DISCOVER THE NEW FEATURES\r\n uno avanti", "detail0.php?prod=101"},
                        Case{18999, "DE", "DISCOVER THE NEW FEATURES\r\n two ahead", "detail0.php?prod=202"},
                        Case{19000, "EN", "DISCOVER THE NEW FEATURES\r\n three ahead", "detail0.php?prod=303"},
                        Case{25000, "EN", "DISCOVER THE NEW FEATURES\r\n three ahead", "detail0.php?prod=303"}}) {
    const VersionOffer offer = BuildVersionOffer(page, c.published, c.language);
    EXPECT_EQ(offer.Message, head + c.tail) << c.published << c.language;
    EXPECT_EQ(offer.Link, "https://site.example/" + c.link) << c.published;
  }
  // A page that says nothing: the offer is made all the same, with no news and product 0.
  const VersionOffer blank = BuildVersionOffer(ParseVersionReply(""), 17500, "EN");
  EXPECT_EQ(blank.Message, head + "DISCOVER THE NEW FEATURES\r\n");
  EXPECT_EQ(blank.Link, "https://site.example/detail0.php?prod=0");
}

class VersionCheckOnline : public ::testing::Test {
 protected:
  VersionCheckOnline() {
    WireEngines();  // Yes runs the exit, as in the program
    server.server.Get("/tbvers_new.php", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(VersionPage(published), "text/plain");
    });
    server.server.Get("/tbversai_new.php", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content("0123456789abcdef" + aiLowest + "\r\n", "text/plain");
    });
    server.Start();
    Settings().OnlineAddresses.VendorServer = server.Url("/");
    Settings().OnlineAddresses.VendorSite = "https://site.example/";
    LanguageCode() = "EN";
    os::SetProgramFolder(program.path());
    // No songs were played: the exit has no history to write.
    // A browser that writes down what it is asked to open.
    QFile f(QString::fromStdString(bin.Path("xdg-open")));
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(QString::fromStdString(bin.Path("log"))).toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  // What the browser wrote within waitMs, once it has written a whole line.
  std::string Opened(int waitMs = 10000) {
    return QTest::qWaitFor([&] { return bin.Read("log").ends_with('\n'); }, waitMs) ? bin.Read("log") : "";
  }

  net::testing::LocalTestServer server;
  std::string published = "16013";
  std::string aiLowest = "16013";
  const tb::testing::TempFolder bin{"tb_version_bin"};
  const tb::testing::TempFolder program{"tb_version_program"};
  const tb::testing::EnvVar path{"PATH", bin.path().c_str()};
  testing::RecordingDialogBox box;
};

TEST_F(VersionCheckOnline, NoNewerBuild) {
  CheckForNewVersion(true, 0, false);
  EXPECT_TRUE(box.calls.empty());
  CheckForNewVersion(false, 0, false);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].text, "No updates currently available. Please try again later");
  EXPECT_EQ(box.calls[0].title, "Updates");
  EXPECT_EQ(box.calls[0].buttons, DialogBox().OKOnly());
  EXPECT_EQ(server.Targets().back(), "/tbvers_new.php?LANG=EN");
  // A page that cannot be reached publishes nothing either.
  Settings().OnlineAddresses.VendorServer = "http://127.0.0.1:" + std::to_string(net::testing::ClosedPort()) + "/";
  CheckForNewVersion(false, 0, false);
  ASSERT_EQ(box.calls.size(), 2u);
  EXPECT_EQ(box.calls[1].text, box.calls[0].text);
}

// Yes opens the page and ends the program without its question; anything else goes on.
TEST_F(VersionCheckOnline, AnUpdateIsOfferedAndYesEndsTheProgram) {
  published = "17000";
  CheckForNewVersion(true, 0, true);
  EXPECT_TRUE(box.calls.empty());
  for (int answer : {2, 0, -1}) {
    box.answer = answer;
    CheckForNewVersion(false, 0, false);
    EXPECT_FALSE(Shell().QuitWithoutAskingFlag) << answer;
  }
  ASSERT_EQ(box.calls.size(), 3u);
  EXPECT_EQ(box.calls[0].buttons, DialogBox().YesNo());
  Mainw mainw;
  mainw.show();
  box.answer = 1;
  CheckForNewVersion(false, 0, false);
  EXPECT_EQ(box.calls.size(), 4u);  // the exit asked nothing
  EXPECT_TRUE(Shell().ProgramClosingFlag);
  EXPECT_FALSE(mainw.isVisible());
  EXPECT_EQ(Opened(), "https://site.example/detail0.php?prod=101\n");
}

// The page to open is built from the site's address: one that is no web address opens nothing.
TEST_F(VersionCheckOnline, OnlyAWebAddressIsOpened) {
  published = "16500";
  Settings().OnlineAddresses.VendorSite = "file:///etc/";
  box.answer = 1;
  Shell().ProgramClosingFlag = true;  // no main window to end here
  CheckForNewVersion(false, 0, false);
  EXPECT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(Opened(500), "");
}

TEST_F(VersionCheckOnline, TheAiServicesByTheLowestBuildTheyTake) {
  EXPECT_TRUE(IsAiServiceCompatible());
  aiLowest = "16014";
  EXPECT_FALSE(IsAiServiceCompatible());
  EXPECT_EQ(server.Targets().back(), "/tbversai_new.php");
  Settings().OnlineAddresses.VendorServer = "http://127.0.0.1:" + std::to_string(net::testing::ClosedPort()) + "/";
  EXPECT_TRUE(IsAiServiceCompatible());
  Settings().OnlineAddresses.VendorServer.clear();
  EXPECT_TRUE(IsAiServiceCompatible());
}

}  // namespace
}  // namespace tb
