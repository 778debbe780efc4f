// The web videos on the main window: the embedded browser of FrameYoutube, the web-video
// mode the module raises, and the search window.
#include <QLabel>
#include <QPushButton>

#include "app/mainw/mainw.h"
#include "app/version_check.h"
#include "karaoke/view/karaoke_monitor.h"
#include "controls/form_dialog.h"
#include "controls/kaw_button.h"
#include "controls/window_helpers.h"
#include "midi/midi_events.h"
#include "platform/browser/web_page.h"
#include "songdb/song_settings.h"
#include "songdb/song_state.h"
#include "songdb/view/list_imports.h"
#include "songs/song_road.h"
#include "songs/songs_events.h"
#include "video/view/form_youtube.h"
#include "video/web_video.h"

namespace tb {

browser::WebPage* Mainw::WebPage() {
  if (webPage_ || !browser::WebEngineCanRun()) return webPage_;
  webPage_ = browser::CreateWebPage(FrameYoutube, [](const std::string& url) { OpenUrl(url); }, &webPageError_);
  if (!webPage_) return nullptr;
  QWidget* page = webPage_->Widget();
  page->setGeometry(WebBrowser1->geometry());
  webPage_->onTitle = video::OnWebTitle;
  webPage_->onScriptResult = video::OnWebScriptResult;
  delete WebBrowser1;
  WebBrowser1 = page;
  page->show();
  CmdImport->raise();
  return webPage_;
}

void Mainw::Navigate(const std::string& url) {
  if (browser::WebPage* page = WebPage()) {
    page->Navigate(url);
    return;
  }
  // Chromium refuses to run as root with its sandbox, and the program never turns it off.
  if (!webVideoOffNotice_) {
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

void Mainw::ExecScript(const std::string& code) {
  if (webPage_) webPage_->ExecScript(code);
}

bool Mainw::AcceptTerms(const std::string& termsAddress) {
  return ShowFormDialog(QTx("ytb_terms_caption", "Accept YOUTUBE's terms of service?").toStdString(),
                        QTx("ytb_info3", "The use of streaming YOUTUBE files is subject to acceptance of YOUTUBE'S TERMS OF SERVICE.").toStdString(),
                        QTx("ytb_private_use", "It is allowed to use the Youtube service ONLY AND EXCLUSIVELY for private use").toStdString(),
                        QTx("ytb_read_terms", "Read YOUTUBE TERMS OF SERVICE").toStdString(), termsAddress,
                        QTx("ytb_terms_check", "I have read the YouTube terms of service and accept.").toStdString(), false, false, this);
}

void Mainw::CheckForNewVersion() { tb::CheckForNewVersion(false, 0, false); }

void Mainw::OpenYoutubeSearch() {
  auto* form = new video::FormYoutube(
      this, [](QWidget* over, const std::string& link, const std::string& title, const std::string& artist) {
        ImportWebVideoIntoDatabase(over, link, title, artist, "", "");
      });
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->show();
}

void Mainw::CmdImport_Click() {
  const SongSettings& s = CurrentSongSettings();
  ImportWebVideoIntoDatabase(this, CurrentSongSlot().File, CurrentSongSlot().Title, s.Interpreter, s.Author, s.KeyText);
  setEnabled(true);
}

void Mainw::ConnectWebVideo() {
  CmdImport = new QPushButton(QTx("ytb_import_tip", "Import into Database"), FrameYoutube);
  CmdImport->setGeometry(8, 8, 160, 28);
  CmdImport->hide();
  connect(CmdImport, &QPushButton::clicked, this, &Mainw::CmdImport_Click);
  video::WebVideoEvents& ev = video::WebEvents();
  connect(&ev, &video::WebVideoEvents::WebVideoModeEntered, this, [this](bool showTablet) {
    FrameYoutube->show();
    FrameYoutube->raise();  // over the logo and the song pictures
    Transport.vbkMix->setEnabled(false);
    Transport.vbkFade->setEnabled(false);
    SongTitles.LabelEvents->hide();
    DisplayTick.StartTimerLed();
    if (showTablet) {
      CommandTablet->show();
      CommandTablet->raise();
    }
  });
  connect(&ev, &video::WebVideoEvents::ImportButtonFollowsFrame, this,
          [this] { CmdImport->setVisible(FrameYoutube->isVisible()); });
  connect(&ev, &video::WebVideoEvents::MonitorPicturesHideRequested, this, [this] {
    if (!KarMonitorWindow) return;
    KarMonitorWindow->ImageLogo->hide();
    KarMonitorWindow->ImageCDG->hide();
  });
  connect(&ev, &video::WebVideoEvents::WebVideoModeLeft, this, [this] {
    FrameYoutube->hide();
    CmdImport->hide();
    CommandTablet->hide();
    for (KawButton* b : {Transport.vbkRw, Transport.vbkFF, Transport.vbkPause, Transport.vbkMix, Transport.vbkFade}) b->setEnabled(true);
  });
  connect(&ev, &video::WebVideoEvents::TotalTimeShown, this,
          [](const std::string& text) { emit midi::Events().CaptionChanged(midi::Caption::TotMillsc, text); });
  connect(&ev, &video::WebVideoEvents::TitleShown, this, [](const std::string& title, int32_t bgr) {
    emit midi::Events().CaptionChanged(midi::Caption::LabelTitle, title);
    emit songs::Events().TitleColourSet(bgr);
  });
  connect(&ev, &video::WebVideoEvents::NextInListRequested, this, [] { LoadNextInList(); });
  connect(&ev, &video::WebVideoEvents::TestTimerStopRequested, this, [this] { TimerYtbTest.stop(); });
}

}  // namespace tb
