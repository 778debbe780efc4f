#pragma once
// The controls the sound windows place by code, at positions and sizes in twips.
#include <QLabel>
#include <QString>

#include "controls/kaw_button.h"
#include "platform/forms/forms.h"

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

}  // namespace tb
