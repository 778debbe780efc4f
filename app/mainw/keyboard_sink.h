#pragma once
#include <cstdint>

class QKeyEvent;

namespace tb {

class Mainw;

// The window's one door for the performance screen's keys, and its keyboard sink Picture1
// that the controls hand the focus back to.
class KeyboardSink {
 public:
  explicit KeyboardSink(Mainw& main) : main_(main) {}
  // Every key of the performance screen, a virtual-key code and the mask 1 Shift, 2 Ctrl,
  // 4 Alt: the guards and the early stages, then the key map. A keypad digit that reaches the
  // key map is rewritten to the main-keyboard digit.
  void HandleKeyCommand(int16_t& KeyCode, const int16_t& Shift);
  // A key event handed on by a panel that takes the keys itself.
  void HandleKeyEvent(const QKeyEvent& e);
  // The keyboard back to Picture1 while the window is visible.
  void FocusPicture1();
  // keyCode: a Windows virtual-key code.
  void Picture1_GotFocus();
  void Picture1_KeyDown(int keyCode);

 private:
  Mainw& main_;
};

}  // namespace tb
