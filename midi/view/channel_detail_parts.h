#pragma once
// The channel editor's small control makers, shared by its pages' units.
#include <QLabel>
#include <QRect>
#include <QString>

#include "controls/kaw_button.h"
#include "slider/custom_slider.h"

namespace tb::channel_detail {

constexpr int kPageWidth = 480, kPageHeight = 464;
constexpr int kPageAside = 600;   // a page out of view stands here
constexpr uint32_t kSelectedButton = 192;  // RGB(192, 0, 0)

struct SliderSpec {
  const char* caption;
  int min, max, start;
};

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& r);
// A page of the panel under its title, out of view until it is brought to the front.
QWidget* MakePage(QWidget* panel, const QString& title);
CustomSlider* MakeSlider(QWidget* parent, const SliderSpec& s, const QRect& r, bool showValue);
KawButton* MakeButton(QWidget* parent, const QString& caption, const QRect& r);

}  // namespace tb::channel_detail
