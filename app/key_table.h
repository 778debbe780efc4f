#pragma once
#include <QObject>

#include <bitset>

class QKeyEvent;

namespace tb::forms {

// The program's handlers speak Windows virtual-key codes; every Qt key event is translated
// here, in one table. The keypad is apart from the main keys; the punctuation keys, whose
// characters change with the keyboard layout, go by their position on the keyboard.
// 0: a key without a code.
int VirtualKeyCode(const QKeyEvent& e);
// The mask of a key event as the handlers expect it (1 Shift, 2 Ctrl, 4 Alt, summed): a modifier key's own press counts in it,
// whatever the platform reports.
int ShiftMaskOf(const QKeyEvent& e);

// Which keys are held, for the code that asks in place of being told. Fed by an event filter
// over the whole application: a press counts once (the auto-repeat of the keyboard is not a
// new press), and everything counts as released once no window of ours is active, since the
// keys of other programs are not seen.
class KeyStateTracker : public QObject {
 public:
  bool Held(int virtualKey) const;
  void Clear() { held_.reset(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  std::bitset<256> held_;
};

// Installs the tracker on the application; once, after the application object exists.
void InstallKeyStateTracker();
// The key is held now. Shift, Ctrl and Alt are read from the desktop itself, so that a key
// held since before our window came is known too.
bool KeyHeld(int virtualKey);

}  // namespace tb::forms
