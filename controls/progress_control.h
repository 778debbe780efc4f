#pragma once
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <cstdint>

#include "slider/property_bag.h"

namespace tb {

// A level bar made of a picture: the part of BackPicture that stands for Position stays
// visible and a dark panel covers the rest, rising from the bottom (Horientation 0) or
// growing from the left (1). Its layout is kept in twips, 15 to the pixel.
class ProgressControl : public QWidget {
  Q_OBJECT
 public:
  explicit ProgressControl(QWidget* parent = nullptr);

  const QPixmap& BackPicture() const { return backPicture_; }
  void setBackPicture(const QPixmap& picture);
  uint8_t Horientation() const { return orientation_; }
  void setHorientation(uint8_t v);
  uint8_t Position() const { return position_; }
  void setPosition(uint8_t v);
  uint32_t TrackColor() const { return trackColor_; }
  void setTrackColor(uint32_t c);
  uint8_t Max() const { return static_cast<uint8_t>(max_); }
  void setMax(int32_t v);

  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // Where the picture and the cover panel lie, in twips.
  QRect PictureRect() const;
  QRect CoverPanel() const;

 signals:
  // A property changed through its set, so that a designer saves it.
  void PropertyChanged(const QString& name);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void ShowLevel(uint8_t p);

  QPixmap backPicture_;
  uint8_t orientation_ = 0;
  uint8_t position_ = 0;
  int32_t max_ = 100;
  uint32_t trackColor_ = 0x404040;
  // The panel follows the control's size; only its level edge waits for the next level shown:
  // its height when vertical, its left edge when horizontal.
  int coverHeight_ = 0, coverLeft_ = 0;
};

}  // namespace tb
