/*
 * Drives a live view against a page from a local HTTP server and checks what reaches the callbacks
 * and which addresses leave the view. The page reports through its title, so a test first waits
 * for a title and then looks at what the fixture gathered in titles, results and opened. Waiting
 * also runs Qt's event loop, which delivers the callbacks.
 */
#include "platform/browser/web_view.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/local_test_server.h"

namespace tb::browser {
namespace {

// A page that reports by its title and records the scripts it was given.
constexpr const char* kPage = R"(<!DOCTYPE html><html><head><title>start</title></head><body>
<a id="out" href="https://example.org/watch?v=abc">out</a>
<script>
var calls = [];
function note(text) { calls.push(text); document.title = text; }
setTimeout(function () { document.title = "ytb_redy|120"; }, 50);
</script></body></html>)";

class WebViewTest : public ::testing::Test {
 protected:
  // Runs before the first fixture is built, so the variable is in place before a view can start
  // Chromium.
  static void SetUpTestSuite() {
    // Chromium refuses its sandbox as root; this test process only turns it off.
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  }
  void SetUp() override {
    server.server.Get("/player.html", [](const httplib::Request&, httplib::Response& r) { r.set_content(kPage, "text/html"); });
    server.Start();
    view.onTitle = [this](const std::string& t) { titles.push_back(t); };
    view.onScriptResult = [this](const std::string& t) { results.push_back(t); };
    view.resize(400, 300);
    view.show();
  }
  // Compares the latest title only: one already replaced by a later title no longer matches, and
  // the wait then ends false after 30 seconds.
  bool WaitForTitle(const std::string& title) {
    return QTest::qWaitFor([&] { return !titles.empty() && titles.back() == title; }, 30000);
  }

  net::testing::LocalTestServer server;
  std::vector<std::string> opened;
  WebView view{nullptr, [this](const std::string& url) { opened.push_back(url); }};
  std::vector<std::string> titles;
  std::vector<std::string> results;
};

TEST_F(WebViewTest, TitlesAndScriptResultsReachTheirCallbacksOnce) {
  ASSERT_TRUE(WebEngineCanRun());
  view.Navigate(server.Url("/player.html"));
  ASSERT_TRUE(WaitForTitle("ytb_redy|120"));
  // The value of the last expression is the script's result: note has stored its first entry, so
  // calls.length is 1 and arrives as text.
  view.ExecScript("note('ytb_ctme|1'); calls.length");
  ASSERT_TRUE(WaitForTitle("ytb_ctme|1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 30000));
  EXPECT_EQ(results, std::vector<std::string>{"1"});
  view.ExecScript("note('ytb_ctme|1')");  // the same title again is no change
  view.ExecScript("note('ytb_ctme|2')");
  ASSERT_TRUE(WaitForTitle("ytb_ctme|2"));
  // The page's initial title may have been gathered too, so only the ytb_ reports are compared.
  std::vector<std::string> reports;
  for (const std::string& t : titles)
    if (t.starts_with("ytb_")) reports.push_back(t);
  EXPECT_EQ(reports, (std::vector<std::string>{"ytb_redy|120", "ytb_ctme|1", "ytb_ctme|2"}));
}

TEST_F(WebViewTest, ALinkGoesToTheSystemBrowserAndTheViewStaysLocal) {
  view.Navigate(server.Url("/player.html"));
  ASSERT_TRUE(WaitForTitle("ytb_redy|120"));
  view.ExecScript("document.getElementById('out').click()");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 30000));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/watch?v=abc"});
  // The title is set last in the same script, so seeing it shows that the refused window.open did
  // not stop the script and that both attempts have been made.
  view.ExecScript("location.href = 'javascript:void(0)'; window.open('https://example.org/'); note('still here')");
  ASSERT_TRUE(WaitForTitle("still here"));
  EXPECT_EQ(view.url().toString().toStdString(), server.Url("/player.html"));
  // The one entry is from the click above; window.open added none.
  EXPECT_EQ(opened.size(), 1u) << "only a clicked link leaves";
}

// The windows make their page through the library's loader: the same view, found by its entry.
TEST_F(WebViewTest, APageMadeThroughTheLoaderIsTheLocalView) {
  std::string error;
  WebPage* page = CreateWebPage(nullptr, [this](const std::string& url) { opened.push_back(url); }, &error);
  ASSERT_NE(page, nullptr) << error;
  // Made without a parent, the widget belongs to the test. It is the same object as page, so
  // deleting it here ends both and page must not be deleted as well.
  std::unique_ptr<QWidget> widget(page->Widget());
  ASSERT_NE(dynamic_cast<WebView*>(widget.get()), nullptr);
  std::vector<std::string> pageTitles;
  page->onTitle = [&](const std::string& t) { pageTitles.push_back(t); };
  widget->resize(400, 300);
  widget->show();
  page->Navigate(server.Url("/player.html"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !pageTitles.empty() && pageTitles.back() == "ytb_redy|120"; }, 30000));
  page->ExecScript("document.getElementById('out').click()");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.empty(); }, 30000));
  // The fixture's own view loads nothing in this test, so the address can only have come from the
  // page made by the loader.
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/watch?v=abc"});
}

}  // namespace
}  // namespace tb::browser
