#pragma once
#include <QWebEngineView>
#include <functional>
#include <string>

namespace tb::browser {

// The embedded browser: a Qt WebEngine view that stays on local pages. A link clicked in it
// goes, http or https only, to the system browser (openExternal); every other navigation
// away from a local page is refused. Its title reaches onTitle and a script's result
// onScriptResult, on the UI thread.
class WebView : public QWebEngineView {
  Q_OBJECT
 public:
  explicit WebView(QWidget* parent, std::function<void(const std::string&)> openExternal);

  void Navigate(const std::string& url);
  void ExecScript(const std::string& code);

  std::function<void(const std::string&)> onTitle;
  std::function<void(const std::string&)> onScriptResult;
};

// Qt WebEngine's Chromium refuses to start as root with its sandbox on: the program never
// turns it off itself, it asks for QTWEBENGINE_DISABLE_SANDBOX=1. False when it cannot run.
bool WebEngineCanRun();

}  // namespace tb::browser
