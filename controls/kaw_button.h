#pragma once
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

namespace tb {

// The button most windows use: a flat face in BGR colours with a caption in three state
// variants (at rest, hovered, pressed) and a value. A push button's value is 1 while it is held;
// a toggle's value flips on each click, before Click is raised, so handlers read the new value.
// The face paints ShownColor; setting FaceColor sets both, so a highlight that changes only
// ShownColor is put out again by FaceColor.
class KawButton : public QWidget {
  Q_OBJECT
 public:
  enum CaptionState { kRest = 0, kHover = 1, kDown = 2 };

  explicit KawButton(QWidget* parent = nullptr);
  KawButton(const QString& caption, QWidget* parent);

  int32_t Value() const { return value_; }
  void setValue(int32_t v);
  bool Toggle() const { return toggle_; }
  void setToggle(bool on) { toggle_ = on; }

  // Sets the caption of every state.
  void setCaption(const QString& caption);
  QString Caption(CaptionState state = kRest) const { return captions_[state]; }
  void setCaption(CaptionState state, const QString& caption);

  uint32_t FaceColor() const { return face_; }
  void setFaceColor(uint32_t c);
  uint32_t ShownColor() const { return shown_; }
  void setShownColor(uint32_t c);
  // The colour of a toggle that is on, and the colour a lit button takes.
  uint32_t StateColor() const { return state_; }
  void setStateColor(uint32_t c);
  uint32_t BorderColor() const { return border_; }
  void setBorderColor(uint32_t c);
  uint32_t HoverColor() const { return hover_; }
  void setHoverColor(uint32_t c);
  uint32_t HoverBorderColor() const { return hoverBorder_; }
  void setHoverBorderColor(uint32_t c);
  uint32_t DownColor() const { return down_; }
  void setDownColor(uint32_t c);
  uint32_t DownBorderColor() const { return downBorder_; }
  void setDownBorderColor(uint32_t c);
  uint32_t CaptionColor() const { return caption_; }
  void setCaptionColor(uint32_t c);

  // Presses the button as a click would: the value changes as for a click and Click is raised.
  void PerformClick();

  // What is painted now, for the windows' tests.
  CaptionState State() const;
  uint32_t PaintedFace() const;

 signals:
  void Click();
  void RightClick();
  // Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; X and Y in pixels.
  void MouseDown(int Button, int Shift, int X, int Y);
  void MouseUp(int Button, int Shift, int X, int Y);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void SetColour(uint32_t& member, uint32_t c);

  std::array<QString, 3> captions_;
  int32_t value_ = 0;
  bool toggle_ = false;
  bool hovered_ = false;
  bool pressed_ = false;
  uint32_t face_ = 0x303030;
  uint32_t shown_ = 0x303030;
  uint32_t state_ = 0x4EA803;
  uint32_t border_ = 0x505050;
  uint32_t hover_ = 0x4EA803;
  uint32_t hoverBorder_ = 0x4EA803;
  uint32_t down_ = 0x404040;
  uint32_t downBorder_ = 0x404040;
  uint32_t caption_ = 0xF9FFFF;
};

}  // namespace tb
