#pragma once
#include <QWidget>

#include <cstdint>

#include "slider/property_bag.h"

class QLabel;
class QTimer;

namespace tb {

// The program's horizontal value bar: a framed rectangle filled from the left up to Value.
// When Adjustable, the mouse sets the value (left button: where it points, right button or a
// double click: the default) and the value is written over the bar. AutoClear runs the bar
// down (or up) by itself over a given time and then hides it.
class ExProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit ExProgressBar(QWidget* parent = nullptr);

  int32_t Value() const { return value_; }
  void setValue(int32_t v);
  int32_t Min() const { return min_; }
  void setMin(int32_t v);
  int32_t Max() const { return max_; }
  void setMax(int32_t v);
  // The value a right click or a double click sets (the property "default").
  int32_t Default() const { return default_; }
  void setDefault(int32_t v);
  // Line width of the frame in pixels.
  int32_t bOrder() const { return border_; }
  void setbOrder(int32_t v);
  bool Adjustable() const { return adjustable_; }
  void setAdjustable(bool on);
  uint32_t BackColor() const { return backColor_; }
  void setBackColor(uint32_t c);
  uint32_t BorderColor() const { return borderColor_; }
  void setBorderColor(uint32_t c);
  uint32_t Fillcolor() const { return fillColor_; }
  void setFillcolor(uint32_t c);
  bool isInScrolling() const { return scrolling_; }

  // Starts the run: 50 steps of 2 from 100 down to Min, or from 0 up to Max, over about the
  // given milliseconds. A duration outside 0..128000 becomes 20, also in the caller's variable.
  void AutoClear(int32_t& duration, bool upwards = false);

  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // Width of the filled part in pixels.
  int BarWidth() const { return barWidth_; }

  QLabel* ValueLabel = nullptr;
  QTimer* StepTimer = nullptr;

 signals:
  // The user set the value with the mouse: 1 left button or a double click, 2 right button.
  void SCROLLING(int16_t& Button);
  void Click();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void Redraw();
  // The mouse step for a press (the button that went down) or a move (the buttons held),
  // as 1 left, 2 right.
  void MouseSets(int16_t button, double x);
  void RaiseScrolling(int16_t button);
  void StepTimer_Timer();

  int32_t value_ = 0, min_ = 0, max_ = 100, default_ = 0, border_ = 1;
  bool adjustable_ = false;
  bool upwards_ = false;
  bool scrolling_ = false;
  bool leftPressed_ = false;  // a left press that may end as a click
  uint32_t backColor_ = 0xFFFFFF;
  uint32_t borderColor_ = 0x8000000F;
  uint32_t fillColor_ = 0xEE9F35;
  int barWidth_ = 0;
};

}  // namespace tb
