#pragma once
// What the media explorer's parts share to make their controls.
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QString>
#include <QTableView>

#include <string_view>

namespace tb::explorer {

// The panes' width until the splitter moves it.
inline constexpr int kPaneWidth = 210;

inline QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

inline void SetFontSize(QWidget* w, int points) {
  QFont f = w->font();
  f.setPointSize(points);
  w->setFont(f);
  if (auto* table = qobject_cast<QTableView*>(w)) table->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
}

// The explorer's buttons never take the keys from the grid.
inline QPushButton* Button(QWidget* parent, const char* caption, bool checkable = false) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setCheckable(checkable);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// A font step of the explorer's lists and grid: two points, within 8 to 24.
inline int SteppedFontSize(int size, bool shrink) {
  if (shrink ? size > 8 : size < 24) return size + (shrink ? -2 : 2);
  return size;
}

}  // namespace tb::explorer
