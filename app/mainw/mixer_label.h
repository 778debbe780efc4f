#pragma once
#include <QLabel>

namespace tb {

// A label of the mixer that reports the mouse as the strips' handlers want it: the button
// (1 left, 2 right, 4 middle) and the position in its own pixels. A press whose handler opened
// a menu (TakeClick) raises no Click at its release, since the menu took the rest of it.
class MixerLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  void TakeClick() { clickTaken_ = true; }
  // The background, as a 32-bit BGR value.
  void setBack(uint32_t bgr);
  uint32_t Back() const { return back_; }
  // The text colour, as a 32-bit BGR value.
  void setFore(uint32_t bgr);
  uint32_t Fore() const { return fore_; }
  // Both at once, with one palette change.
  void setColours(uint32_t back, uint32_t fore);

 signals:
  void MouseDown(int button, int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int button, int x, int y);
  void Click();
  void DblClick();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  bool clickTaken_ = false;
  bool pressed_ = false;
  uint32_t back_ = 0, fore_ = 0;
};

}  // namespace tb
