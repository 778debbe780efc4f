/*
 * Paints a lyric or chord time line from its model and turns mouse events into callbacks. The
 * model is only read, with its twips converted to pixels for drawing and back again for the
 * callback. Painting and hit testing share LabelRect, so a click finds the label where it is
 * drawn.
 */
#include "editor/view/lyric_timeline_view.h"

#include <QPainter>

namespace tb {
namespace {

constexpr int kMelodyMarkTop = 1300;  // twips, between the labels and the comparison row

// Integer division drops the fraction: 1300 twips become pixel 86.
int Px(int32_t twips) { return twips / LyricTimelineView::kTwipsPerPixel; }

QColor Colour(const TimelineColour& c) { return QColor(c.r, c.g, c.b); }

}  // namespace

// Only a reference to the model is kept, so the model must outlive the view. A change to it shows
// at the next repaint.
LyricTimelineView::LyricTimelineView(const LyricTimeline& timeline, QWidget* parent)
    : QFrame(parent), timeline_(timeline) {
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
}

QRect LyricTimelineView::LabelRect(const TimelineLabel& l) const {
  const QFontMetrics metrics(font());
  return QRect(Px(l.Left), Px(l.Top), metrics.horizontalAdvance(QString::fromStdString(l.Text)) + 2,
               metrics.height());
}

int LyricTimelineView::LabelAt(QPoint point) const {
  for (int i = int(timeline_.Labels.size()) - 1; i >= 0; --i)
    if (LabelRect(timeline_.Labels[size_t(i)]).contains(point)) return i;
  return -1;
}

// Calling an empty std::function would throw, hence the test. Pixel 200 is reported as 3000 twips.
// For a move Qt gives NoButton as the button.
void LyricTimelineView::Report(QMouseEvent* event, int label) {
  if (Mouse) Mouse(event->type(), label, event->button(), int32_t(event->position().x()) * kTwipsPerPixel);
}

void LyricTimelineView::mousePressEvent(QMouseEvent* event) {
  pressed_ = LabelAt(event->position().toPoint());
  Report(event, pressed_);
}

// Reports the label that was pressed, even if the pointer has since left it.
void LyricTimelineView::mouseReleaseEvent(QMouseEvent* event) {
  const int label = pressed_;
  pressed_ = -1;
  Report(event, label);
}

// Leaves pressed_ alone, so the release that ends a double click reports -1.
void LyricTimelineView::mouseDoubleClickEvent(QMouseEvent* event) { Report(event, LabelAt(event->position().toPoint())); }

void LyricTimelineView::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ >= 0 && (event->buttons() & Qt::LeftButton)) Report(event, pressed_);
}

void LyricTimelineView::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  p.setFont(font());
  const LyricTimeline& t = timeline_;
  // Drawn first so that the labels lie over it. A band under 15 twips would round to no width, so
  // it gets at least one pixel.
  if (t.SelectionShown)
    p.fillRect(Px(t.SelectionLeft), 1, std::max(1, Px(t.SelectionWidth)), height() - 2, QColor(160, 190, 230));
  // Labels size themselves to their text; the selected one has a border.
  auto label = [&](const TimelineLabel& l, const QColor& back, bool selected) {
    const QRect r = LabelRect(l);
    if (!r.intersects(rect())) return;
    if (back.isValid()) p.fillRect(r, back);
    p.setPen(Qt::black);
    p.drawText(r, Qt::AlignCenter, QString::fromStdString(l.Text));
    // drawRect's outline reaches one pixel beyond the given width and height, so both are reduced
    // by one.
    if (selected) p.drawRect(r.adjusted(0, 0, -1, -1));
  };
  for (const TimelineLabel& c : t.CompareLabels)
    if (c.Left != kHiddenLeft) label(c, QColor(), false);
  for (size_t i = 0; i < t.Labels.size(); ++i)
    label(t.Labels[i], Colour(t.Labels[i].Colour), int32_t(i) == t.KarSelected);
  p.setPen(QColor(0, 0, 160));
  for (int32_t left : t.MelodyLeft)
    if (left != kHiddenLeft) p.drawRect(Px(left), Px(kMelodyMarkTop), 3, 3);
  p.setPen(QColor(255, 0, 0));
  p.drawLine(Px(t.LinePointX), 0, Px(t.LinePointX), height());
}

}  // namespace tb
