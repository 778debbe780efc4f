#pragma once
// The controls the sound windows place by code, at positions and sizes in twips.
#include <QLabel>
#include <QPalette>
#include <QString>

#include <cstdint>
#include <functional>

#include "controls/kaw_button.h"
#include "platform/forms/forms.h"
#include "slider/custom_slider.h"

namespace tb {

inline QLabel* AddSoundLabel(QWidget* parent, const QString& text, int left, int top, int width) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(forms::Twips(left), forms::Twips(top), forms::Twips(width), forms::Twips(255));
  return label;
}

inline KawButton* AddSoundButton(QWidget* parent, const QString& caption, int left, int top) {
  auto* button = new KawButton(parent);
  button->setCaption(caption);
  button->setGeometry(forms::Twips(left), forms::Twips(top), forms::Twips(1200), forms::Twips(400));
  return button;
}

inline CustomSlider* AddSoundSlider(QWidget* parent, int left, int top, int width, int min, int max) {
  auto* slider = new CustomSlider(parent);
  slider->setGeometry(forms::Twips(left), forms::Twips(top), forms::Twips(width), forms::Twips(375));
  slider->setMin(min);
  slider->setMax(max);
  return slider;
}

// A floating panel's own dark back with light captions: on the main window it would take the
// window's black with the system's dark text.
inline void SetDarkPanelLook(QWidget* panel) {
  QPalette look = panel->palette();
  look.setColor(QPalette::Window, QColor(38, 38, 38));
  look.setColor(QPalette::WindowText, QColor(224, 224, 224));
  panel->setPalette(look);
  panel->setAutoFillBackground(true);
}

// A double click puts the slider back to its default, heard as a move to it.
inline void ResetOnDoubleClick(CustomSlider* slider, int16_t value, std::function<void(int16_t)> scroll) {
  QObject::connect(slider, &CustomSlider::DblClick, slider, [slider, value, scroll = std::move(scroll)] {
    slider->setPos(value);
    scroll(value);
  });
}

}  // namespace tb
