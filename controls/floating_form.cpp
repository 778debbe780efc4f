#include "controls/floating_form.h"

#include <QMouseEvent>

#include "platform/forms/forms.h"

namespace tb {

FloatingForm::FloatingForm(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  // Its design size, 7215 x 3975 twips.
  resize(forms::Twips(7215), forms::Twips(3975));
}

void FloatingForm::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) anchor_ = e->position();
}

void FloatingForm::mouseMoveEvent(QMouseEvent* e) {
  if (e->buttons() != Qt::LeftButton) return;
  const QPointF moved = e->position() - anchor_;
  int left = x() + static_cast<int>(moved.x());
  int top = y() + static_cast<int>(moved.y());
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  // The right and bottom edges come last: a panel larger than its window ends past the left
  // or top edge.
  const QWidget* limits = window();
  if (left + width() > limits->width()) left = limits->width() - width();
  if (top + height() > limits->height()) top = limits->height() - height();
  move(left, top);
}

}  // namespace tb
