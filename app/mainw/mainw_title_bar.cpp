// The title bar's own buttons, the notices frame and the notice timer.
#include <QDate>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QWindow>

#include "app/mainw/mainw.h"
#include "controls/window_helpers.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "platform/os/special_folders.h"
#include "remote/vendor_notice.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

// A notice's link opens in the desktop's browser, and only as a web address: "www.x.org"
// is taken as http, any other scheme is refused.
void OpenNoticeLink(const std::string& link) {
  const QUrl url = QUrl::fromUserInput(QString::fromStdString(link).trimmed());
  if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) return;
  QDesktopServices::openUrl(url);
}

}  // namespace

void Mainw::StartWindowed(const QRect& geometry) {
  setWindowFlag(Qt::FramelessWindowHint, false);
  setWindowTitle(windowTitle());
  setWindowState(Qt::WindowNoState);
  LabelMaximize->setPixmap(QPixmap::fromImage(InterfacePictures().windowed));
  setGeometry(geometry);
}

void Mainw::SetOuterGeometry(const QRect& outer) {
  outerGeometryPending_ = outer;
  setGeometry(outer);
  FitOuterGeometry();
}

void Mainw::FitOuterGeometry() {
  if (outerGeometryPending_.isNull()) return;
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  if (windowFlags().testFlag(Qt::FramelessWindowHint)) {
    outerGeometryPending_ = QRect();
    return;
  }
  // A window manager tells the frame only once the window shows framed.
  if (!isVisible() || frame.isNull()) return;
  const QRect outer = outerGeometryPending_;
  outerGeometryPending_ = QRect();
  setGeometry(outer.marginsRemoved(frame));
}

void Mainw::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  FitOuterGeometry();
}

void Mainw::ShowNotification(const QString& text) {
  LabelSave->setText(text);
  LabelSave->show();
  EnableTimerNotify();
}

void Mainw::EnableTimerNotify() {
  // Enabling a running timer leaves its count as it is.
  if (!TimerNotify.isActive()) TimerNotify.start();
}

void Mainw::TimerNotify_Timer() {
  LabelSave->hide();
  TimerNotify.stop();
  TextRS->clear();
  TextRS->hide();
  if (Settings().hideT) FrameTablet->hide();
  if (!StartupChecksDone) {
    // The first tick comes a second after the first activation; every later one after three.
    TimerNotify.setInterval(3000);
    StartupChecksDone = true;
    CheckVendorNotice();
  }
}

void Mainw::CheckVendorNotice() {
  const std::string welcome = InterfaceTexts().GetOr(
      "welcome_to_tamboro_thank_you_for",
      "Welcome to Tamboro \r\n Thank you for choosing one of our products, we remind you that you can find all "
      "the details, information and contacts on our website");
  VendorNoticeText& n = VendorNotice;
  const remote::VendorNotice current{n.NoticeId, n.NoticeCaption, n.NoticeLink, n.NoticeExtra};
  // The program holds no user identifier at the vendor's.
  const remote::VendorNoticeResult result =
      remote::CheckVendorNotice(os::ProgramDataFolder(), "", LanguageCode(), welcome, current, QDate::currentDate());
  n = {result.notice.id, result.notice.caption, result.notice.link, result.notice.extra};
  if (!result.redraw) return;
  if (result.isNew) {
    ShowVendorNotice();
  } else {
    ResetNotifyArea();
  }
}

void Mainw::ShowVendorNotice() {
  ImageNotify->setPixmap(QPixmap::fromImage(InterfacePictures().notify2));
  ImageNotify->setToolTip(QTx("you_have_a_new_message", "You have a new message"));
  ImageNotify->show();
  LabelMessage[1]->setText(QTx("details", "Details"));
  LabelMessage[1]->setToolTip(QString::fromStdString(VendorNotice.NoticeLink));
  LabelMessage[0]->setText(QString::fromStdString(VendorNotice.NoticeCaption));
  ImageStdNotify->setPixmap(QPixmap::fromImage(InterfacePictures().notify4));
}

void Mainw::ResetNotifyArea() {
  ImageNotify->hide();
  ImageNotify->setToolTip(QTx("notification_center", "Notification Center"));
  LabelMessage[1]->setText(QTx("details", "Details"));
  LabelMessage[1]->setToolTip(QString::fromStdString(VendorNotice.NoticeLink));
  LabelMessage[0]->setText(QString::fromStdString(VendorNotice.NoticeCaption));
  ImageStdNotify->setPixmap(QPixmap::fromImage(InterfacePictures().notify3));
}

void Mainw::ImageNotify_Click() { FrameNotifications->show(); }

void Mainw::LabelMessage_Click(int) {
  // A link too short to be an address only closes the frame.
  if (QString::fromStdString(VendorNotice.NoticeLink).size() < 4) {
    FrameNotifications->hide();
  } else {
    OpenNoticeLink(VendorNotice.NoticeLink);
  }
  ResetNotifyArea();
  // From now on the vendor-notice check takes this notice as read.
  const VendorNoticeText& n = VendorNotice;
  SaveTextFile(os::ProgramDataFolder() + "/notify.nfy",
               n.NoticeId + "|" + n.NoticeCaption + "|" + n.NoticeLink + "|" + n.NoticeExtra, false);
}

void Mainw::LabeNotifyclose_Click() {
  FrameNotifications->hide();
  ResetNotifyArea();
}

void Mainw::LabelBannerClose_Click() { FrameIBanner->hide(); }

void Mainw::Labelminimize_Click() { showMinimized(); }

void Mainw::LabelClose_Click() { ExitPrg_Click(false); }

void Mainw::ImageLogo_DblClick() { ToggleMainBars(); }

}  // namespace tb
