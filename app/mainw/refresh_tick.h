#pragma once
#include <QTimer>

#include <cstdint>

namespace tb {

class Mainw;

// The display refresh tick: every display of the window that moves with the song brought
// into step with playback, by the song's kind, then what every kind shares.
class RefreshTick {
 public:
  explicit RefreshTick(Mainw& main) : main_(main) {}
  // The tick at its first interval, connected to its handler.
  void Create();
  void TimerLed_Timer();
  // Starts it at the interval "Fps" gives.
  void StartTimerLed();
  // Stopped while held (a crossfade's settle), started again after; stopped.
  void HoldTimerLed(bool held);
  void StopTimerLed();
  // The options' display interval taken at once, the tick started when start.
  void TakeOptionsInterval(bool start);
  QTimer TimerLed;
  int32_t LedTickCount = 0;
  int32_t AudioPosition = 0;  // ms, of an audio song

 private:
  bool MidiTickStep();
  bool AudioTickStep();
  // Every 50th tick of a video song the picture is realigned to its sound.
  bool VideoTickStep();
  void CommonTickSteps();
  void AutomaticKeyLockStep();
  Mainw& main_;
};

}  // namespace tb
