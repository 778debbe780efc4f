// The notification area: the vendor's notice in the notices frame, its icons, and the banner.
#include <QDate>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

#include "app/mainw/notice_panel.h"
#include "app/mainw/window_look.h"
#include "controls/window_helpers.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "platform/os/special_folders.h"
#include "remote/vendor_notice.h"
#include "settings/interface_pictures.h"
#include "texts/language_loading.h"

namespace tb {
namespace {

// A notice's link opens in the desktop's browser, and only as a web address: "www.x.org"
// is taken as http, any other scheme is refused.
void OpenNoticeLink(const std::string& link) {
  // fromUserInput gives a bare host the http scheme but turns an absolute path into a file
  // address, so the scheme is tested on the result: "/tmp/a" becomes a file address and is dropped
  // silently.
  const QUrl url = QUrl::fromUserInput(QString::fromStdString(link).trimmed());
  if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) return;
  QDesktopServices::openUrl(url);
}

}  // namespace

using namespace look;

void NoticePanel::Create(QWidget* window) {
  // Places inside the frame count from its own corner. Frame and icon share a right edge, 792 +
  // 232 = 992 + 32 = 1024, which PlaceAtRight keeps at other widths.
  FrameNotifications = MakeFrame(window, {792, 53, 232, 164}, kFrameBack);
  LabelMessage[0] = MakeLabel(FrameNotifications, {}, {10, 26, 212, 90}, kLabelText, 9.75);
  LabelMessage[0]->setWordWrap(true);
  LabelMessage[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelMessage[1] = MakeLabel(FrameNotifications, {}, {10, 124, 120, 20}, kNoticeText, 9.75);
  QFont underlined = LabelMessage[1]->font();
  underlined.setUnderline(true);
  LabelMessage[1]->setFont(underlined);
  LabeNotifyclose = MakeLabel(FrameNotifications, QStringLiteral("x"), {212, 2, 14, 18}, kLabelText, 12, true);
  FrameNotifications->hide();
  ImageNotify = MakeImage(window, {992, 56, 32, 32});
  ImageNotify->hide();

  FrameIBanner = MakeFrame(window, {280, 60, 468, 60}, kFrameBack);
  LabelBannerClose = MakeLabel(FrameIBanner, QStringLiteral("x"), {452, 0, 14, 18}, kLabelText, 12, true);
  FrameIBanner->hide();
  for (QLabel* l : {LabelMessage[0], LabelMessage[1], LabeNotifyclose, LabelBannerClose}) {
    l->setCursor(Qt::PointingHandCursor);
  }
  // A QLabel has no signal for a plain click, so clicks reach the panel through eventFilter; a
  // label missing here would never act on one.
  for (QLabel* l : {LabelMessage[0], LabelMessage[1], LabeNotifyclose, LabelBannerClose, ImageNotify}) {
    l->installEventFilter(this);
  }
}

// The release of the left button counts as the click. The event type is tested first because the
// cast holds only for a mouse event; whatever is not handled here goes on to the base class.
bool NoticePanel::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
    return QObject::eventFilter(watched, e);
  }
  if (watched == LabelMessage[0]) LabelMessage_Click(0);
  else if (watched == LabelMessage[1]) LabelMessage_Click(1);
  else if (watched == LabeNotifyclose) LabeNotifyclose_Click();
  else if (watched == LabelBannerClose) LabelBannerClose_Click();
  else if (watched == ImageNotify) ImageNotify_Click();
  else return QObject::eventFilter(watched, e);
  return true;
}

void NoticePanel::CheckVendorNotice() {
  const std::string welcome = InterfaceTexts().GetOr(
      "welcome_to_tamboro_thank_you_for",
      "Welcome to Tamboro \r\n Thank you for choosing one of our products, we remind you that you can find all "
      "the details, information and contacts on our website");
  VendorNoticeText& n = VendorNotice;
  // Filled by position, so the order must stay id, caption, link, extra. It is a copy, which the
  // assignment to n below does not touch.
  const remote::VendorNotice current{n.NoticeId, n.NoticeCaption, n.NoticeLink, n.NoticeExtra};
  // The program holds no user identifier at the vendor's.
  const remote::VendorNoticeResult result =
      remote::CheckVendorNotice(os::ProgramDataFolder(), "", LanguageCode(), welcome, current, QDate::currentDate());
  // Stored before either branch, since both methods below fill the labels from VendorNotice.
  // Without a redraw the new text is kept but the labels stay as they were.
  n = {result.notice.id, result.notice.caption, result.notice.link, result.notice.extra};
  if (!result.redraw) return;
  if (result.isNew) {
    ShowVendorNotice();
  } else {
    ResetNotifyArea();
  }
}

// Fills the frame's labels without opening the frame: only the icon appears, and a click on it
// shows the text.
void NoticePanel::ShowVendorNotice() {
  ImageNotify->setPixmap(QPixmap::fromImage(InterfacePictures().notify2));
  ImageNotify->setToolTip(QTx("you_have_a_new_message", "You have a new message"));
  ImageNotify->show();
  LabelMessage[1]->setText(QTx("details", "Details"));
  LabelMessage[1]->setToolTip(QString::fromStdString(VendorNotice.NoticeLink));
  LabelMessage[0]->setText(QString::fromStdString(VendorNotice.NoticeCaption));
  emit NoticeMarkShown(true);
}

// Leaves the frame itself open or closed as it was; callers that want it gone hide it themselves.
void NoticePanel::ResetNotifyArea() {
  ImageNotify->hide();
  ImageNotify->setToolTip(QTx("notification_center", "Notification Center"));
  LabelMessage[1]->setText(QTx("details", "Details"));
  LabelMessage[1]->setToolTip(QString::fromStdString(VendorNotice.NoticeLink));
  LabelMessage[0]->setText(QString::fromStdString(VendorNotice.NoticeCaption));
  emit NoticeMarkShown(false);
}

void NoticePanel::ImageNotify_Click() { FrameNotifications->show(); }

// Both labels do the same, so the index goes unused. A three-character link such as "a.b" closes
// the frame, while one of four goes to OpenNoticeLink and leaves the frame open. Either way the
// notice then counts as read.
void NoticePanel::LabelMessage_Click(int) {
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

// Clears the new-notice mark but, unlike a click on the message, writes no notify.nfy.
void NoticePanel::LabeNotifyclose_Click() {
  FrameNotifications->hide();
  ResetNotifyArea();
}

void NoticePanel::LabelBannerClose_Click() { FrameIBanner->hide(); }

void NoticePanel::PlaceAtRight(int width) {
  // Each keeps its own width: in a window 1280 wide the icon starts at 1248 and a frame of 232 at
  // 1048.
  MoveLeft(ImageNotify, width - ImageNotify->width());
  MoveLeft(FrameNotifications, width - FrameNotifications->width());
}

}  // namespace tb
