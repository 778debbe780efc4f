/*
 * Builds a small fixed-size window that stays on top; its Close button closes and thereby deletes
 * it, so it is created with new.
 */
#include "remote/view/stems_form.h"

#include "controls/kaw_button.h"

namespace tb {

Stems_Form::Stems_Form(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Tamboro AI audio processor");
  // 3000 twips high.
  setFixedSize(360, 200);
  ButtonClose = new KawButton("Close", this);
  ButtonClose->setGeometry(260, 160, 88, 28);
  connect(ButtonClose, &KawButton::Click, this, &QWidget::close);
}

}  // namespace tb
