/*
 * Draws one row of chord names and, on a chord change, slides it left by one cell. The texts and
 * the highlighted index sit in view_, which tb::HighlightChordCell refreshes; painting combines
 * them with the cell width and the settings. Timer ticks raise offset_ until it reaches a cell's
 * width, and the tick that gets there takes the new texts, so the slide itself moves the old ones.
 */
#include "karaoke/view/chord_bar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "settings/program_settings.h"

namespace tb {
namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kSlideTwipsPerStep = 300;  // about twenty steps per cell

// The lowest byte is red and the third is blue, so 0x0000FF gives pure red.
QColor Colour(int32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// The clamp keeps the width divisions below off zero: a setting of 0 counts as 3 cells, one of 20
// as 8.
int Cells() { return std::clamp<int>(Settings().Chordbarcells, 3, 8); }
int BarPoints() { return Settings().Chrdbarsize > 0 ? Settings().Chrdbarsize : 12; }

}  // namespace

ChordBar::ChordBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ChordFlex"));
  TimerScrollingChords.setInterval(20);
  connect(&TimerScrollingChords, &QTimer::timeout, this, &ChordBar::TimerScrollingChords_Timer);
}

void ChordBar::LayoutChordGrid(int windowWidth) {
  const int s = BarPoints();
  fontPoints_ = s;
  columns_ = ChordGridColumns();
  columnWidth_ = std::max(1, static_cast<int>(std::lround(double(windowWidth) / Cells())));
  // Size 12 gives a height of 4 + 12 + 8 = 24 pixels.
  resize(columnWidth_ * columns_, s / 3 + s + 8);
  update();
}

void ChordBar::ShareColumns(int width) {
  columnWidth_ = std::max(1, static_cast<int>(std::lround(double(width) / Cells())));
  resize(columnWidth_ * columns_, height());
  update();
}

void ChordBar::HighlightChordCell(bool update) {
  // The member hides the free function and the parameter hides QWidget::update, hence tb:: and
  // this->.
  if (tb::HighlightChordCell(view_, update)) this->update();
}

void ChordBar::ClearChordGrid(bool repaint) {
  for (int i = 0; i < Cells(); ++i) {
    view_.Cells[i].clear();
    if (repaint) this->repaint();
  }
  update();
}

void ChordBar::StartScrolling() {
  if (!TimerScrollingChords.isActive()) TimerScrollingChords.start();
}

// A 100-pixel cell moves 100 * 15 / 300 = 5 pixels a tick and arrives after 20 ticks.
void ChordBar::TimerScrollingChords_Timer() {
  // A narrow cell still moves: never less than a pixel a tick, so the slide always ends.
  offset_ += std::max(1, columnWidth_ * kTwipsPerPixel / kSlideTwipsPerStep);
  if (offset_ >= columnWidth_) {
    // The offset must drop to 0 together with the change of texts, or the row would jump by a
    // cell.
    TimerScrollingChords.stop();
    offset_ = 0;
    HighlightChordCell(true);
  }
  update();
}

void ChordBar::paintEvent(QPaintEvent*) {
  const ProgramSettings& o = Settings();
  QPainter p(this);
  const bool scrolling = o.ChbScrll;
  const bool sliding = offset_ > 0;
  const QColor back = Colour(o.cbrc[0]), current = Colour(o.cbrc[1]), text = Colour(o.cbrc[2]),
               first = Colour(o.cbrc[3]);
  // Columns past the right edge are drawn too, because a slide brings them into view.
  const int shown = scrolling ? columns_ : Cells();
  for (int i = 0; i < shown; ++i) {
    QColor fill = back, ink = text;
    int points = std::max(fontPoints_ - 2, 1);
    // The chord that is about to sound takes the current chord's look while the bar slides.
    const int currentColumn = sliding ? 2 : 1;
    if (scrolling && i == 0 && !o.smthscrchrd) fill = first;
    if (scrolling && i == currentColumn) {
      fill = current;
      points = fontPoints_ + 2;
    }
    if (!scrolling && i == view_.Highlighted) std::swap(fill, ink);
    const QRect cell(i * columnWidth_ - offset_, 0, columnWidth_, height());
    p.fillRect(cell, fill);
    p.setPen(QColor(160, 160, 160));
    p.drawLine(cell.topRight(), cell.bottomRight());
    QFont f = font();
    f.setPointSize(points);
    f.setBold(scrolling && i == currentColumn);
    p.setFont(f);
    p.setPen(ink);
    p.drawText(cell.adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(view_.Cells[i]));
  }
}

}  // namespace tb
