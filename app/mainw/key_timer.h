#pragma once
#include <QTimer>

#include <cstdint>

namespace tb {

class Mainw;

// The window's key timer: the end of a song becomes the next song, the quiet time after a
// Stop ends, the shown cells are checked once the grid is still, and the drop frame goes once
// a drag has left. Keys held are read whatever has the focus: Tab finds the explorer's next
// row, arrows, Tab and Backspace bring the catalogue's grid back.
class KeyTimer {
 public:
  explicit KeyTimer(Mainw& main) : main_(main) {}
  // The timer at its interval, connected to its handler; the load starts it.
  void Create();
  void TimerKey_Timer();
  QTimer TimerKey;
  int32_t KeyTimerIdleTicks = 0;
  int32_t ExplorerIdleTicks = 0;  // the same count for the explorer's song check
  uint8_t StopTickCount = 0;

 private:
  void PanelKeys();
  bool TabLatchArmed = false;
  Mainw& main_;
};

}  // namespace tb
