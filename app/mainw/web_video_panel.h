#pragma once
#include <QObject>

#include <string>

#include "video/web_video.h"

class QFrame;
class QImage;
class QLabel;
class QPushButton;
class QRect;
class QWidget;

namespace tb {
namespace browser {
class WebPage;
}

// The web videos' frame FrameYoutube over the window's centre: the embedded browser, made
// when the first web page is shown (a plain panel until then), and the button that imports
// the web video playing into the song database. The frame shows while the web-video mode
// lasts. It is the web-video module's video::WebVideoHost.
class WebVideoPanel : public QObject, public video::WebVideoHost {
  Q_OBJECT
 public:
  // window: the frame stands on it, and the import and search windows open over it.
  void Create(QWidget* window);
  // The import button's caption in the interface's language.
  void SetCaptions();
  // The page at url, or, when the browser's library cannot run, why not.
  void Navigate(const std::string& url) override;
  void ExecScript(const std::string& code) override;
  bool AcceptTerms(const std::string& termsAddress) override;
  void CheckForNewVersion() override;
  // "YouTube Video Songs".
  void OpenYoutubeSearch();
  // Imports the web video that plays (not one of the database) into the song database.
  void CmdImport_Click();
  // The frame in its place, or across the karaoke area; the web page lies in it with its
  // border outside.
  void Place(const QRect& r);
  void PlaceAcross(int left, int width);
  // The web page as tall as the frame again, its border outside.
  void FitBrowserHeight();
  bool Shown() const;  // while the web-video mode lasts
  // What the browser shows on the window; a null image while the frame is hidden.
  QImage BrowserPicture() const;
  QFrame* FrameYoutube = nullptr;
  QWidget* WebBrowser1 = nullptr;
  QPushButton* CmdImport = nullptr;

 private:
  // The browser, made at the first page; nullptr when its library cannot run.
  browser::WebPage* WebPage();
  QWidget* window_ = nullptr;
  browser::WebPage* webPage_ = nullptr;
  std::string webPageError_;  // why the browser's library could not be loaded
  QLabel* webVideoOffNotice_ = nullptr;
};

}  // namespace tb
