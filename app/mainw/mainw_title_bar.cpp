// The window's moves, which fit its outer frame, and the notice timer.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "app/mainw/mainw.h"
#include "controls/window_helpers.h"
#include "core/interface_texts.h"
#include "settings/program_settings.h"

namespace tb {

void Mainw::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  OuterFrame.FitOuterGeometry();
}

void Mainw::ShowNotification(const QString& text) {
  LyricArea.LabelSave->setText(text);
  LyricArea.LabelSave->show();
  Notify.EnableTimerNotify();
}

void Mainw::EnableTimerNotify() {
  // Enabling a running timer leaves its count as it is.
  if (!Notify.TimerNotify.isActive()) Notify.TimerNotify.start();
}

void Mainw::TimerNotify_Timer() {
  LyricArea.LabelSave->hide();
  Notify.TimerNotify.stop();
  SongList.TextRS->clear();
  SongList.TextRS->hide();
  if (Settings().hideT) Tablet.FrameTablet->hide();
  if (!Activation.StartupChecksDone) {
    // The first tick comes a second after the first activation; every later one after three.
    Notify.TimerNotify.setInterval(3000);
    Activation.StartupChecksDone = true;
    Notices.CheckVendorNotice();
  }
}

void Mainw::ImageLogo_DblClick() { ToggleMainBars(); }

}  // namespace tb
