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

void ShowInMiddle(QFrame* box, const QWidget& window) {
  box->move(window.width() / 2 - box->width() / 2, window.height() / 2 - box->height() / 2);
  box->show();
  box->raise();
}

}  // namespace tb::dbview
