#pragma once
#include <QTimer>

#include <cstdint>

namespace tb {

class FileDropTarget;
class Mainw;
class SongListPanel;

// The window's key timer: the end of a song becomes the next song, the quiet time after a
// Stop ends, the shown cells are checked once the grid is still, and the drop frame goes once
// a drag has left. Keys held are read whatever has the focus: Tab finds the explorer's next
// row, arrows, Tab and Backspace bring the catalogue's grid back.
class KeyTimer {
 public:
  // list: the song list and its panels, whose keys and checks the timer follows; drops: the
  // drop frame's pending hide.
  KeyTimer(Mainw& main, SongListPanel& list, FileDropTarget& drops) : main_(main), list_(list), drops_(drops) {}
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
  SongListPanel& list_;
  FileDropTarget& drops_;
};

}  // namespace tb
