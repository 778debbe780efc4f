// The title bar's own buttons and the window's outer geometry.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QWindow>

#include "app/mainw/mainw.h"
#include "controls/window_helpers.h"
#include "core/interface_texts.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"

namespace tb {

void Mainw::StartWindowed(const QRect& geometry) {
  setWindowFlag(Qt::FramelessWindowHint, false);
  setWindowTitle(windowTitle());
  setWindowState(Qt::WindowNoState);
  StatusBar.LabelMaximize->setPixmap(QPixmap::fromImage(InterfacePictures().windowed));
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

void Mainw::Labelminimize_Click() { showMinimized(); }

void Mainw::LabelClose_Click() { ExitPrg_Click(false); }

}  // namespace tb
