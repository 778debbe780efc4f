// The slider's properties, its saved settings and its life cycle; drawing and the mouse are in
// custom_slider_drawing.cpp.
#include "slider/custom_slider.h"

#include <QLabel>

#include <algorithm>
#include <limits>

namespace tb {
namespace {

// Saved defaults: what a missing key reads as and what is left out when saving. The two
// value-label colours differ from a new instance's, so an instance saved without ever having
// been read writes its own colours as non-defaults.
constexpr uint32_t kSavedValueColorFore = OleRgb(11, 50, 70);
constexpr uint32_t kSavedValueColorBack = OleRgb(244, 240, 244);

// Wrap a number and its default alike, so that both reach the bag in one type. A colour keeps its
// bits as a signed number: 0x80000005 goes in as -2147483643, and the cast in ReadProperties turns
// it back.
QVariant Int32(int32_t v) { return QVariant::fromValue<int32_t>(v); }
QVariant Int16(int16_t v) { return QVariant::fromValue<int16_t>(v); }
QVariant Colour(uint32_t c) { return QVariant::fromValue<int32_t>(static_cast<int32_t>(c)); }

}  // namespace

// Leaves the shapes unplaced and their fill at 0. ReadProperties gives them place and colour and
// sets IsReady; until then resizeEvent does not redraw.
CustomSlider::CustomSlider(QWidget* parent) : QWidget(parent) {
  // Its design size, 1200 x 3360 twips.
  resize(80, 224);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is held, and mouseMoveEvent could not
  // notice the pointer entering.
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  shapes_.shpTrackCap1.circle = shapes_.shpTrackCap2.circle = true;
  shapes_.shpFillCap1.circle = shapes_.shpFillCap2.circle = true;
  shapes_.shpThumb.circle = true;
  // In milliseconds. mouseMoveEvent starts the timer when the pointer enters, and the tick stops
  // it once the pointer is elsewhere.
  tmrHoverCheck.setInterval(30);
  connect(&tmrHoverCheck, &QTimer::timeout, this, &CustomSlider::tmrHoverCheck_Timer);
}

// A value at or above Max is ignored without a signal, so the sets keep Min below Max. Order
// matters when the range moves: from 0..100 to 200..300 Max must go first, as setMin(200) would be
// dropped. A Pos pushed up to the new Min raises no Scroll.
void CustomSlider::setMin(int32_t v) {
  if (v >= max_) return;
  min_ = v;
  if (pos_ < v) pos_ = v;
  emit PropertyChanged(QStringLiteral("Min"));
  RedrawSlider();
}

// Mirror of setMin: going from 0..100 down to -50..-10 needs Min first, since setMax(-10) is
// ignored while Min is 0.
void CustomSlider::setMax(int32_t v) {
  if (v <= min_) return;
  max_ = v;
  if (pos_ > v) pos_ = v;
  emit PropertyChanged(QStringLiteral("Max"));
  RedrawSlider();
}

// Clamps first and compares after: with Max and Pos both 100, setPos(150) changes and signals
// nothing. In manual mode no Scroll comes from here; MovePosToPointer raises it after this call,
// so a drag gives one Scroll per change in either mode.
void CustomSlider::setPos(int32_t v) {
  if (v < min_) v = min_;
  if (v > max_) v = max_;
  if (v == pos_) return;
  pos_ = v;
  emit PropertyChanged(QStringLiteral("Pos"));
  RedrawSlider();
  if (scrollEventMode_ == sldAutomatic) RaiseScroll();
}

// Pos 40000 goes out as 32767, while Pos() still returns 40000.
void CustomSlider::RaiseScroll() {
  // Scroll carries a 16-bit value; a position beyond it reports the nearer end.
  emit Scroll(static_cast<int16_t>(std::clamp<int32_t>(pos_, std::numeric_limits<int16_t>::min(),
                                                       std::numeric_limits<int16_t>::max())));
}

void CustomSlider::setTrackThickness(int16_t v) {
  if (v <= 0) return;
  trackThickness_ = v;
  emit PropertyChanged(QStringLiteral("TrackThickness"));
  RedrawSlider();
}

void CustomSlider::setThumbSize(int16_t v) {
  if (v <= 0) return;
  thumbSize_ = v;
  emit PropertyChanged(QStringLiteral("ThumbSize"));
  RedrawSlider();
}

// Drawing tests only for sldVertical, so any other value lays the slider out horizontally.
void CustomSlider::setOrientation(int32_t v) {
  orientation_ = v;
  emit PropertyChanged(QStringLiteral("Orientation"));
  RedrawSlider();
}

// ApplyColours refills every shape, so a thumb showing its hover colour returns to the plain one
// until the next entry or press.
void CustomSlider::setTrackColor(uint32_t c) {
  trackColor_ = c;
  emit PropertyChanged(QStringLiteral("TrackColor"));
  ApplyColours();
}

void CustomSlider::setTrackFiller(uint32_t c) {
  trackFiller_ = c;
  emit PropertyChanged(QStringLiteral("TrackFiller"));
  ApplyColours();
}

void CustomSlider::setThumbColor(uint32_t c) {
  thumbColor_ = c;
  emit PropertyChanged(QStringLiteral("ThumbColor"));
  ApplyColours();
}

void CustomSlider::setBackColor(uint32_t c) {
  backColor_ = c;
  update();
  emit PropertyChanged(QStringLiteral("BackColor"));
}

// Takes an int and clamps before narrowing, so 70000 becomes 255 instead of wrapping, and 0
// becomes 1. HandleMouseWheel divides the range by this number: a larger value means smaller
// steps.
void CustomSlider::setMouseWheelStep(int v) {
  mouseWheelStep_ = static_cast<int16_t>(std::clamp(v, 1, 255));
  emit PropertyChanged(QStringLiteral("MouseWheelStep"));
}

void CustomSlider::setMouseWheel(bool on) {
  mouseWheel_ = on;
  emit PropertyChanged(QStringLiteral("MouseWheel"));
}

void CustomSlider::setThumbHoverColor(uint32_t c) {
  thumbHoverColor_ = c;
  emit PropertyChanged(QStringLiteral("ThumbHoverColor"));
}

void CustomSlider::setScrollEventMode(int32_t v) {
  scrollEventMode_ = v;
  emit PropertyChanged(QStringLiteral("ScrollEventMode"));
}

void CustomSlider::setShowValue(int32_t v) {
  showValue_ = v;
  emit PropertyChanged(QStringLiteral("ShowValue"));
  // Must run even for sldNone, because PlaceValueLabel returns at once then and would leave the
  // label showing.
  UpdateValueLabelVisibility();
  // A label hidden until now was never placed.
  PlaceValueLabel();
}

void CustomSlider::setValueColorFore(uint32_t c) {
  valueColorFore_ = c;
  emit PropertyChanged(QStringLiteral("ValueColorFore"));
  // Without a label the colour is just kept; CreateValueLabel applies it later.
  if (valueLabel_) ApplyValueLabelColours();
}

void CustomSlider::setValueColorBack(uint32_t c) {
  valueColorBack_ = c;
  emit PropertyChanged(QStringLiteral("ValueColorBack"));
  if (valueLabel_) ApplyValueLabelColours();
}

// The defaults here and in ReadProperties must agree key by key: a value left out as a default
// comes back as whatever ReadProperties assumes, so a change on one side alters saved sliders.
void CustomSlider::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("Min"), Int32(min_), Int32(0));
  bag.WriteProperty(QStringLiteral("Max"), Int32(max_), Int32(100));
  bag.WriteProperty(QStringLiteral("Pos"), Int32(pos_), Int32(50));
  bag.WriteProperty(QStringLiteral("TrackColor"), Colour(trackColor_), Colour(OleRgb(220, 220, 220)));
  bag.WriteProperty(QStringLiteral("TrackThickness"), Int16(trackThickness_), Int16(4));
  bag.WriteProperty(QStringLiteral("TrackFiller"), Colour(trackFiller_), Colour(OleRgb(41, 128, 185)));
  bag.WriteProperty(QStringLiteral("ThumbColor"), Colour(thumbColor_), Colour(OleRgb(41, 128, 185)));
  bag.WriteProperty(QStringLiteral("ThumbSize"), Int16(thumbSize_), Int16(16));
  bag.WriteProperty(QStringLiteral("Orientation"), Int32(orientation_), Int32(sldVertical));
  bag.WriteProperty(QStringLiteral("BackColor"), Colour(backColor_), Colour(OleRgb(255, 255, 255)));
  bag.WriteProperty(QStringLiteral("MouseWheelStep"), Int16(mouseWheelStep_), Int16(25));
  bag.WriteProperty(QStringLiteral("ThumbHoverColor"), Colour(thumbHoverColor_),
                    Colour(OleRgb(71, 168, 215)));
  bag.WriteProperty(QStringLiteral("ShowValue"), Int32(showValue_), Int32(sldWhenChange));
  bag.WriteProperty(QStringLiteral("ValueColorFore"), Colour(valueColorFore_), Colour(kSavedValueColorFore));
  bag.WriteProperty(QStringLiteral("ValueColorBack"), Colour(valueColorBack_), Colour(kSavedValueColorBack));
  bag.WriteProperty(QStringLiteral("MouseWheel"), QVariant(mouseWheel_), QVariant(false));
  bag.WriteProperty(QStringLiteral("ScrollEventMode"), Int32(scrollEventMode_), Int32(sldManual));
}

// Fills the fields directly, so neither PropertyChanged nor Scroll is raised.
void CustomSlider::ReadProperties(const PropertyBag& bag) {
  // Values are taken as stored, without the set rules: a saved range or step stands as it is.
  auto read = [&bag](const char* name, const QVariant& def) {
    return bag.ReadProperty(QLatin1String(name), def);
  };
  auto colour = [&read](const char* name, uint32_t def) {
    return static_cast<uint32_t>(read(name, Colour(def)).toLongLong());
  };
  min_ = read("Min", 0).toInt();
  max_ = read("Max", 100).toInt();
  pos_ = read("Pos", 50).toInt();
  trackColor_ = colour("TrackColor", OleRgb(220, 220, 220));
  trackThickness_ = static_cast<int16_t>(read("TrackThickness", 4).toInt());
  trackFiller_ = colour("TrackFiller", OleRgb(41, 128, 185));
  thumbColor_ = colour("ThumbColor", OleRgb(41, 128, 185));
  thumbSize_ = static_cast<int16_t>(read("ThumbSize", 16).toInt());
  orientation_ = read("Orientation", sldVertical).toInt();
  backColor_ = colour("BackColor", OleRgb(255, 255, 255));
  mouseWheelStep_ = static_cast<int16_t>(read("MouseWheelStep", 25).toInt());
  thumbHoverColor_ = colour("ThumbHoverColor", OleRgb(71, 168, 215));
  showValue_ = read("ShowValue", sldWhenChange).toInt();
  valueColorFore_ = colour("ValueColorFore", kSavedValueColorFore);
  valueColorBack_ = colour("ValueColorBack", kSavedValueColorBack);
  mouseWheel_ = read("MouseWheel", false).toBool();
  scrollEventMode_ = read("ScrollEventMode", sldManual).toInt();

  ApplyColours();
  // The layout must exist before the label is placed, since PlaceValueLabel positions it from
  // layout_.
  RedrawSlider();
  if (showValue_ != sldNone) {
    CreateValueLabel();
    PlaceValueLabel();
  }
  IsReady = true;
}

void CustomSlider::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // ReadProperties does the first layout itself, at the size then in force, so earlier resizes can
  // be passed over.
  if (IsReady) RedrawSlider();
}

void CustomSlider::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  WasHidden = true;
}

void CustomSlider::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!WasHidden) return;
  RedrawSlider();
  update();
  WasHidden = false;
}

void CustomSlider::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  emit GotFocus();
}

void CustomSlider::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  emit LostFocus();
}

}  // namespace tb
