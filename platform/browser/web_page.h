#pragma once
#include <functional>
#include <string>

class QWidget;

namespace tb::browser {

// The embedded browser as the windows see it. Its library (Qt WebEngine, with Chromium and
// its drawing contexts) is mapped only when the first web page is made: a start without
// web videos does not pay for it.
class WebPage {
 public:
  virtual ~WebPage() = default;
  // The page's widget, owned by the parent it was made with.
  virtual QWidget* Widget() = 0;
  virtual void Navigate(const std::string& url) = 0;
  virtual void ExecScript(const std::string& code) = 0;

  // The page's title and a script's result, on the UI thread.
  std::function<void(const std::string&)> onTitle;
  std::function<void(const std::string&)> onScriptResult;
};

// A page of the embedded browser in parent; nothing, with the reason in *error, when its
// library cannot be loaded. A link clicked in it goes, http or https only, to openExternal.
WebPage* CreateWebPage(QWidget* parent, std::function<void(const std::string&)> openExternal, std::string* error);

// Qt WebEngine's Chromium refuses to start as root with its sandbox on: the program never
// turns it off itself, it asks for QTWEBENGINE_DISABLE_SANDBOX=1. False when it cannot run.
bool WebEngineCanRun();

// The browser library's file name, looked for beside the program first.
inline constexpr const char* kBrowserLibraryFile = "libTBBrowser.so";
// Its one entry: a new WebView as a WebPage.
inline constexpr const char* kBrowserLibraryEntry = "TbBrowserCreatePage";

}  // namespace tb::browser
