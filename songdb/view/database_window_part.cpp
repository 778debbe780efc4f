#include "songdb/view/database_window_part.h"

#include <QFrame>

namespace tb::dbview {

QFrame* OverGridBox(QWidget* parent, int w, int h) {
  auto* box = new QFrame(parent);
  box->setFrameShape(QFrame::Box);
  box->setAutoFillBackground(true);
  box->resize(w, h);
  box->hide();
  return box;
}

}  // namespace tb::dbview
