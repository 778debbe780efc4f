#pragma once
#include <QTimer>
#include <QWidget>

#include "karaoke/chord_tracker.h"

namespace tb {

// The chord bar: a one-row grid of chord cells. In the scrolling bar cell 1 is the chord that
// sounds now and cell 0 the one before it; the paged bar highlights the current chord's cell.
// A chord change slides the scrolling bar one cell to the left (TimerScrollingChords), then the
// cells take their new texts. The main window and the karaoke monitor each have one.
class ChordBar : public QWidget {
  Q_OBJECT
 public:
  explicit ChordBar(QWidget* parent = nullptr);

  // Height, font, column count and width from the chord settings; the columns share
  // windowWidth. The extra column of smooth scrolling lies past the right edge.
  void LayoutChordGrid(int windowWidth);
  // The first "Chordbarcells" columns share width (the bar placed beside a panel).
  void ShareColumns(int width);
  int ColumnWidth() const { return columnWidth_; }
  int Columns() const { return columns_; }

  // The cells that differ from the chord bar's cells (see the tracker's HighlightChordCell).
  void HighlightChordCell(bool update);
  // Columns 0 to "Chordbarcells" - 1 emptied; repaint: painted again after every cell.
  void ClearChordGrid(bool repaint);
  const ChordGridView& View() const { return view_; }

  // One slide of one cell; a chord change during a slide leaves it running as it is.
  void StartScrolling();
  void TimerScrollingChords_Timer();
  QTimer TimerScrollingChords;
  int ChordScrollOffset() const { return offset_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  ChordGridView view_;
  int columns_ = 5;
  int columnWidth_ = 100;
  int fontPoints_ = 12;
  int offset_ = 0;  // pixels the cells have slid to the left
};

}  // namespace tb
