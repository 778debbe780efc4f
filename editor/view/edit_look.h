#pragma once
// What the song editor's parts share to show their controls.
#include <QColor>
#include <QLabel>
#include <QPalette>

namespace tb {

// A label's text colour, written only when it changes (the refresh runs ten times a second).
inline void SetTextColour(QLabel* label, const QColor& colour) {
  if (label->palette().color(QPalette::WindowText) == colour) return;
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

}  // namespace tb
