#pragma once
#include <QTimer>

#include <cstdint>

namespace tb {

class CrossfadePanel;
class KeyMapRows;
class LocatorPanel;
class LyricAreaPanel;
class Mainw;
class MelodyBarPanel;
class MixerPanel;
class OverlayPanel;
class PerformanceViewPanel;
class SongbookStandPanel;
class StatusBarPanel;
class TimeLinePanel;
class TransportPanel;

// The display refresh tick: every display of the window that moves with the song brought
// into step with playback, by the song's kind, then what every kind shares.
class RefreshTick {
 public:
  // The panels whose displays it brings into step; the crossfade checks its automatic mix on
  // it, the key map tells the automatic key lock.
  RefreshTick(Mainw& main, TimeLinePanel& timeLine, LyricAreaPanel& lyric, PerformanceViewPanel& performance,
              MelodyBarPanel& melody, MixerPanel& mixer, CrossfadePanel& mixing, TransportPanel& transport,
              StatusBarPanel& status, LocatorPanel& locators, OverlayPanel& overlay, SongbookStandPanel& songbook,
              KeyMapRows& keyRows)
      : main_(main), timeLine_(timeLine), lyric_(lyric), performance_(performance), melody_(melody), mixer_(mixer),
        mixing_(mixing), transport_(transport), status_(status), locators_(locators), overlay_(overlay),
        songbook_(songbook), keyRows_(keyRows) {}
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
  TimeLinePanel& timeLine_;
  LyricAreaPanel& lyric_;
  PerformanceViewPanel& performance_;
  MelodyBarPanel& melody_;
  MixerPanel& mixer_;
  CrossfadePanel& mixing_;
  TransportPanel& transport_;
  StatusBarPanel& status_;
  LocatorPanel& locators_;
  OverlayPanel& overlay_;
  SongbookStandPanel& songbook_;
  KeyMapRows& keyRows_;
};

}  // namespace tb
