/*
 * Turns mouse and key events into one of a few looks and paints from that look alone. The handlers
 * go through DrawState, which stores the face and frame colours, recolours the caption label and
 * asks for a repaint; paintEvent then only reads what was stored. hovering_ pairs OnMouseEnter
 * with OnMouseLeave across moves, drags and releases. LayoutParts places the two child labels and
 * must run again after a change of size, caption, icon or type. The set methods announce their
 * change, while ReadProperties writes the fields directly and announces nothing.
 */
#include "controls/vbk_flat.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "platform/forms/forms.h"

namespace tb {
namespace {

constexpr int kIconSize = 20;  // 300 twips
constexpr int kGap = 3;        // 45 twips
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr const char* kStoredCaption = "noCaption";

// Stores a colour as a signed 32-bit number, for the value and its default alike. ReadProperties
// undoes the sign by casting back: 0x80000005 is stored as -2147483643 and reads as 0x80000005
// again.
QVariant Colour(uint32_t c) { return QVariant::fromValue<int32_t>(static_cast<int32_t>(c)); }

}  // namespace

vbkFlat::vbkFlat(QWidget* parent) : QWidget(parent) {
  // Without tracking, moves arrive only while a mouse button is held, and hovering would never
  // start.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  IconPicture = new QLabel(this);
  // The labels let the mouse through, so moves and clicks over them reach the button in its own
  // coordinates.
  IconPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
  IconPicture->setScaledContents(true);
  IconPicture->resize(kIconSize, kIconSize);
  CaptionLabel = new QLabel(this);
  CaptionLabel->setTextFormat(Qt::PlainText);
  CaptionLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Needs both labels to exist already, as setCaption ends in LayoutParts, which uses the two of
  // them.
  setCaption(QString::fromLatin1(kStoredCaption));
  DrawRest();
}

void vbkFlat::setbgColor(uint32_t c) {
  bgColor_ = c;
  // The face takes the new colour at once, in whatever look it is; the other colour setters leave
  // face_ and frame_ to the next DrawState.
  face_ = c;
  update();
  emit PropertyChanged(QStringLiteral("bgColor"));
}

void vbkFlat::setOverColor(uint32_t c) {
  overColor_ = c;
  emit PropertyChanged(QStringLiteral("OverColor"));
}

void vbkFlat::setDownColor(uint32_t c) {
  downColor_ = c;
  emit PropertyChanged(QStringLiteral("DownColor"));
}

void vbkFlat::setDownBorderColor(uint32_t c) {
  downBorderColor_ = c;
  emit PropertyChanged(QStringLiteral("DownBorderColor"));
}

void vbkFlat::setBorderColor(uint32_t c) {
  borderColor_ = c;
  emit PropertyChanged(QStringLiteral("BorderColor"));
}

void vbkFlat::setCaptionForeColor(uint32_t c) {
  captionForeColor_ = c;
  // Goes through DisableState so that a disabled button keeps its caption in overColor_ and shows
  // the new colour only once enabled.
  DisableState();
  emit PropertyChanged(QStringLiteral("CaptionForeColor"));
}

QString vbkFlat::Caption() const { return CaptionLabel->text(); }

void vbkFlat::setCaption(const QString& caption) {
  CaptionLabel->setText(caption);
  // The label must have its new size before LayoutParts, which centres it by its width and height.
  CaptionLabel->adjustSize();
  LayoutParts();
  emit PropertyChanged(QStringLiteral("Caption"));
}

void vbkFlat::setDisabled(bool on) {
  disabled_ = on;
  DisableState();
  emit PropertyChanged(QStringLiteral("Disabled"));
}

void vbkFlat::setIcon(const QPixmap& icon) {
  icon_ = icon;
  IconPicture->setPixmap(icon);
  LayoutParts();
  emit PropertyChanged(QStringLiteral("Icon"));
}

void vbkFlat::setbtnType(int32_t v) {
  btnType_ = v;
  LayoutParts();
  emit PropertyChanged(QStringLiteral("btnType"));
}

void vbkFlat::DisableState() {
  QPalette palette = CaptionLabel->palette();
  // Colours hold blue in the high byte and red in the low one: 0x773F19 becomes red 0x19, green
  // 0x3F, blue 0x77.
  palette.setColor(QPalette::WindowText, forms::Bgr(disabled_ ? overColor_ : captionForeColor_));
  CaptionLabel->setPalette(palette);
}

// An empty frame means no frame at all, which differs from a frame of colour 0, drawn black.
// Nothing is painted here; update() leaves that to the next paintEvent.
void vbkFlat::DrawState(uint32_t face, std::optional<uint32_t> frame, uint32_t caption) {
  face_ = face;
  frame_ = frame;
  QPalette palette = CaptionLabel->palette();
  palette.setColor(QPalette::WindowText, forms::Bgr(caption));
  CaptionLabel->setPalette(palette);
  update();
}

void vbkFlat::DrawRest() { DrawState(bgColor_, std::nullopt, captionForeColor_); }

void vbkFlat::DrawHover() { DrawState(overColor_, borderColor_, captionForeColor_); }

void vbkFlat::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), forms::Bgr(face_));
  if (!frame_) return;
  const int w = width(), h = height();
  p.setPen(forms::Bgr(*frame_));
  // Each line stops one pixel short of the corners: at 120 by 30 the top runs from x 1 to 118 and
  // the left side from y 1 to 28.
  p.drawLine(1, 0, w - 2, 0);
  p.drawLine(1, h - 1, w - 2, h - 1);
  p.drawLine(0, 1, 0, h - 2);
  p.drawLine(w - 1, 1, w - 1, h - 2);
  // The corners in the rest colour clip the frame.
  p.setPen(forms::Bgr(bgColor_));
  p.drawPoint(0, 0);
  p.drawPoint(0, h - 1);
  p.drawPoint(w - 1, 0);
  p.drawPoint(w - 1, h - 1);
}

void vbkFlat::LayoutParts() {
  if (btnType_ == 0 || btnType_ == 1 || btnType_ == 2) {
    IconPicture->setVisible(btnType_ != 2);
    CaptionLabel->setVisible(btnType_ != 1);
  }
  const int iconTop = (height() - IconPicture->height()) / 2;
  const int captionTop = (height() - CaptionLabel->height()) / 2;
  // Only type 0 sets the parts side by side. Any other value centres each part on its own, even an
  // unknown one that leaves visibility alone.
  if (btnType_ == 0) {
    IconPicture->move(kGap, iconTop);
    // right() is the last pixel inside the icon, hence the 1: an icon at 3, 20 wide, ends at 22,
    // and the caption starts at 22 + 1 + 3 = 26.
    CaptionLabel->move(IconPicture->geometry().right() + 1 + kGap, captionTop);
  } else {
    IconPicture->move((width() - IconPicture->width()) / 2, iconTop);
    CaptionLabel->move((width() - CaptionLabel->width()) / 2, captionTop);
  }
}

void vbkFlat::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayoutParts();
}

void vbkFlat::Leave() {
  // Cleared before the signal, so that a leaveEvent following a drag outside doesn't report the
  // same leaving twice.
  hovering_ = false;
  DrawRest();
  emit OnMouseLeave();
}

void vbkFlat::mouseMoveEvent(QMouseEvent* e) {
  if (disabled_) return;
  const QPoint pos = e->position().toPoint();
  // While a mouse button is held, Qt keeps sending moves to the pressed widget, so the position
  // can lie outside it.
  if (!rect().contains(pos)) {
    if (hovering_) Leave();
    return;
  }
  if (!hovering_) {
    hovering_ = true;
    DrawHover();
    emit OnMouseEnter();
    // The move that enters is reported as OnMouseEnter only; OnMouseMove starts with the next one.
    return;
  }
  emit OnMouseMove(forms::ButtonMask(e->buttons()), forms::ShiftMask(e->modifiers()), pos.x(), pos.y());
}

void vbkFlat::leaveEvent(QEvent* e) {
  QWidget::leaveEvent(e);
  if (!disabled_ && hovering_) Leave();
}

void vbkFlat::mousePressEvent(QMouseEvent* e) {
  if (disabled_) return;
  DrawState(downColor_, downBorderColor_, kWhite);
  const QPoint pos = e->position().toPoint();
  // button() is the one that changed, whereas mouseMoveEvent passes buttons(), the set held down.
  emit OnMouseDown(forms::ButtonMask(e->button()), forms::ShiftMask(e->modifiers()), pos.x(), pos.y());
}

void vbkFlat::mouseReleaseEvent(QMouseEvent* e) {
  if (disabled_) return;
  const QPoint pos = e->position().toPoint();
  // Let go away from the button: it had let the mouse go already, and nothing is clicked.
  if (!rect().contains(pos)) {
    if (hovering_) Leave();
    return;
  }
  // A press may come without any move before it; setting this here makes the later leaving count.
  hovering_ = true;
  DrawHover();
  // Listeners get OnMouseUp before the click. The middle button gives OnMouseUp alone.
  emit OnMouseUp(forms::ButtonMask(e->button()), forms::ShiftMask(e->modifiers()), pos.x(), pos.y());
  if (e->button() == Qt::LeftButton) emit Click();
  if (e->button() == Qt::RightButton) emit RightClick();
}

void vbkFlat::keyPressEvent(QKeyEvent* e) {
  if (disabled_ || e->key() != Qt::Key_Space) {
    QWidget::keyPressEvent(e);
    return;
  }
  // Repeats of a held Space are swallowed, as the press is already drawn. The frame is black here,
  // not downBorderColor_ as with the mouse.
  if (!e->isAutoRepeat()) DrawState(downColor_, kBlack, kWhite);
}

void vbkFlat::keyReleaseEvent(QKeyEvent* e) {
  // A held key also sends repeated releases; passing them on keeps the pressed look until the real
  // one.
  if (disabled_ || e->key() != Qt::Key_Space || e->isAutoRepeat()) {
    QWidget::keyReleaseEvent(e);
    return;
  }
  // Space only shows the press; it never clicks.
  if (rect().contains(mapFromGlobal(QCursor::pos()))) {
    DrawHover();
  } else {
    DrawRest();
  }
}

void vbkFlat::ReadProperties(const PropertyBag& bag) {
  // These defaults must equal those in WriteProperties: a value equal to its default is not saved,
  // and comes back only through the default given here.
  auto colour = [&bag](const char* name, uint32_t def) {
    return static_cast<uint32_t>(bag.ReadProperty(QLatin1String(name), Colour(def)).toLongLong());
  };
  bgColor_ = colour("bgColor", 0xFFA7E9);
  overColor_ = colour("OverColor", 0xF9E3F3);
  downColor_ = colour("DownColor", 0xBB499F);
  downBorderColor_ = colour("DownBorderColor", 0xBB499F);
  borderColor_ = colour("BorderColor", 0xA70A80);
  captionForeColor_ = colour("CaptionForeColor", 0x773F19);
  // A caption that was never saved reads as the button's own name.
  CaptionLabel->setText(bag.ReadProperty(QStringLiteral("Caption"), objectName()).toString());
  CaptionLabel->adjustSize();
  disabled_ = bag.ReadProperty(QStringLiteral("Disabled"), false).toBool();
  btnType_ = bag.ReadProperty(QStringLiteral("btnType"), 0).toInt();
  DrawRest();
  // Must follow DrawRest, which gives the caption its normal colour even when disabled_ is set.
  DisableState();
  LayoutParts();
}

void vbkFlat::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("bgColor"), Colour(bgColor_), Colour(0xFFA7E9));
  bag.WriteProperty(QStringLiteral("OverColor"), Colour(overColor_), Colour(0xF9E3F3));
  bag.WriteProperty(QStringLiteral("DownColor"), Colour(downColor_), Colour(0xBB499F));
  bag.WriteProperty(QStringLiteral("DownBorderColor"), Colour(downBorderColor_), Colour(0xBB499F));
  bag.WriteProperty(QStringLiteral("BorderColor"), Colour(borderColor_), Colour(0xA70A80));
  bag.WriteProperty(QStringLiteral("CaptionForeColor"), Colour(captionForeColor_), Colour(0x773F19));
  // The default here differs from the one used for reading: a caption still at noCaption is not
  // saved, and so reads back as the object's name.
  bag.WriteProperty(QStringLiteral("Caption"), Caption(), QString::fromLatin1(kStoredCaption));
  bag.WriteProperty(QStringLiteral("Disabled"), QVariant(disabled_), QVariant(false));
  bag.WriteProperty(QStringLiteral("btnType"), QVariant::fromValue<int32_t>(btnType_), QVariant::fromValue<int32_t>(0));
}

}  // namespace tb
