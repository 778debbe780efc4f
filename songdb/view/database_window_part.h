#pragma once
// What the database window's parts build their controls with: the texts, the buttons and
// labels at their places, and the framed boxes that lie over the grid.
#include <QRect>
#include <QString>

#include <string>
#include <vector>

#include "controls/placed_controls.h"

class QFrame;

namespace tb {
class UComboBox;
}

namespace tb::dbview {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

inline KawButton* Button(QWidget* parent, const QString& caption, int x, int y, int w, int h = 22) {
  return PlacedButton(parent, caption, QRect(x, y, w, h));
}

inline QLabel* Label(QWidget* parent, const QString& text, int x, int y, int w, int h = 18) {
  return PlacedLabel(parent, text, QRect(x, y, w, h));
}

// The entries in place of the box's own, drawn once when all are in.
void FillCombo(UComboBox* box, const std::vector<std::string>& entries);

// A box over the grid, w by h, filled so that the rows do not show through it; hidden until
// it is opened.
QFrame* OverGridBox(QWidget* parent, int w, int h);
// The box in the middle of the window (dx to the right of it), shown above the rest.
void ShowInMiddle(QFrame* box, const QWidget& window, int dx = 0);

}  // namespace tb::dbview
