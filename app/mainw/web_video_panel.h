#pragma once
#include <QObject>

#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace tb {
namespace browser {
class WebPage;
}

// The web videos' frame FrameYoutube over the window's centre: the embedded browser, made
// when the first web page is shown (a plain panel until then), and the button that imports
// the web video playing into the song database. The frame shows while the web-video mode
// lasts.
class WebVideoPanel : public QObject {
  Q_OBJECT
 public:
  // window: the frame stands on it, and the import and search windows open over it.
  void Create(QWidget* window);
  browser::WebPage* WebPage();
  // The page at url, or, when the browser's library cannot run, why not.
  void Navigate(const std::string& url);
  void ExecScript(const std::string& code);
  // "YouTube Video Songs".
  void OpenYoutubeSearch();
  // Imports the web video that plays (not one of the database) into the song database.
  void CmdImport_Click();
  QFrame* FrameYoutube = nullptr;
  QWidget* WebBrowser1 = nullptr;
  QPushButton* CmdImport = nullptr;

 private:
  QWidget* window_ = nullptr;
  browser::WebPage* webPage_ = nullptr;
  std::string webPageError_;  // why the browser's library could not be loaded
  QLabel* webVideoOffNotice_ = nullptr;
};

}  // namespace tb
