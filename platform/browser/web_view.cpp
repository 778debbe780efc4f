/*
 * Shows local pages in a Qt WebEngine view and decides, for a navigation request, whether it
 * loads, goes to openExternal or is dropped. The page class holds that policy and the view
 * installs it on construction. Titles and script results come back through the view, which looks
 * up onTitle and onScriptResult at the moment of a report, so they may be set after the view is
 * made.
 */
#include "platform/browser/web_view.h"

#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <utility>

namespace tb::browser {
namespace {

bool IsWeb(const QUrl& url) { return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"); }

// Local pages only: file and in-memory pages load, a web address clicked goes outside.
class LocalPage : public QWebEnginePage {
 public:
  LocalPage(QObject* parent, std::function<void(const std::string&)> openExternal)
      : QWebEnginePage(parent), openExternal_(std::move(openExternal)) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (url.isLocalFile() || url.scheme() == QLatin1String("data") || url.scheme() == QLatin1String("about")) return true;
    // A local page's own test player may live on this machine's loopback.
    if (IsWeb(url) && (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost")) &&
        type != NavigationTypeLinkClicked)
      return true;
    // A link clicked inside a subframe is refused without going outside.
    if (type == NavigationTypeLinkClicked && isMainFrame && IsWeb(url) && openExternal_)
      openExternal_(url.toString(QUrl::FullyEncoded).toStdString());
    return false;
  }
  // With no page to load into, window.open shows nothing and never reaches openExternal.
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  std::function<void(const std::string&)> openExternal_;
};

}  // namespace

WebView::WebView(QWidget* parent, std::function<void(const std::string&)> openExternal)
    : QWebEngineView(parent) {
  setPage(new LocalPage(this, std::move(openExternal)));
  page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  connect(this, &QWebEngineView::titleChanged, this, [this](const QString& title) {
    const std::string text = title.toStdString();
    if (!text.empty() && onTitle) onTitle(text);
  });
}

void WebView::Navigate(const std::string& url) { load(QUrl(QString::fromStdString(url))); }

void WebView::ExecScript(const std::string& code) {
  // The call returns before the script has run; its value arrives later in the callback. A script
  // without a value gives an empty text and is not reported.
  page()->runJavaScript(QString::fromStdString(code), [this](const QVariant& result) {
    const std::string text = result.toString().toStdString();
    if (!text.empty() && onScriptResult) onScriptResult(text);
  });
}

}  // namespace tb::browser

// The library's one entry, found by name at the first page (web_page.cpp).
extern "C" __attribute__((visibility("default"))) tb::browser::WebPage* TbBrowserCreatePage(
    QWidget* parent, std::function<void(const std::string&)>* openExternal) {
  // The pointer leads to a parameter of CreateWebPage that ends with that call, so the function is
  // moved into the view here.
  return new tb::browser::WebView(parent, std::move(*openExternal));
}
