#pragma once
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <cstdint>

#include "slider/kaw_slider_export.h"
#include "slider/property_bag.h"

class QLabel;

namespace tb {

// Colours are OLE colours: red in the low byte, then green, then blue.
constexpr uint32_t OleRgb(int r, int g, int b) {
  return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
}

enum SliderOrientation : int32_t { sldVertical = 0, sldHorizontal = 1 };
enum SliderShowValue : int32_t { sldAlways = 0, sldWhenChange = 1, sldNone = 2 };
enum SliderScrollEventMode : int32_t { sldManual = 0, sldAutomatic = 1 };

// One filled shape of the slider's surface; a circle fills the square it is given.
struct SliderShape {
  QRect rect;
  bool visible = true;
  bool circle = false;
  uint32_t fill = 0;
};

// Where the track and the thumb lie, in pixels of the control's surface.
struct SliderLayout {
  int TrackLeft = 0, TrackTop = 0, TrackRight = 0, TrackBottom = 0;
  int ThumbLeft = 0, ThumbTop = 0, ThumbRight = 0, ThumbBottom = 0;
};

struct SliderShapes {
  SliderShape shpTrackRect, shpTrackCap1, shpTrackCap2;
  SliderShape shpFillRect, shpFillCap1, shpFillCap2;
  SliderShape shpThumb;
};

// The slider of every window: a value Pos within Min..Max on a track with round caps, a filled
// part from the Min end and a round thumb. The host gives it its design values through
// ReadProperties, which is also what first lays it out and creates its value label. Setting Pos
// from code raises Scroll only in the automatic scroll-event mode; a drag raises it in both.
class KAWSLIDER_EXPORT CustomSlider : public QWidget {
  Q_OBJECT
 public:
  explicit CustomSlider(QWidget* parent = nullptr);

  int32_t Min() const { return min_; }
  void setMin(int32_t v);
  int32_t Max() const { return max_; }
  void setMax(int32_t v);
  int32_t Pos() const { return pos_; }
  void setPos(int32_t v);
  uint32_t TrackColor() const { return trackColor_; }
  void setTrackColor(uint32_t c);
  int16_t TrackThickness() const { return trackThickness_; }
  void setTrackThickness(int16_t v);
  uint32_t TrackFiller() const { return trackFiller_; }
  void setTrackFiller(uint32_t c);
  uint32_t ThumbColor() const { return thumbColor_; }
  void setThumbColor(uint32_t c);
  int16_t ThumbSize() const { return thumbSize_; }
  void setThumbSize(int16_t v);
  int32_t Orientation() const { return orientation_; }
  void setOrientation(int32_t v);
  uint32_t BackColor() const { return backColor_; }
  void setBackColor(uint32_t c);
  int16_t MouseWheelStep() const { return mouseWheelStep_; }
  void setMouseWheelStep(int v);
  bool MouseWheel() const { return mouseWheel_; }
  void setMouseWheel(bool on);
  uint32_t ThumbHoverColor() const { return thumbHoverColor_; }
  void setThumbHoverColor(uint32_t c);
  int32_t ShowValue() const { return showValue_; }
  void setShowValue(int32_t v);
  uint32_t ValueColorFore() const { return valueColorFore_; }
  void setValueColorFore(uint32_t c);
  uint32_t ValueColorBack() const { return valueColorBack_; }
  void setValueColorBack(uint32_t c);
  int32_t ScrollEventMode() const { return scrollEventMode_; }
  void setScrollEventMode(int32_t v);

  // Moves Pos by delta wheel steps (positive towards Max) and shows the value label. The
  // control takes no wheel turns itself: a host that wants them forwards them here.
  void HandleMouseWheel(int16_t delta);

  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  const SliderLayout& Layout() const { return layout_; }
  const SliderShapes& Shapes() const { return shapes_; }
  // The value label, nullptr until saved properties with a shown value were read.
  QLabel* ValueLabel() const { return valueLabel_; }

 signals:
  void Scroll(int16_t Value);
  void Click();
  void DblClick();
  void HoverEnter();
  void HoverLeave();
  // A property changed through its set, so that a designer saves it.
  void PropertyChanged(const QString& name);
  void GotFocus();
  void LostFocus();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void RedrawSlider();
  void ComputeLayout();
  void DrawVertical();
  void DrawHorizontal();
  void ApplyColours();
  void MovePosToPointer(double x, double y);
  void CreateValueLabel();
  void PlaceValueLabel();
  void UpdateValueLabelVisibility();
  bool ValueLabelShown() const;
  void ApplyValueLabelColours();
  void tmrHoverCheck_Timer();
  // (Pos - Min) / (Max - Min), kept within 0..1.
  double Ratio() const;
  bool PointerOverControl(const QPoint& global) const;
  void SetThumbFill(uint32_t c);
  void RaiseScroll();

  int32_t min_ = 0, max_ = 100, pos_ = 50;
  uint32_t trackColor_ = OleRgb(220, 220, 220);
  int16_t trackThickness_ = 4;
  uint32_t trackFiller_ = OleRgb(41, 128, 185);
  uint32_t thumbColor_ = OleRgb(41, 128, 185);
  int16_t thumbSize_ = 16;
  int32_t orientation_ = sldVertical;
  uint32_t backColor_ = OleRgb(255, 255, 255);
  int16_t mouseWheelStep_ = 25;
  bool mouseWheel_ = false;
  uint32_t thumbHoverColor_ = OleRgb(71, 168, 215);
  int32_t showValue_ = sldWhenChange;
  uint32_t valueColorFore_ = OleRgb(10, 50, 70);
  uint32_t valueColorBack_ = OleRgb(244, 244, 244);
  int32_t scrollEventMode_ = sldManual;

  bool IsDragging = false;
  bool IsWheelShown = false;
  bool IsHovering = false;
  bool IsReady = false;
  bool WasHidden = false;
  bool pressedInside_ = false;  // a left press that may end as a click

  SliderLayout layout_;
  SliderShapes shapes_;
  QLabel* valueLabel_ = nullptr;
  QTimer tmrHoverCheck{this};  // a child, so that the control's tests see it tick
};

}  // namespace tb
