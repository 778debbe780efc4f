// The window's moves, which fit its outer frame.
#include "app/mainw/mainw.h"

namespace tb {

void Mainw::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  OuterFrame.FitOuterGeometry();
}

}  // namespace tb
