#pragma once
#include <QFrame>
#include <QLabel>
#include <QPoint>

#include <array>
#include <functional>

#include "controls/kaw_button.h"
#include "sound/sound_choice.h"

namespace tb {

// The sound menu that the chooser fills and opens (the menu host window's PopSuoni): its
// eight family items and its extra voices. Show returns when the menu has closed, the chosen
// item's handler having run.
class SoundMenuView {
 public:
  virtual ~SoundMenuView() = default;
  virtual void ShowFamilyMenu(const FamilyMenu& menu, QWidget* owner, const QPoint& at) = 0;
};

// The instrument chooser: 28 family buttons (the General MIDI families or the drum kits, then
// twelve of the user's) whose click opens the sound menu of that family. Outside the
// remapping window a choice locks the channel's program and hides the chooser.
class EasyInstrument : public QFrame {
  Q_OBJECT
 public:
  // owner: the window the menu opens on; focusMain gives the main window's picture the focus,
  // hidden runs whenever the chooser hides.
  EasyInstrument(QWidget* owner, SoundMenuView& menu, std::function<void()> focusMain = {},
                 std::function<void()> hidden = {});

  // Kind 1 for the drum kits (channel 10), 0 for the instruments.
  void INIT(int kind);
  void SetFamilyCaptions(int kind);
  void Family_Click(int i);
  void ButtonExit_Click();

  KawButton* ButtonExit = nullptr;
  std::array<KawButton*, 28> Family{};
  QLabel *Label1 = nullptr, *LabelCH = nullptr, *Label2 = nullptr;

 protected:
  void hideEvent(QHideEvent* e) override;

 private:
  QWidget* owner_;
  SoundMenuView& menu_;
  std::function<void()> focusMain_, hidden_;
};

}  // namespace tb
