/*
 * Turns Qt's mouse events into the label's own signals and keeps its two colours in step with the
 * palette. A press sets pressed_, and the release raises Click if that flag has survived and the
 * left button came up inside the label.
 */
#include "app/mainw/mixer_label.h"

#include <QMouseEvent>

#include "platform/forms/forms.h"

namespace tb {

void MixerLabel::setBack(uint32_t bgr) { setColours(bgr, fore_); }

void MixerLabel::setFore(uint32_t bgr) { setColours(back_, bgr); }

void MixerLabel::setColours(uint32_t back, uint32_t fore) {
  back_ = back;
  fore_ = fore;
  QPalette p = palette();
  p.setColor(QPalette::Window, forms::Bgr(back));
  p.setColor(QPalette::WindowText, forms::Bgr(fore));
  setPalette(p);
  // A QLabel does not paint its Window colour by itself; without this the background set above
  // would not show.
  setAutoFillBackground(true);
}

void MixerLabel::mousePressEvent(QMouseEvent* e) {
  // Cleared before the signal, because a handler calls TakeClick from inside the emit and the flag
  // is read right after it.
  clickTaken_ = false;
  pressed_ = true;
  const QPoint at = e->position().toPoint();
  emit MouseDown(forms::ButtonMask(e->button()), at.x(), at.y());
  if (clickTaken_) pressed_ = false;
}

void MixerLabel::mouseMoveEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  emit MouseMove(at.x(), at.y());
}

void MixerLabel::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  emit MouseUp(forms::ButtonMask(e->button()), at.x(), at.y());
  const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(at);
  pressed_ = false;
  if (click) emit Click();
}

void MixerLabel::mouseDoubleClickEvent(QMouseEvent* e) {
  pressed_ = true;
  emit DblClick();
  // Qt's default handler calls the virtual mousePressEvent, so MouseDown follows DblClick, and the
  // second release can raise a second Click.
  QLabel::mouseDoubleClickEvent(e);
}

}  // namespace tb
