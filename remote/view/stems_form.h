#pragma once
// "Tamboro AI audio processor": in this system a window with a close button and nothing else.
#include <QWidget>

namespace tb {

class KawButton;

class Stems_Form : public QWidget {
  Q_OBJECT
 public:
  explicit Stems_Form(QWidget* parent = nullptr);
  KawButton* ButtonClose = nullptr;
};

}  // namespace tb
