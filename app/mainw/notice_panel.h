#pragma once
#include <QObject>

#include <array>
#include <string>

class QFrame;
class QLabel;
class QWidget;

namespace tb {

// The notice of the notices frame, as the vendor-notice check leaves it.
struct VendorNoticeText {
  std::string NoticeId;       // "0" for the built-in welcome notice
  std::string NoticeCaption;  // shown in LabelMessage(0)
  std::string NoticeLink;     // opened by a click; the tool tip of LabelMessage(1)
  std::string NoticeExtra;    // sent with the notice and kept with it
};

// The notification area: the notices frame with the vendor's notice, its new-notice icon and the
// banner; whether the notice is new it tells the status bar's notice mark.
class NoticePanel : public QObject {
  Q_OBJECT
 public:
  void Create(QWidget* window);
  // The run's one check of the vendor's notice service.
  void CheckVendorNotice();
  // The notice shown as new.
  void ShowVendorNotice();
  // The notice area back to the notice read: no new-notice icon, the caption and its link.
  void ResetNotifyArea();
  // ImageNotify and the status bar's notice mark: the notices frame shows.
  void ImageNotify_Click();
  void LabelMessage_Click(int index);
  void LabeNotifyclose_Click();
  void LabelBannerClose_Click();
  // The notices frame and its icon at the right edge of a window this wide.
  void PlaceAtRight(int width);
  QFrame* FrameNotifications = nullptr;
  std::array<QLabel*, 2> LabelMessage{};
  QLabel* LabeNotifyclose = nullptr;
  QLabel* ImageNotify = nullptr;
  QFrame* FrameIBanner = nullptr;
  QLabel* LabelBannerClose = nullptr;
  VendorNoticeText VendorNotice;

 signals:
  // The notice shown as new, or as read.
  void NoticeMarkShown(bool newNotice);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
};

}  // namespace tb
