#include "app/mainw.h"

#include "app/single_instance.h"

namespace tb {

Mainw::Mainw(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QString::fromLatin1(kMainWindowTitle));
  resize(1024, 700);
}

}  // namespace tb
