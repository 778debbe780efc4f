/*
 * Turns mouse and key events into a value, a look and the Click signal. The events only set
 * pressed_, hovered_ and value_ and ask for a repaint; State() derives the look from those flags,
 * and paintEvent picks the face, frame and caption from it. A mouse click and a key both end in
 * PerformClick, the one place that flips a toggle and raises Click.
 */
#include "controls/kaw_button.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/forms/forms.h"

namespace tb {
namespace {

}  // namespace

KawButton::KawButton(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
  QFont f = font();
  f.setFamily("Calibri");
  f.setPointSizeF(9);
  f.setBold(true);
  setFont(f);
}

KawButton::KawButton(const QString& caption, QWidget* parent) : KawButton(parent) { setCaption(caption); }

void KawButton::setValue(int32_t v) {
  if (v == value_) return;
  value_ = v;
  update();
}

void KawButton::setCaption(const QString& caption) {
  captions_.fill(caption);
  // Screen readers, and whoever drives the program from outside, know a button by its caption.
  setAccessibleName(caption);
  update();
}

void KawButton::setCaption(CaptionState state, const QString& caption) {
  captions_[state] = caption;
  // The accessible name follows the rest caption alone, so texts for hover and down leave it as it
  // is.
  if (state == kRest) setAccessibleName(caption);
  update();
}

void KawButton::setFaceColor(uint32_t c) {
  face_ = c;
  shown_ = c;
  update();
}

void KawButton::SetColour(uint32_t& member, uint32_t c) {
  member = c;
  update();
}

void KawButton::setShownColor(uint32_t c) { SetColour(shown_, c); }
void KawButton::setStateColor(uint32_t c) { SetColour(state_, c); }
void KawButton::setBorderColor(uint32_t c) { SetColour(border_, c); }
void KawButton::setHoverColor(uint32_t c) { SetColour(hover_, c); }
void KawButton::setHoverBorderColor(uint32_t c) { SetColour(hoverBorder_, c); }
void KawButton::setDownColor(uint32_t c) { SetColour(down_, c); }
void KawButton::setDownBorderColor(uint32_t c) { SetColour(downBorder_, c); }
void KawButton::setCaptionColor(uint32_t c) { SetColour(caption_, c); }

void KawButton::PerformClick() {
  if (!isEnabled()) return;
  // A toggle holding some value other than 0 or 1 goes to 1 first.
  if (toggle_) setValue(value_ == 1 ? 0 : 1);
  emit Click();
}

KawButton::CaptionState KawButton::State() const {
  // A press outranks hover, and it lasts until the release even when the pointer is dragged off
  // the button.
  if (pressed_) return kDown;
  return hovered_ && isEnabled() ? kHover : kRest;
}

uint32_t KawButton::PaintedFace() const {
  switch (State()) {
    case kDown: return down_;
    case kHover: return hover_;
    case kRest: break;
  }
  // Reached only at rest: a toggle that is on hides ShownColor behind its state colour.
  return toggle_ && value_ == 1 ? state_ : shown_;
}

void KawButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const CaptionState s = State();
  const uint32_t frame = s == kDown ? downBorder_ : s == kHover ? hoverBorder_ : border_;
  p.fillRect(rect(), forms::Bgr(PaintedFace()));
  p.setPen(forms::Bgr(frame));
  // A one-pixel outline is drawn one pixel past the rectangle's width and height, so without the
  // -1 the right and bottom edges would be cut off.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  QColor text = forms::Bgr(caption_);
  if (!isEnabled()) text.setAlpha(110);
  p.setPen(text);
  p.setFont(font());
  p.drawText(rect().adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, captions_[s]);
}

void KawButton::mousePressEvent(QMouseEvent* e) {
  emit MouseDown(forms::ButtonMask(e->button()), forms::ShiftMask(e->modifiers()), e->position().x(), e->position().y());
  if (e->button() != Qt::LeftButton) return;
  pressed_ = true;
  if (!toggle_) value_ = 1;
  update();
}

void KawButton::mouseReleaseEvent(QMouseEvent* e) {
  emit MouseUp(forms::ButtonMask(e->button()), forms::ShiftMask(e->modifiers()), e->position().x(), e->position().y());
  if (e->button() == Qt::RightButton && rect().contains(e->position().toPoint())) {
    emit RightClick();
    return;
  }
  // A release counts only after a press that is still held; changeEvent drops the press when the
  // button is disabled meanwhile.
  if (e->button() != Qt::LeftButton || !pressed_) return;
  pressed_ = false;
  // Reset before PerformClick, so a push button's Click handlers read 0.
  if (!toggle_) value_ = 0;
  update();
  if (rect().contains(e->position().toPoint())) PerformClick();
}

void KawButton::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void KawButton::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void KawButton::keyPressEvent(QKeyEvent* e) {
  // Keys click at once, without the pressed look. With NoFocus they arrive only if code gives the
  // button the focus.
  if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    PerformClick();
    return;
  }
  QWidget::keyPressEvent(e);
}

void KawButton::changeEvent(QEvent* e) {
  // A disabled widget is sent no mouse release, so a held press would otherwise still be there
  // once it is enabled again.
  if (e->type() == QEvent::EnabledChange && !isEnabled()) pressed_ = hovered_ = false;
  QWidget::changeEvent(e);
}

}  // namespace tb
