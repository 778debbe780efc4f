#pragma once
#include <QLabel>
#include <QRect>
#include <QString>

#include "controls/kaw_button.h"

namespace tb {

// A button or a label made at its place on a window.
inline KawButton* PlacedButton(QWidget* parent, const QString& caption, QRect at) {
  auto* b = new KawButton(caption, parent);
  b->setGeometry(at);
  return b;
}

inline QLabel* PlacedLabel(QWidget* parent, const QString& text, QRect at) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(at);
  return l;
}

}  // namespace tb
