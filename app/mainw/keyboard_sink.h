#pragma once
#include <cstdint>

class QKeyEvent;

namespace tb {

class KeyMapRows;
class Mainw;
class MixerPanel;
class SongListPanel;
class TransportPanel;

// The window's one door for the performance screen's keys, and what the keyboard sink
// Picture1 does with its focus and keys; list: the song list, which the keys ask first; rows:
// the key map they go on to; transport: its recording takes no key; mixer: Esc closes its
// sound editor.
class KeyboardSink {
 public:
  KeyboardSink(Mainw& main, SongListPanel& list, KeyMapRows& rows, const TransportPanel& transport, MixerPanel& mixer)
      : main_(main), list_(list), rows_(rows), transport_(transport), mixer_(mixer) {}
  // Every key of the performance screen, a virtual-key code and the mask 1 Shift, 2 Ctrl,
  // 4 Alt: the guards and the early stages, then the key map. A keypad digit that reaches the
  // key map is rewritten to the main-keyboard digit.
  void HandleKeyCommand(int16_t& KeyCode, const int16_t& Shift);
  // A key event handed on by a panel that takes the keys itself.
  void HandleKeyEvent(const QKeyEvent& e);
  // keyCode: a Windows virtual-key code.
  void Picture1_GotFocus();
  void Picture1_KeyDown(int keyCode);

 private:
  Mainw& main_;
  SongListPanel& list_;
  KeyMapRows& rows_;
  const TransportPanel& transport_;
  MixerPanel& mixer_;
};

}  // namespace tb
