#include "controls/progress_control.h"

#include <QPainter>

#include <cmath>

#include "platform/forms/forms.h"

namespace tb {
namespace {

constexpr uint32_t kCoverColour = 0x1D1D1D;

QVariant Int32(int32_t v) { return QVariant::fromValue<int32_t>(v); }

}  // namespace

ProgressControl::ProgressControl(QWidget* parent) : QWidget(parent) {
  // Its design size, 840 x 1200 twips, the picture all covered.
  resize(forms::Twips(840), forms::Twips(1200));
  coverHeight_ = PictureRect().height();
}

QRect ProgressControl::PictureRect() const {
  return QRect(1, 1, forms::ToTwips(width()) - 2, forms::ToTwips(height()) - 2);
}

QRect ProgressControl::CoverPanel() const {
  const int w = forms::ToTwips(width()), h = forms::ToTwips(height());
  if (orientation_ == 1) return QRect(coverLeft_, 0, w, h);
  return QRect(0, 0, w, coverHeight_);
}

void ProgressControl::setBackPicture(const QPixmap& picture) {
  backPicture_ = picture;
  emit PropertyChanged(QStringLiteral("BackPicture"));
  update();
}

void ProgressControl::setHorientation(uint8_t v) {
  orientation_ = v;
  emit PropertyChanged(QStringLiteral("Horientation"));
  if (v == 0) coverHeight_ = PictureRect().height();  // all covered
  // A new orientation starts at level 10, whatever the position.
  ShowLevel(10);
}

void ProgressControl::setPosition(uint8_t v) {
  position_ = v;
  emit PropertyChanged(QStringLiteral("Position"));
  ShowLevel(v);
}

void ProgressControl::setTrackColor(uint32_t c) {
  trackColor_ = c;
  emit PropertyChanged(QStringLiteral("TrackColor"));
  update();
}

void ProgressControl::setMax(int32_t v) {
  if (v <= 0) return;
  max_ = v;
  if (position_ > max_) position_ = static_cast<uint8_t>(max_);
  emit PropertyChanged(QStringLiteral("Max"));
}

void ProgressControl::ShowLevel(uint8_t p) {
  const int32_t shown = std::min<int32_t>(p, max_);
  if (orientation_ == 0) {
    // In hundredths of the picture whatever Max is: with Max 100 the bar works in percent.
    coverHeight_ = PictureRect().height() / 100 * (max_ - shown);
  } else if (orientation_ == 1) {
    const auto covered = static_cast<int64_t>(std::nearbyint(double(PictureRect().width()) * shown));
    coverLeft_ = static_cast<int>(covered / max_);
  }
  update();
}

void ProgressControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), forms::Bgr(trackColor_));
  // Drawn in twips, as the layout is kept.
  p.scale(1.0 / forms::kTwipsPerPixel, 1.0 / forms::kTwipsPerPixel);
  if (!backPicture_.isNull()) p.drawPixmap(PictureRect(), backPicture_);
  p.fillRect(CoverPanel(), forms::Bgr(kCoverColour));
  p.resetTransform();
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ProgressControl::ReadProperties(const PropertyBag& bag) {
  setHorientation(static_cast<uint8_t>(bag.ReadProperty(QStringLiteral("Horientation"), 0).toInt()));
  // A saved Max of 0 or less would divide by nothing; it is refused as the set refuses it.
  const int32_t max = bag.ReadProperty(QStringLiteral("Max"), 100).toInt();
  if (max > 0) max_ = max;
  trackColor_ = static_cast<uint32_t>(bag.ReadProperty(QStringLiteral("TrackColor"), Int32(0x404040)).toLongLong());
  update();
}

void ProgressControl::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty(QStringLiteral("Horientation"), Int32(orientation_), Int32(0));
  bag.WriteProperty(QStringLiteral("Max"), Int32(max_), Int32(100));
  bag.WriteProperty(QStringLiteral("TrackColor"), Int32(static_cast<int32_t>(trackColor_)), Int32(0x404040));
}

}  // namespace tb
