#pragma once
#include <QWidget>

namespace tb {

// The main window. It grows with the main window's own work; for now it carries the title
// the second instance looks for and closes cleanly.
class Mainw : public QWidget {
  Q_OBJECT
 public:
  explicit Mainw(QWidget* parent = nullptr);
};

}  // namespace tb
