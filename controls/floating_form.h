#pragma once
#include <QPointF>
#include <QWidget>

namespace tb {

// A panel the user drags with the left button inside the window that holds it, never past
// that window's top and left edges, and kept from its right and bottom edges where it fits.
class FloatingForm : public QWidget {
  Q_OBJECT
 public:
  explicit FloatingForm(QWidget* parent = nullptr);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  QPointF anchor_;  // where the left button went down, in the panel's pixels
};

}  // namespace tb
