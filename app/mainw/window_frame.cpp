// The main window's outer frame: the windowed start, the geometry counted with the window
// manager's border.
#include <QWindow>

#include "app/mainw/mainw.h"
#include "app/mainw/window_frame.h"
#include "platform/forms/forms.h"
#include "settings/interface_pictures.h"

namespace tb {

void WindowFrame::StartWindowed(const QRect& geometry) {
  main_.setWindowFlag(Qt::FramelessWindowHint, false);
  main_.setWindowTitle(main_.windowTitle());
  main_.setWindowState(Qt::WindowNoState);
  status_.ShowSizeButton(InterfacePictures().windowed);
  main_.setGeometry(geometry);
}

void WindowFrame::SetOuterGeometry(const QRect& outer) {
  outerGeometryPending_ = outer;
  main_.setGeometry(outer);
  FitOuterGeometry();
}

void WindowFrame::FitOuterGeometry() {
  if (outerGeometryPending_.isNull()) return;
  const QMargins frame = main_.windowHandle() ? main_.windowHandle()->frameMargins() : QMargins();
  if (main_.windowFlags().testFlag(Qt::FramelessWindowHint)) {
    outerGeometryPending_ = QRect();
    return;
  }
  // A window manager tells the frame only once the window shows framed.
  if (!main_.isVisible() || frame.isNull()) return;
  const QRect outer = outerGeometryPending_;
  outerGeometryPending_ = QRect();
  main_.setGeometry(outer.marginsRemoved(frame));
}

int32_t WindowFrame::OuterWidthTwips() const { return forms::ToTwips(main_.frameGeometry().width()); }

}  // namespace tb
