#pragma once
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "slider/property_bag.h"

class QLabel;

namespace tb {

// A flat button that draws itself: a coloured face, a one-pixel frame with clipped corners,
// an optional icon and a caption, with looks of its own at rest, hovered and pressed.
class vbkFlat : public QWidget {
  Q_OBJECT
 public:
  explicit vbkFlat(QWidget* parent = nullptr);

  uint32_t bgColor() const { return bgColor_; }
  void setbgColor(uint32_t c);
  uint32_t OverColor() const { return overColor_; }
  void setOverColor(uint32_t c);
  uint32_t DownColor() const { return downColor_; }
  void setDownColor(uint32_t c);
  uint32_t DownBorderColor() const { return downBorderColor_; }
  void setDownBorderColor(uint32_t c);
  uint32_t BorderColor() const { return borderColor_; }
  void setBorderColor(uint32_t c);
  uint32_t CaptionForeColor() const { return captionForeColor_; }
  void setCaptionForeColor(uint32_t c);
  QString Caption() const;
  void setCaption(const QString& caption);
  // A disabled button ignores the mouse and the keys and shows its caption in OverColor; the
  // widget itself stays enabled (this hides QWidget::setDisabled on purpose).
  bool Disabled() const { return disabled_; }
  void setDisabled(bool on);
  const QPixmap& Icon() const { return icon_; }
  void setIcon(const QPixmap& icon);
  // 0 icon and caption, 1 icon only, 2 caption only; other values keep what is shown.
  int32_t btnType() const { return btnType_; }
  void setbtnType(int32_t v);

  // Gives the caption the colour of the current Disabled value.
  void DisableState();

  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // What the face shows now: its colour and its frame's, none when the frame is cleared.
  uint32_t FaceColour() const { return face_; }
  std::optional<uint32_t> FrameColour() const { return frame_; }

  QLabel* IconPicture = nullptr;
  QLabel* CaptionLabel = nullptr;

 signals:
  void Click();
  void OnMouseEnter();
  void OnMouseLeave();
  // Button 1 left, 2 right, 4 middle; Shift 1 Shift, 2 Ctrl, 4 Alt; X and Y in pixels.
  void OnMouseDown(int Button, int Shift, int X, int Y);
  void OnMouseMove(int Button, int Shift, int X, int Y);
  void OnMouseUp(int Button, int Shift, int X, int Y);
  void RightClick();
  // A property changed through its set, so that a designer saves it.
  void PropertyChanged(const QString& name);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void DrawState(uint32_t face, std::optional<uint32_t> frame, uint32_t caption);
  void DrawRest();
  void DrawHover();
  void Leave();
  void LayoutParts();

  uint32_t bgColor_ = 0xFFA7E9;
  uint32_t overColor_ = 0xF9E3F3;
  uint32_t downColor_ = 0xBB499F;
  uint32_t downBorderColor_ = 0xBB499F;
  uint32_t borderColor_ = 0xA70A80;
  uint32_t captionForeColor_ = 0x773F19;
  bool disabled_ = false;
  QPixmap icon_;
  int32_t btnType_ = 0;

  bool hovering_ = false;  // the pointer is over the button, as the mouse capture tells
  uint32_t face_ = 0xFFA7E9;
  std::optional<uint32_t> frame_;
};

}  // namespace tb
