#pragma once
#include <QGroupBox>

namespace tb {

class OpzioniW;

// One page of the options window: a frame below the page buttons, hidden until its button
// shows it. A page owns its controls and their handlers, sets them from the settings when
// the window opens and stores them into the window's copy of the settings at Apply.
class OptionsPage : public QGroupBox {
 public:
  OptionsPage(OpzioniW& window, int index);

 protected:
  OpzioniW& window_;
};

}  // namespace tb
