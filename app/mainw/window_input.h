#pragma once
#include <cstdint>

class QPoint;

namespace tb {

class LyricAreaPanel;
class Mainw;
class SongListPanel;

// What falls on the window's own surface rather than on a control: its clicks, double clicks,
// focus and keys, the logo's double click, the music stand's menu click and the wheel.
class WindowInput {
 public:
  // list: the song list, its explorer and catalogue, which a click or the wheel may reach;
  // lyric: the keyboard sink, which takes the keys when none of them is the current panel.
  WindowInput(Mainw& main, SongListPanel& list, LyricAreaPanel& lyric) : main_(main), list_(list), lyric_(lyric) {}
  // Keys come as virtual-key codes with the modifier mask 1 Shift, 2 Ctrl, 4 Alt; mouse
  // buttons as 1 left, 2 right, the position in the window's pixels.
  void Form_Click();
  // The explorer or the catalogue, when one is the current panel, is shown again; else Picture1
  // takes the keys.
  void ShowCurrentPanel();
  void Form_DblClick();
  void ImageLogo_DblClick();
  void Form_GotFocus();
  void Form_KeyDown(int KeyCode, int Shift);
  void Form_MouseDown(int Button, int X, int Y, const QPoint& screenAt);
  // The music stand's menu.
  void LeggioRTF_MouseDown(int Button, bool ctrlHeld, const QPoint& screenAt);
  // The wheel over the explorer, the catalogue or the song grid; Rotation: the signed wheel
  // delta, 120 a notch.
  void MouseWheel(int32_t MouseKeys, int32_t Rotation, int32_t Xpos, int32_t Ypos);
  // The wheel is hooked to this window while the grid has the keyboard.
  void FollowGridFocus(bool focused);
  bool WheelHookedHere = false;

 private:
  Mainw& main_;
  SongListPanel& list_;
  LyricAreaPanel& lyric_;
};

}  // namespace tb
