#pragma once
#include <QGroupBox>

// Every page holds check boxes and lists.
class QCheckBox;
class QComboBox;

namespace tb {

class OpzioniW;
struct ProgramSettings;

// One page of the options window: a frame below the page buttons, hidden until its button
// shows it. A page owns its controls and their handlers; the window takes every page through
// the same steps, in the order of the page buttons.
class OptionsPage : public QGroupBox {
 public:
  OptionsPage(OpzioniW& window, int index);

  // Sets the controls from the settings as the window opens.
  virtual void Open() = 0;
  // Stores the controls into the window's copy of the settings at Apply.
  virtual void Store(ProgramSettings& o) = 0;

 protected:
  OpzioniW& window_;
};

// A page whose lists are filled the first time it shows, not as the window opens.
class ListedOptionsPage : public OptionsPage {
 public:
  using OptionsPage::OptionsPage;
  virtual void Fill() = 0;
};

}  // namespace tb
