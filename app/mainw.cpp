#include "app/mainw.h"

namespace tb {

Mainw::Mainw(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Tamboro Pro 16.0"));
  resize(1024, 700);
}

}  // namespace tb
