#pragma once
#include <QWebEngineView>
#include <functional>
#include <string>

#include "platform/browser/web_page.h"

namespace tb::browser {

// The embedded browser: a Qt WebEngine view that stays on local pages. A link clicked in it
// goes, http or https only, to the system browser (openExternal); every other navigation
// away from a local page is refused. Built into the browser library (web_page.h).
class WebView : public QWebEngineView, public WebPage {
  Q_OBJECT
 public:
  explicit WebView(QWidget* parent, std::function<void(const std::string&)> openExternal);

  QWidget* Widget() override { return this; }
  void Navigate(const std::string& url) override;
  void ExecScript(const std::string& code) override;
};

}  // namespace tb::browser
