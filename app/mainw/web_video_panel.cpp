// The web videos' frame: the embedded browser, the import button, the search window and
// the video site's terms.
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>

#include "app/mainw/web_video_panel.h"
#include "app/mainw/window_look.h"
#include "app/version_check.h"
#include "controls/form_dialog.h"
#include "controls/window_helpers.h"
#include "platform/browser/web_page.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/view/list_imports.h"
#include "video/view/form_youtube.h"

namespace tb {

using namespace look;

void WebVideoPanel::Create(QWidget* window) {
  window_ = window;
  FrameYoutube = MakeFrame(window, {0, 53, 1024, 472}, kWindowBack);
  // The browser overlaps the frame by 2 pixels on each side, which the frame clips, hence 1028 by
  // 476 in a frame of 1024 by 472. This plain panel holds the spot until WebPage puts the real
  // page there.
  WebBrowser1 = MakePanel(FrameYoutube, {-2, -2, 1028, 476});
  FrameYoutube->hide();
  CmdImport = new QPushButton(FrameYoutube);
  CmdImport->setGeometry(8, 8, 160, 28);
  CmdImport->hide();
  connect(CmdImport, &QPushButton::clicked, this, &WebVideoPanel::CmdImport_Click);
  video::WebVideoEvents& ev = video::WebEvents();
  connect(&ev, &video::WebVideoEvents::WebVideoModeEntered, this, [this] {
    FrameYoutube->show();
    FrameYoutube->raise();  // over the logo and the song pictures
  });
  // Entering the web video mode shows the frame alone; the button waits for this event. isVisible
  // is also false while a parent is hidden.
  connect(&ev, &video::WebVideoEvents::ImportButtonFollowsFrame, this,
          [this] { CmdImport->setVisible(FrameYoutube->isVisible()); });
  connect(&ev, &video::WebVideoEvents::WebVideoModeLeft, this, [this] {
    FrameYoutube->hide();
    CmdImport->hide();
  });
}

void WebVideoPanel::SetCaptions() { CmdImport->setText(QTx("ytb_import_tip", "Import into Database")); }

// The page is made at the first call that needs it and kept. When the engine cannot run, or
// creation fails, the result is nullptr and the next call tries again.
browser::WebPage* WebVideoPanel::WebPage() {
  if (webPage_ || !browser::WebEngineCanRun()) return webPage_;
  webPage_ = browser::CreateWebPage(FrameYoutube, [](const std::string& url) { OpenUrl(url); }, &webPageError_);
  if (!webPage_) return nullptr;
  QWidget* page = webPage_->Widget();
  // The placeholder's geometry is read before it is deleted, and WebBrowser1 then points to the
  // page, so the placing methods below work on either.
  page->setGeometry(WebBrowser1->geometry());
  webPage_->onTitle = video::OnWebTitle;
  webPage_->onScriptResult = video::OnWebScriptResult;
  delete WebBrowser1;
  WebBrowser1 = page;
  // A child added to a parent already on screen stays hidden until it is shown. As the newest
  // sibling it also lies on top, so the button is raised over it.
  page->show();
  CmdImport->raise();
  return webPage_;
}

bool WebVideoPanel::Shown() const { return FrameYoutube->isVisible(); }

QImage WebVideoPanel::BrowserPicture() const {
  if (!Shown()) return {};
  // Both positions are added to get window pixels: with the frame at (0, 53) and the browser at
  // (-2, -2) the picture starts at (-2, 51).
  const QPoint at = FrameYoutube->pos() + WebBrowser1->pos();
  return window_->grab(QRect(at.x(), at.y(), WebBrowser1->width() - 12, WebBrowser1->height() - 4)).toImage();
}

void WebVideoPanel::Navigate(const std::string& url) {
  if (browser::WebPage* page = WebPage()) {
    page->Navigate(url);
    return;
  }
  // Chromium refuses to run as root with its sandbox, and the program never turns it off.
  if (!webVideoOffNotice_) {
    // The notice stands on the placeholder, which is still there because no page was made. Its
    // text is set anew at each call, since the reason can change.
    webVideoOffNotice_ = new QLabel(WebBrowser1);
    webVideoOffNotice_->setGeometry(20, 20, 900, 24);
    webVideoOffNotice_->setStyleSheet(QStringLiteral("color: white"));
  }
  webVideoOffNotice_->setText(
      browser::WebEngineCanRun()
          ? QString::fromStdString(webPageError_)
          : QTx("web_video_sandbox", "Web videos need QTWEBENGINE_DISABLE_SANDBOX=1 when the program runs as root."));
  webVideoOffNotice_->show();
}

void WebVideoPanel::ExecScript(const std::string& code) {
  // Uses the pointer and not WebPage(), so a script does not create the browser; without a page it
  // is dropped.
  if (webPage_) webPage_->ExecScript(code);
}

bool WebVideoPanel::AcceptTerms(const std::string& termsAddress) {
  return ShowFormDialog(QTx("ytb_terms_caption", "Accept YOUTUBE's terms of service?").toStdString(),
                        QTx("ytb_info3", "The use of streaming YOUTUBE files is subject to acceptance of YOUTUBE'S TERMS OF SERVICE.").toStdString(),
                        QTx("ytb_private_use", "It is allowed to use the Youtube service ONLY AND EXCLUSIVELY for private use").toStdString(),
                        QTx("ytb_read_terms", "Read YOUTUBE TERMS OF SERVICE").toStdString(), termsAddress,
                        QTx("ytb_terms_check", "I have read the YouTube terms of service and accept.").toStdString(), false, false, window_);
}

void WebVideoPanel::CheckForNewVersion() { tb::CheckForNewVersion(false, 0, false); }

void WebVideoPanel::OpenYoutubeSearch() {
  auto* form = new video::FormYoutube(
      window_, [](QWidget* over, const std::string& link, const std::string& title, const std::string& artist) {
        // A search hit brings link, title and artist; the last two arguments are those for which
        // CmdImport_Click has the song's author and key text.
        ImportWebVideoIntoDatabase(over, link, title, artist, "", "");
      });
  // No pointer to the form is kept: each call makes a new one, which deletes itself when closed.
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
}

void WebVideoPanel::CmdImport_Click() {
  const SongSettings& s = CurrentSongSettings();
  ImportWebVideoIntoDatabase(window_, CurrentSongSlot().File, CurrentSongSlot().Title, s.Interpreter, s.Author, s.KeyText);
  window_->setEnabled(true);
}

void WebVideoPanel::Place(const QRect& r) {
  // The browser keeps its offset of -2 and grows by 4 both ways, so a frame of 800 by 400 gets a
  // browser of 804 by 404.
  FrameYoutube->setGeometry(r);
  WebBrowser1->resize(r.width() + 4, r.height() + 4);
}

void WebVideoPanel::PlaceAcross(int left, int width) {
  look::PlaceAcross(FrameYoutube, left, width);
  SetWidth(WebBrowser1, width + 4);
}

// Takes the frame's present height, so the frame has to be given its height first.
void WebVideoPanel::FitBrowserHeight() { SetHeight(WebBrowser1, FrameYoutube->height() + 4); }

}  // namespace tb
