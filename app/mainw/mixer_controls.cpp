/*
 * Builds the labels, texts, buttons and sliders of the mixer with one common look. Each function
 * creates the widget under the given parent, which owns it from then on, sets its geometry, font
 * and colours, and returns the plain pointer. No signals are connected here; the caller does that
 * with the pointer it gets back.
 */
#include "app/mainw/mixer_controls.h"

#include <QFont>
#include <QLabel>

#include "controls/kaw_button.h"
#include "app/mainw/mixer_label.h"
#include "platform/forms/forms.h"
#include "slider/custom_slider.h"
#include "slider/property_bag.h"

namespace tb {
namespace {

QFont MixerFont(double points, bool bold) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

}  // namespace

// The text starts in the colour of a sounding channel; a mute is shown later through setFore,
// which leaves the background as it is.
MixerLabel* MakeMixerLabel(QWidget* parent, const QString& text, const QRect& r, uint32_t back) {
  auto* l = new MixerLabel(text, parent);
  l->setGeometry(r);
  l->setFont(MixerFont(7, false));
  l->setColours(back, kMixerSounding);
  return l;
}

QLabel* MakeMixerText(QWidget* parent, const QString& text, const QRect& r) {
  auto* l = new QLabel(text, parent);
  l->setGeometry(r);
  l->setFont(MixerFont(7, true));
  l->setAlignment(Qt::AlignCenter);
  // The palette is copied, changed in one role and set again, so the other colours stay those the
  // label already had.
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, forms::Bgr(kMixerSounding));
  l->setPalette(p);
  return l;
}

KawButton* MakeMixerButton(QWidget* parent, const QString& caption, const QRect& r, bool toggle) {
  auto* b = new KawButton(caption, parent);
  b->setGeometry(r);
  b->setFont(MixerFont(6.5, true));
  // A click on the button leaves the keyboard focus where it was, whereas the sliders below take
  // it when clicked.
  b->setFocusPolicy(Qt::NoFocus);
  b->setToggle(toggle);
  return b;
}

CustomSlider* MakeMixerSlider(QWidget* parent, const QRect& r, int min, int max, int pos, bool horizontal,
                              bool showValue) {
  auto* s = new CustomSlider(parent);
  s->setGeometry(r);
  // The settings are handed over by property name in one bag, with the enum values as plain
  // integers. With showValue the slider shows its number while it changes, otherwise not at all.
  s->ReadProperties(PropertyBag{{QStringLiteral("Min"), min},
                                {QStringLiteral("Max"), max},
                                {QStringLiteral("Pos"), pos},
                                {QStringLiteral("Orientation"), int(horizontal ? sldHorizontal : sldVertical)},
                                {QStringLiteral("ShowValue"), int(showValue ? sldWhenChange : sldNone)},
                                {QStringLiteral("ThumbSize"), 12},
                                {QStringLiteral("BackColor"), qlonglong(OleRgb(38, 38, 38))},
                                {QStringLiteral("TrackColor"), qlonglong(OleRgb(90, 90, 90))},
                                {QStringLiteral("ScrollEventMode"), int(sldManual)}});
  s->setFocusPolicy(Qt::ClickFocus);
  return s;
}

}  // namespace tb
