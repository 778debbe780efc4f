// How the slider lays itself out and draws, follows a press and a drag, notices the pointer
// entering and leaving, places its value label and takes a forwarded wheel turn.
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "slider/custom_slider.h"

namespace tb {
namespace {

// To the nearest whole number, halves to the even neighbour.
int Nearest(double x) { return static_cast<int>(std::nearbyint(x)); }

QColor Ole(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void Place(SliderShape& shape, int left, int top, int width, int height) {
  shape.rect = QRect(left, top, width, height);
}

}  // namespace

double CustomSlider::Ratio() const {
  // A range that is empty or upside down (both can be read from saved settings) draws with
  // the thumb at the Min end, and a saved Pos outside the range at the nearer end.
  const double span = double(max_) - double(min_);
  if (span <= 0) return 0;
  return std::clamp((double(pos_) - double(min_)) / span, 0.0, 1.0);
}

void CustomSlider::RedrawSlider() {
  ComputeLayout();
  if (orientation_ != sldVertical) {
    DrawHorizontal();
  } else {
    DrawVertical();
  }
  if (valueLabel_ && showValue_ == sldAlways) PlaceValueLabel();  // which shows it
  update();
}

void CustomSlider::ComputeLayout() {
  const int sw = width(), sh = height();
  const int th = trackThickness_, ts = thumbSize_;
  const int a = ts / 2 + 3;  // keeps the thumb inside the control at both ends
  const double ratio = Ratio();
  SliderLayout& l = layout_;
  if (orientation_ != sldVertical) {
    l.TrackTop = (sh - th) / 2;
    l.TrackBottom = l.TrackTop + th;
    l.TrackLeft = a;
    l.TrackRight = sw - a - (showValue_ == sldAlways ? 20 : 0);
    l.ThumbLeft = Nearest(l.TrackLeft + (l.TrackRight - l.TrackLeft) * ratio - ts / 2);
    l.ThumbTop = (sh - ts) / 2;
  } else {
    l.TrackLeft = (sw - th) / 2;
    l.TrackRight = l.TrackLeft + th;
    l.TrackTop = a + (showValue_ == sldAlways ? 12 : 0);
    l.TrackBottom = sh - a;
    l.ThumbLeft = (sw - ts) / 2;
    l.ThumbTop = Nearest(l.TrackBottom - (l.TrackBottom - l.TrackTop) * ratio - ts / 2);
  }
  l.ThumbRight = l.ThumbLeft + ts;
  l.ThumbBottom = l.ThumbTop + ts;
}

void CustomSlider::DrawVertical() {
  const SliderLayout& l = layout_;
  const int th = trackThickness_, ts = thumbSize_;
  const int cx = (l.TrackLeft + l.TrackRight) / 2 - th / 2;
  // The filled length up from the Min end, truncated.
  const int r = static_cast<int>(std::floor((l.TrackBottom - l.TrackTop) * Ratio()));
  Place(shapes_.shpTrackRect, l.TrackLeft, l.TrackTop + th / 2, th, l.TrackBottom - l.TrackTop - th);
  Place(shapes_.shpTrackCap1, cx, l.TrackTop, th, th);
  Place(shapes_.shpTrackCap2, cx, l.TrackBottom - th, th, th);
  const bool long_enough = th < r;
  if (long_enough) {
    Place(shapes_.shpFillRect, l.TrackLeft, l.TrackBottom - r + th / 2, th, r - th);
    Place(shapes_.shpFillCap1, cx, l.TrackBottom - r, th, th);
  }
  shapes_.shpFillRect.visible = shapes_.shpFillCap1.visible = long_enough;
  Place(shapes_.shpFillCap2, cx, l.TrackBottom - th, th, th);
  shapes_.shpFillCap2.visible = r > 0;
  Place(shapes_.shpThumb, l.ThumbLeft, l.ThumbTop, ts, ts);
}

void CustomSlider::DrawHorizontal() {
  const SliderLayout& l = layout_;
  const int th = trackThickness_, ts = thumbSize_;
  const int cy = (l.TrackTop + l.TrackBottom) / 2 - th / 2;
  // The filled length from the Min end, to the nearest pixel.
  const int c = Nearest((l.TrackRight - l.TrackLeft) * Ratio());
  Place(shapes_.shpTrackRect, l.TrackLeft + th / 2, l.TrackTop, l.TrackRight - l.TrackLeft - th, th);
  Place(shapes_.shpTrackCap1, l.TrackLeft, cy, th, th);
  Place(shapes_.shpTrackCap2, l.TrackRight - th, cy, th, th);
  const bool long_enough = th < c;
  if (long_enough) {
    Place(shapes_.shpFillRect, l.TrackLeft + th / 2, l.TrackTop, c - th, th);
    Place(shapes_.shpFillCap2, l.TrackLeft + c - th, cy, th, th);
  }
  shapes_.shpFillRect.visible = shapes_.shpFillCap2.visible = long_enough;
  Place(shapes_.shpFillCap1, l.TrackLeft, cy, th, th);
  shapes_.shpFillCap1.visible = c > 0;
  Place(shapes_.shpThumb, l.ThumbLeft, l.ThumbTop, ts, ts);
}

void CustomSlider::ApplyColours() {
  shapes_.shpTrackRect.fill = shapes_.shpTrackCap1.fill = shapes_.shpTrackCap2.fill = trackColor_;
  shapes_.shpFillRect.fill = shapes_.shpFillCap1.fill = shapes_.shpFillCap2.fill = trackFiller_;
  shapes_.shpThumb.fill = thumbColor_;
  update();
}

void CustomSlider::SetThumbFill(uint32_t c) {
  shapes_.shpThumb.fill = c;
  update();
}

void CustomSlider::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Ole(backColor_));
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (const SliderShape* s : {&shapes_.shpTrackRect, &shapes_.shpTrackCap1, &shapes_.shpTrackCap2,
                               &shapes_.shpFillRect, &shapes_.shpFillCap1, &shapes_.shpFillCap2,
                               &shapes_.shpThumb}) {
    if (!s->visible || s->rect.width() <= 0 || s->rect.height() <= 0) continue;
    p.setBrush(Ole(s->fill));
    if (s->circle) {
      p.drawEllipse(QRectF(s->rect));
    } else {
      p.drawRect(QRectF(s->rect));
    }
  }
}

bool CustomSlider::PointerOverControl(const QPoint& global) const {
  const QWidget* under = QApplication::widgetAt(global);
  return under == this || (under && isAncestorOf(under));
}

void CustomSlider::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  pressedInside_ = true;
  IsDragging = true;
  MovePosToPointer(e->position().x(), e->position().y());
  PlaceValueLabel();
  SetThumbFill(thumbHoverColor_);
}

void CustomSlider::mouseMoveEvent(QMouseEvent* e) {
  const bool over = PointerOverControl(e->globalPosition().toPoint());
  if (over && !IsHovering) {
    IsHovering = true;
    emit HoverEnter();
    tmrHoverCheck.start();
    SetThumbFill(thumbHoverColor_);
  } else if (!over && IsHovering) {
    // The pointer left while a held button keeps the mouse with the control.
    IsHovering = false;
    emit HoverLeave();
    SetThumbFill(thumbColor_);
  }
  if (IsDragging) {
    MovePosToPointer(e->position().x(), e->position().y());
    PlaceValueLabel();
  }
}

void CustomSlider::mouseReleaseEvent(QMouseEvent* e) {
  if (IsDragging) {
    IsDragging = false;
    UpdateValueLabelVisibility();
  }
  SetThumbFill(thumbColor_);
  const bool click = pressedInside_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
  pressedInside_ = false;
  if (click) emit Click();
}

void CustomSlider::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click is the double click itself, not a new press.
  if (e->button() == Qt::LeftButton) emit DblClick();
}

void CustomSlider::tmrHoverCheck_Timer() {
  if (PointerOverControl(QCursor::pos())) return;
  tmrHoverCheck.stop();
  if (IsWheelShown) {
    IsWheelShown = false;
    if (valueLabel_ && showValue_ != sldAlways) valueLabel_->hide();
  }
  if (IsHovering) {
    IsHovering = false;
    emit HoverLeave();
    SetThumbFill(thumbColor_);
  }
}

void CustomSlider::MovePosToPointer(double x, double y) {
  if (max_ == min_) return;
  const SliderLayout& l = layout_;
  const bool horizontal = orientation_ != sldVertical;
  const double length = horizontal ? l.TrackRight - l.TrackLeft : l.TrackBottom - l.TrackTop;
  // A control too small for its margins has no track to point at.
  if (length <= 0) return;
  const double span = double(max_) - double(min_);
  double v;
  if (horizontal) {
    v = span * std::clamp(x - l.TrackLeft, 0.0, length) / length;
  } else {
    v = span * (1 - std::clamp(y - l.TrackTop, 0.0, length) / length);
  }
  const int p = Nearest(v + min_);
  if (p == pos_) return;
  setPos(p);
  if (scrollEventMode_ == sldManual) RaiseScroll();
}

void CustomSlider::HandleMouseWheel(int16_t delta) {
  IsWheelShown = true;
  // A saved wheel step below 1 stands as read; it divides here as 1.
  const int64_t divisor = std::max<int64_t>(1, mouseWheelStep_);
  const int64_t step = std::max<int64_t>(1, (int64_t(max_) - min_) / divisor);
  int64_t v = pos_ + step * delta;
  if (v < min_) v = min_;
  if (v > max_) v = max_;
  if (v != pos_) setPos(static_cast<int32_t>(v));
  PlaceValueLabel();
}

void CustomSlider::CreateValueLabel() {
  if (valueLabel_) return;
  valueLabel_ = new QLabel(this);
  valueLabel_->setObjectName(QStringLiteral("lblValue"));
  valueLabel_->hide();
  valueLabel_->setAutoFillBackground(true);
  valueLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  QFont font(QStringLiteral("Calibri"), 10);
  font.setBold(true);
  valueLabel_->setFont(font);
  ApplyValueLabelColours();
  valueLabel_->setText(QString::number(pos_));
  valueLabel_->raise();
}

void CustomSlider::ApplyValueLabelColours() {
  QPalette palette = valueLabel_->palette();
  palette.setColor(QPalette::WindowText, Ole(valueColorFore_));
  palette.setColor(QPalette::Window, Ole(valueColorBack_));
  valueLabel_->setPalette(palette);
}

void CustomSlider::PlaceValueLabel() {
  if (showValue_ == sldNone || !valueLabel_) return;
  const QString text = QString::number(pos_);
  if (valueLabel_->text() != text) valueLabel_->setText(text);
  // A label that stays hidden is neither sized nor moved: at start most sliders' labels are
  // hidden, and sizing one to its text would measure its font for nothing.
  if (!ValueLabelShown()) return UpdateValueLabelVisibility();
  valueLabel_->adjustSize();
  const SliderLayout& l = layout_;
  const int ts = thumbSize_;
  const int lw = valueLabel_->width(), lh = valueLabel_->height();
  const bool lowerHalf = pos_ < min_ + (double(max_) - double(min_)) / 2;
  if (orientation_ != sldVertical) {
    int left;
    if (showValue_ == sldAlways) {
      left = width() - lw;
    } else {
      left = lowerHalf ? l.ThumbRight + 5 : l.ThumbLeft - lw - 5;
    }
    valueLabel_->move(left, ts / 2 + l.ThumbTop - lh / 2);
  } else {
    int top;
    if (showValue_ == sldAlways) {
      top = 0;
    } else {
      top = lowerHalf ? l.ThumbTop - lh - 5 : l.ThumbBottom + 5;
    }
    valueLabel_->move(ts / 2 + l.ThumbLeft - lw / 2, top);
  }
  UpdateValueLabelVisibility();
}

bool CustomSlider::ValueLabelShown() const {
  if (showValue_ == sldAlways) return true;
  return showValue_ == sldWhenChange && (IsDragging || IsWheelShown);
}

void CustomSlider::UpdateValueLabelVisibility() {
  if (valueLabel_) valueLabel_->setVisible(ValueLabelShown());
}

}  // namespace tb
