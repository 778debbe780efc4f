#pragma once
// What the song editor's parts share to show their controls.
#include <QColor>
#include <QLabel>
#include <QPalette>

#include "controls/kaw_button.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"

namespace tb {

// The column of the lower views' buttons at the panel's right, from the mixer frame's top.
inline constexpr int kColumnWidth = 100, kColumnMargin = 10;
inline constexpr int kLowerViewTop = 212;

// Yes to a warning's question.
inline bool AskYes(QWidget* owner, const char* slot, const char* text) {
  return DialogBox().QueryEx(owner, Tx(slot, text), Tx("warning_title", "Warning!"), DialogBox().YesNo(), 0,
                             false) == 1;
}

inline KawButton* ColumnButton(QWidget* panel, const char* slot, const char* caption, int y) {
  auto* b = new KawButton(QString::fromStdString(Tx(slot, caption)), panel);
  b->setGeometry(0, y, kColumnWidth, 24);
  return b;
}

// A label's text colour, written only when it changes (the refresh runs ten times a second).
inline void SetTextColour(QLabel* label, const QColor& colour) {
  if (label->palette().color(QPalette::WindowText) == colour) return;
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, colour);
  label->setPalette(p);
}

}  // namespace tb
