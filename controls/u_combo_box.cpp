#include "controls/u_combo_box.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <initializer_list>

#include "platform/forms/forms.h"

namespace tb {
namespace {

constexpr int kArrowWidth = 18, kArrowHeight = 10;  // pixels
constexpr uint32_t kControlFocusFace = 0x000080;
constexpr int kEsc = 27;

// The small arrow at the right of the face, painted once for every control: painting it
// costs more than the rest of a control's making.
const QPixmap& ArrowPixmap() {
  static const QPixmap arrow = [] {
    QPixmap picture(kArrowWidth, kArrowHeight);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 200));
    p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(13, 2), QPointF(9, 7)}));
    return picture;
  }();
  return arrow;
}

QFont DesignFont() {
  QFont font(QStringLiteral("Calibri"));
  font.setPointSizeF(9.75);
  font.setBold(true);
  return font;
}

constexpr QPalette::ColorRole kTextRoles[] = {QPalette::Text, QPalette::ButtonText, QPalette::WindowText};
constexpr QPalette::ColorRole kFaceRoles[] = {QPalette::Base, QPalette::Button, QPalette::Window};

template <size_t N>
void SetRoles(QWidget* w, const QPalette::ColorRole (&roles)[N], uint32_t c) {
  QPalette palette = w->palette();
  for (QPalette::ColorRole role : roles) palette.setColor(role, forms::Bgr(c));
  w->setPalette(palette);
}

QVariant Int32(int32_t v) { return QVariant::fromValue<int32_t>(v); }
QVariant Colour(uint32_t c) { return Int32(static_cast<int32_t>(c)); }

}  // namespace

UComboBox::UComboBox(QWidget* parent) : QWidget(parent), itemFont_(DesignFont()) {
  // Set before the children are made, which take it as they are made: a font set on the inner
  // list makes it build its pop-up, so the list takes the item font only when it first opens.
  QWidget::setFont(itemFont_);
  // Tab may reach the control; a click drops the list without taking the focus.
  setFocusPolicy(Qt::TabFocus);

  InnerList = new QComboBox(this);
  InnerList->hide();
  InnerList->installEventFilter(this);
  connect(InnerList, &QComboBox::activated, this, &UComboBox::InnerList_Click);
  connect(InnerList, &QComboBox::currentTextChanged, this, &UComboBox::Change);

  TextLabel = new QLabel(QStringLiteral("EmptyCombo"), this);
  TextLabel->setTextFormat(Qt::PlainText);
  TextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  TextLabel->setAttribute(Qt::WA_TransparentForMouseEvents);  // a click on it opens the list
  TextLabel->move(forms::Twips(75), forms::Twips(45));

  ArrowPicture = new QLabel(this);
  ArrowPicture->setPixmap(ArrowPixmap());
  ArrowPicture->setAttribute(Qt::WA_TransparentForMouseEvents);
  ArrowPicture->setGeometry(0, forms::Twips(105), kArrowWidth, kArrowHeight);

  setforeColor(foreColor_);
  setBackColor(backColor_);
  // Its design size, 4275 x 495 twips.
  resize(forms::Twips(4275), forms::Twips(495));
}

int32_t UComboBox::ListIndex() const { return InnerList->currentIndex(); }

void UComboBox::setListIndex(int32_t v) {
  if (v >= InnerList->count()) return;
  InnerList->setCurrentIndex(v);
  InnerList_Click();
  emit PropertyChanged(QStringLiteral("ListIndex"));
}

QString UComboBox::Text() const { return InnerList->currentText(); }

void UComboBox::setText(const QString& text) {
  TextLabel->setText(text);
  // A text that is not an item leaves the list as it is.
  const int found = InnerList->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (found >= 0) InnerList->setCurrentIndex(found);
  emit PropertyChanged(QStringLiteral("Text"));
}

void UComboBox::setforeColor(uint32_t c) {
  foreColor_ = c;
  for (QWidget* w : std::initializer_list<QWidget*>{InnerList, popup_, TextLabel}) {
    if (w) SetRoles(w, kTextRoles, c);
  }
  emit PropertyChanged(QStringLiteral("foreColor"));
}

void UComboBox::setBackColor(uint32_t c) {
  backColor_ = c;
  for (QWidget* w : std::initializer_list<QWidget*>{InnerList, popup_}) {
    if (w) SetRoles(w, kFaceRoles, c);
  }
  SetFace(c);
  emit PropertyChanged(QStringLiteral("BackColor"));
}

void UComboBox::setfocusColor(uint32_t c) {
  focusColor_ = c;
  emit PropertyChanged(QStringLiteral("focusColor"));
}

QFont UComboBox::Font() const { return itemFont_.resolve(font()); }

void UComboBox::setFont(const QFont& font) {
  emit PropertyChanged(QStringLiteral("Font"));
  QFont taken(font.family());
  taken.setBold(font.bold());
  taken.setPointSizeF(font.pointSizeF());
  itemFont_ = taken;
  TextLabel->setFont(taken);
  if (popup_) ListTakesFont();
}

void UComboBox::ListTakesFont() {
  InnerList->setFont(itemFont_);
  InnerList->resize(width(), InnerList->sizeHint().height());
}

void UComboBox::setCanFocus(bool on) {
  canFocus_ = on;
  emit PropertyChanged(QStringLiteral("CanFocus"));
}

void UComboBox::setScaleMode(int32_t v) {
  scaleMode_ = v;
  emit PropertyChanged(QStringLiteral("ScaleMode"));
}

void UComboBox::AddItem(const QString& item, int32_t itemData) {
  if (item.isEmpty()) return;
  if (itemData != 0) {
    InnerList->addItem(item, itemData);
  } else {
    InnerList->addItem(item);
  }
}

void UComboBox::RedrawStop() {
  InnerList->setUpdatesEnabled(false);
  if (popup_) popup_->setUpdatesEnabled(false);
}

void UComboBox::RedrawOn() {
  if (popup_) popup_->setUpdatesEnabled(true);
  InnerList->setUpdatesEnabled(true);
}

void UComboBox::CLEAR() { InnerList->clear(); }

int UComboBox::ListCount() const { return InnerList->count(); }

void UComboBox::list(int index, const QString& text) {
  if (index >= 0 && index < InnerList->count()) InnerList->setItemText(index, text);
}

bool UComboBox::isDropped() const { return popup_ && popup_->isVisible(); }

// Most combo boxes of a window are never opened: the list view is made at the first opening.
QAbstractItemView* UComboBox::Popup() {
  if (!popup_) {
    ListTakesFont();
    popup_ = InnerList->view();
    popup_->installEventFilter(this);
    SetRoles(popup_, kTextRoles, foreColor_);
    SetRoles(popup_, kFaceRoles, backColor_);
    popup_->setUpdatesEnabled(InnerList->updatesEnabled());
  }
  return popup_;
}

void UComboBox::SetFace(uint32_t c) {
  faceColour_ = c;
  update();
}

void UComboBox::paintEvent(QPaintEvent*) {
  // The face lies one pixel in from the top left and is as large as the control; where its
  // rounded corners leave room the host shows through.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(forms::Bgr(backColor_), 1));
  p.setBrush(forms::Bgr(faceColour_));
  const QRectF face(1.5, 1.5, width() - 1, height() - 1);
  const qreal radius = std::min(face.width(), face.height()) / 4;
  p.drawRoundedRect(face, radius, radius);
}

void UComboBox::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  const int w = std::max(0, width()), h = std::max(0, height());
  TextLabel->resize(std::max(0, w - kArrowWidth), h);
  InnerList->resize(w, InnerList->sizeHint().height());
  ArrowPicture->move(w - kArrowWidth, ArrowPicture->y());
  update();
}

void UComboBox::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  savedIndex_ = InnerList->currentIndex();
}

void UComboBox::mousePressEvent(QMouseEvent*) { OpenList(); }

void UComboBox::OpenList() {
  Popup();
  if (canFocus_) {
    InnerList->hide();
    InnerList->move(0, 0);
  }
  savedIndex_ = InnerList->currentIndex();
  // The list drops below the control.
  InnerList->showPopup();
  if (canFocus_) {
    // Out of sight above the face, but holding the keyboard for the open list.
    InnerList->move(0, -forms::Twips(500));
    InnerList->show();
    InnerList->setFocus(Qt::PopupFocusReason);
  }
  emit DropDown();
}

void UComboBox::InnerList_Click() {
  TextLabel->setText(InnerList->currentText());
  // Moving through an open list only shows the entry; the choice is made when it closes.
  if (!isDropped()) emit Click();
}

void UComboBox::RestoreSavedIndex(bool listOpen) {
  InnerList->setCurrentIndex(savedIndex_);
  // Going back in an open list is no choice; the closed list's selection handling clicks.
  TextLabel->setText(InnerList->currentText());
  if (!listOpen) emit Click();
  InnerList->hidePopup();
}

bool UComboBox::InnerList_KeyDown(QKeyEvent* e, bool listOpen) {
  int key = e->key();
  int16_t shift = forms::ShiftMask(e->modifiers());
  emit KeyDown(key, shift);
  if (key == 0) return true;
  if (shift != 0) InnerList->hidePopup();
  const bool esc = key == Qt::Key_Escape;
  if (esc) RestoreSavedIndex(listOpen);
  if (e->text().size() == 1) {
    int16_t ch = static_cast<int16_t>(e->text().at(0).unicode());
    emit KeyPress(ch);
    if (ch == 0) return true;
  }
  return esc;  // the list is closed already
}

void UComboBox::keyPressEvent(QKeyEvent* e) {
  if (e->text().size() != 1) {
    QWidget::keyPressEvent(e);
    return;
  }
  int16_t ch = static_cast<int16_t>(e->text().at(0).unicode());
  emit KeyPress(ch);
  if (ch == kEsc) RestoreSavedIndex(isDropped());
}

void UComboBox::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  if (!canFocus_) SetFace(kControlFocusFace);
}

void UComboBox::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  SetFace(backColor_);
}

bool UComboBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched == InnerList || watched == popup_) {
    switch (e->type()) {
      case QEvent::KeyPress:
        // Keys reach the list's view only while it is open, though Qt may have closed it for
        // Esc or Enter before the key itself arrives.
        return InnerList_KeyDown(static_cast<QKeyEvent*>(e), watched != InnerList || isDropped());
      case QEvent::FocusIn:
        if (watched == InnerList && canFocus_) SetFace(focusColor_);
        break;
      case QEvent::FocusOut:
        if (watched == InnerList) SetFace(backColor_);
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void UComboBox::ReadProperties(const PropertyBag& bag) {
  auto colour = [&bag](const char* name, uint32_t def) {
    return static_cast<uint32_t>(bag.ReadProperty(QLatin1String(name), Colour(def)).toLongLong());
  };
  // A saved choice and text do not survive into run time: the host fills the list and chooses.
  setBackColor(colour("BackColor", 0x242424));
  setforeColor(colour("foreColor", 0xF9FFFF));
  setfocusColor(colour("focusColor", 0x000080));
  setFont(bag.ReadProperty(QStringLiteral("Font"), font()).value<QFont>());
  canFocus_ = bag.ReadProperty(QStringLiteral("CanFocus"), false).toBool();
  scaleMode_ = bag.ReadProperty(QStringLiteral("ScaleMode"), 0).toInt();
}

void UComboBox::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("ListIndex"), QVariant::fromValue<int16_t>(static_cast<int16_t>(ListIndex())),
                    QVariant::fromValue<int16_t>(-1));
  bag.WriteProperty(QStringLiteral("Text"), Text(), objectName());
  bag.WriteProperty(QStringLiteral("BackColor"), Colour(backColor_), Colour(0x242424));
  bag.WriteProperty(QStringLiteral("foreColor"), Colour(foreColor_), Colour(0xF9FFFF));
  bag.WriteProperty(QStringLiteral("focusColor"), Colour(focusColor_), Colour(0x000080));
  bag.WriteProperty(QStringLiteral("Font"), Font(), font());
  bag.WriteProperty(QStringLiteral("CanFocus"), QVariant(canFocus_), QVariant(false));
  bag.WriteProperty(QStringLiteral("ScaleMode"), Int32(scaleMode_), Int32(0));
}

}  // namespace tb
