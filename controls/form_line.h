#pragma once
#include <QWidget>

#include <cstdint>

namespace tb {

// A one-pixel line drawn on the frame that holds it, from (X1, Y1) to (X2, Y2) in twips of
// that frame. It takes the mouse of no one: it covers only the box around its two ends.
class FormLine : public QWidget {
  Q_OBJECT
 public:
  explicit FormLine(QWidget* parent);

  int32_t X1() const { return x1_; }
  int32_t Y1() const { return y1_; }
  int32_t X2() const { return x2_; }
  int32_t Y2() const { return y2_; }
  void setEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void setX2(int32_t x2) { setEnds(x1_, y1_, x2, y2_); }
  void setY2(int32_t y2) { setEnds(x1_, y1_, x2_, y2); }
  void setY(int32_t y) { setEnds(x1_, y, x2_, y); }
  void setBorderColor(uint32_t bgr);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  int32_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  uint32_t colour_ = 0x808080;
};

}  // namespace tb
