#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>

class QLabel;
class QWidget;

namespace tb {

class CustomSlider;
class LyricAreaPanel;
class TabletPanel;
class ExProgressBar;
class ProgressControl;

// The time line and the level bars: the time slider with the elapsed and the remaining time,
// bar and beat, tempo and signature (and their pair on the tablet panel), the level bars of
// the mixer and the second track, and the count-down bars before singing. A jump is made
// once the thumb is let go (or at once on a double-click), never while it is dragged.
class TimeLinePanel : public QObject {
  Q_OBJECT
 public:
  // bottom: the time line; tablet: which holds its pair of bar and signature; mixer and lyrics' second track
  // frame: their level bars; lyrics also tells whether a song is shown to jump in. The
  // count-down bars stand on the window, which makes them in front of its panels.
  void Create(QWidget* bottom, TabletPanel& tablet, QWidget* mixer, LyricAreaPanel& lyrics);
  void SliderTime_Scroll(int16_t Value);
  void SliderTime_Click();
  void SliderTime_DblClick();
  void SliderTime_GotFocus();
  void SliderTime_LostFocus();
  void TimerGestures_Timer();
  void SetTimeSlider(int32_t p);
  // "-mm:ss" of the time left, the audio song at audioPositionMs, the display ticking every
  // tickMs; also leaves RemainingMs and blinks the label near the end.
  QString RemainingTimeText(int32_t audioPositionMs, int tickMs);
  void ResetCountDownColour();
  // "mm:ss" of a time in whole seconds; "h:mm:ss" from an hour on.
  static QString ClockText(int64_t seconds);
  // The count-down before singing, in song position units; 0 hides it.
  void ShowSingStartBar(int units);
  void ColourCountdownBars();
  // What the display tick shows of the song's place: the time gone and the time left (as
  // RemainingTimeText), bar and beat, the MIDI song's tempo and its signature, the slider
  // unless it is being dragged, and the levels (MIDI at scale), each let fall one step.
  void ShowTimes(int64_t elapsedSeconds, int32_t audioPositionMs, int tickMs);
  void ShowBarBeat(const QString& barBeat);
  void ShowMidiBeat(const QString& barBeat, int64_t tempo);
  void ShowSignature(const QString& signature);
  void FollowPosition(int32_t percent);
  void ShowMidiLevel(int32_t& level, double scale);
  void ShowAudioLevel();
  void ShowSecondTrackLevel();
  QString TempoText() const;
  // The time gone and the count-down before singing, as their labels show them.
  QString ElapsedText() const;
  QString CountDownText() const;
  // A level the audio control measured, 0..255: the main player's, the second track's, or a
  // multitrack track's, which only raises the main one.
  void TakeAudioLevel(int32_t level);
  void TakeSecondTrackLevel(int32_t level);
  void RaiseAudioLevel(int32_t level);
  // The count-down bars at the centre of the window's width.
  void CentreCountDownBars(int width);

  QLabel* labelTime = nullptr;
  std::array<QLabel*, 2> LabelTsig{};  // 0 time signature, 1 bar and beat
  QLabel* LabelCurrentMidiPos = nullptr;
  QLabel* LabelSignature = nullptr;
  QLabel* LblTempo = nullptr;
  QLabel* LabelCountDown = nullptr;
  CustomSlider* SliderTime = nullptr;
  // Level bars: 1 audio, 2 MIDI (both on the mixer), 3 the second track.
  ProgressControl* ProgressControl1 = nullptr;
  ProgressControl* ProgressControl2 = nullptr;
  ProgressControl* ProgressControl3 = nullptr;
  // The two count-down bars before singing; "altkbr" chooses the one that runs. They stand in
  // front of the window's panels, so the window has them made once those are.
  void CreateCountDownBars(QWidget* window);
  ExProgressBar* ExProgressBar1 = nullptr;
  ExProgressBar* ExProgressBar2 = nullptr;
  QTimer TimerGestures;
  bool SLIDERTIME_INSCROLL = false;
  bool AudioSeekPending = false;  // an audio song's jump waits for the slider's click
  double CountdownPhase = 0;      // ms into the blink of the last ten seconds
  int32_t RemainingMs = 0;
  // Levels 0..255 that the audio control's level event sets and the tick shows and lets fall.
  int32_t AudioLevel = 0;
  int32_t SecondTrackLevel = 0;

 signals:
  // The drag is over: the keyboard goes back to the window.
  void DragEnded();

 private:
  // The loaded song's player to the slider's position, in percent of the song's length.
  void JumpToSliderPosition(int32_t pos);
  // A level 0..255 shown at scale, then let fall one step.
  void ShowLevel(ProgressControl* bar, int32_t& level, double scale);
  const LyricAreaPanel* lyrics_ = nullptr;
};

}  // namespace tb
