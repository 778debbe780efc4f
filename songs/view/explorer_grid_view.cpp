/*
 * Shows the media grid as a table with a single cursor, and decides which cells may be edited and
 * how the cursor is coloured. Callers count rows from 1 while the model counts from 0, so the row
 * methods convert between the two. The three cursor states share one palette setter.
 */
#include "songs/view/explorer_grid_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

namespace tb {
namespace {

constexpr int kWheelLines = 5;

QColor SystemHighlight() { return QApplication::palette().color(QPalette::Active, QPalette::Highlight); }

}  // namespace

ExplorerGridView::ExplorerGridView(MediaGridModel& grid, QWidget* parent) : QTableView(parent), grid_(grid) {
  setModel(&grid_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(20);
  horizontalHeader()->setStretchLastSection(true);
}

bool ExplorerGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Qt passes AllEditTriggers when editing is started from code, so EditTitle can open column 1
  // although users can start editing only in columns 2 and 3.
  if (trigger == AllEditTriggers) return QTableView::edit(index, trigger, event);
  if (index.column() != 2 && index.column() != 3) return false;
  if (trigger == AnyKeyPressed) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    const char16_t c = text.size() == 1 ? text.front().unicode() : 0;
    // Typing starts an edit only with unaccented letters, digits and the signs from ! to /. A
    // space, with code 32, does not.
    if (!((c >= 33 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122))) return false;
  }
  return QTableView::edit(index, trigger, event);
}

int ExplorerGridView::CurrentRow() const {
  const QModelIndex i = currentIndex();
  // Without a current cell the first row is reported, so an empty grid gives 1 as well.
  return i.isValid() ? i.row() + 1 : 1;
}

void ExplorerGridView::SetCurrentRow(int row) {
  // With Rows() at 5, rows 1 to 4 are accepted and become model rows 0 to 3; others leave the
  // cursor alone.
  if (row < 1 || row >= grid_.Rows()) return;
  // Without a current cell the column is -1, which becomes 1; column 0 is never chosen.
  const int col = std::max(currentIndex().column(), 1);
  setCurrentIndex(grid_.index(row - 1, col));
}

void ExplorerGridView::ShowRowAtTop(int row) {
  SetCurrentRow(row);
  scrollTo(currentIndex(), QAbstractItemView::PositionAtTop);
}

void ExplorerGridView::EditTitle() {
  setCurrentIndex(grid_.index(CurrentRow() - 1, 1));
  // The base class is named because the override above hides its one-argument edit.
  QAbstractItemView::edit(currentIndex());
}

// The header row tells the modes apart: dark grey over the files, teal over the F10 list.
void ExplorerGridView::ShowHeaderColour(bool f10Mode) {
  horizontalHeader()->setStyleSheet(
      QString("QHeaderView::section { background: %1; color: white; border: 1px solid rgb(128,128,128); }")
          .arg(f10Mode ? "rgb(64,128,128)" : "rgb(64,64,64)"));
}

void ExplorerGridView::ShowCursorFocused() { SetSelectionColour(SystemHighlight()); }

// Without the focus the cursor cell stays visible in light grey, its text black to be read.
void ExplorerGridView::ShowCursorUnfocused() { SetSelectionColour(QColor(0xDC, 0xDC, 0xDD), Qt::black); }

void ExplorerGridView::ShowCursorHeld() { SetSelectionColour(Qt::red); }

void ExplorerGridView::SetSelectionColour(const QColor& colour, std::optional<QColor> text) {
  QPalette p = palette();
  p.setColor(QPalette::Highlight, colour);
  p.setColor(QPalette::HighlightedText,
             text.value_or(QApplication::palette().color(QPalette::Active, QPalette::HighlightedText)));
  setPalette(p);
}

void ExplorerGridView::ApplyColumnWidths(const std::array<int32_t, kMediaColumns>& widths) {
  for (int c = 0; c < kMediaColumns; ++c) {
    const int32_t px = widths[static_cast<size_t>(c)];
    // A width of zero or less keeps the column as it is.
    if (px > 0) setColumnWidth(c, px);
  }
}

void ExplorerGridView::ScrollByWheel(int rotation) {
  if (rotation == 0) return;
  QScrollBar* bar = verticalScrollBar();
  // Only the sign of the rotation counts: 120 and 240 both move up by 5 steps, and the scroll bar
  // stops at its ends.
  bar->setValue(bar->value() + (rotation > 0 ? -kWheelLines : kWheelLines));
}

}  // namespace tb
