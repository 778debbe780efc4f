/*
 * Stretches a widget over the box around the line's two ends, and converts the stored twips again
 * at each paint to draw the line inside it.
 */
#include "controls/form_line.h"

#include <QPainter>

#include <algorithm>

#include "platform/forms/forms.h"

namespace tb {

FormLine::FormLine(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setEnds(0, 0, 0, 0);
}

void FormLine::setEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
  const int left = forms::Twips(std::min(x1, x2)), top = forms::Twips(std::min(y1, y2));
  const int right = forms::Twips(std::max(x1, x2)), bottom = forms::Twips(std::max(y1, y2));
  // The added 1 keeps both end pixels inside; a horizontal line would otherwise have height 0.
  setGeometry(left, top, right - left + 1, bottom - top + 1);
  update();
}

void FormLine::setBorderColor(uint32_t bgr) {
  colour_ = bgr;
  update();
}

void FormLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(forms::Bgr(colour_));
  // Both ends are measured from the parent's corner, but painting starts at this widget's own.
  const QPoint origin = pos();
  p.drawLine(QPoint(forms::Twips(x1_), forms::Twips(y1_)) - origin,
             QPoint(forms::Twips(x2_), forms::Twips(y2_)) - origin);
}

}  // namespace tb
