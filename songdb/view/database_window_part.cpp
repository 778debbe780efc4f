#include "songdb/view/database_window_part.h"

#include <QFrame>

#include "controls/u_combo_box.h"
#include "songdb/view/database_part.h"
#include "songdb/view/database_window.h"

namespace tb {

DatabaseWindowPart::DatabaseWindowPart(DataBaseW& window) : QObject(&window), window_(window) {}

}  // namespace tb

namespace tb::dbview {

void FillCombo(UComboBox* box, const std::vector<std::string>& entries) {
  box->RedrawStop();
  box->CLEAR();
  for (const std::string& e : entries) box->AddItem(Q(e));
  box->RedrawOn();
}

QFrame* OverGridBox(QWidget* parent, int w, int h) {
  auto* box = new QFrame(parent);
  box->setFrameShape(QFrame::Box);
  box->setAutoFillBackground(true);
  box->resize(w, h);
  box->hide();
  return box;
}

void ShowInMiddle(QFrame* box, const QWidget& window, int dx) {
  box->move(dx + window.width() / 2 - box->width() / 2, window.height() / 2 - box->height() / 2);
  box->show();
  box->raise();
}

}  // namespace tb::dbview
