#pragma once
#include <QRect>
#include <QString>

#include <cstdint>

class QLabel;
class QWidget;

namespace tb {

class CustomSlider;
class KawButton;
class MixerLabel;

// The mixer's look: its texts, its small buttons and its sliders, placed by the panel's code.
constexpr uint32_t kMixerSounding = 14737632;  // text of a sounding channel
constexpr uint32_t kMixerMuted = 192;          // text of a muted channel, a pressed volume label
constexpr uint32_t kMixerLabelBack = 3945768;  // the strips' labels at rest
constexpr uint32_t kMixerMenuBack = 7431234;   // the voice label whose menu is open

MixerLabel* MakeMixerLabel(QWidget* parent, const QString& text, const QRect& r, uint32_t back);
QLabel* MakeMixerText(QWidget* parent, const QString& text, const QRect& r);
// toggle: the value flips on each click; else it is 1 only while held.
KawButton* MakeMixerButton(QWidget* parent, const QString& caption, const QRect& r, bool toggle);
// A slider in the manual scroll mode; vertical unless horizontal.
CustomSlider* MakeMixerSlider(QWidget* parent, const QRect& r, int min, int max, int pos, bool horizontal,
                              bool showValue);

}  // namespace tb
