#pragma once
#include <QColor>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>

#include "slider/custom_slider.h"

namespace tb {

// "Visual Metronome (midi)": a lamp over the whole window that takes the colour of each beat
// of the MIDI song and shows its number, late by the "vismetdelay" setting. The MIDI engine
// marks the beats; the lamp timer shows them. A delay is one single-shot timer, restarted for
// each beat, never one per beat.
class FormVisualMetronome : public QWidget {
  Q_OBJECT
 public:
  explicit FormVisualMetronome(QWidget* parent = nullptr);
  ~FormVisualMetronome() override;

  // Shows beat myqbar (after the delay): its colour and its number.
  void MetLamp(int myqbar);
  void TimerLamp_Timer();
  void Slider1_Scroll(int16_t value);
  // A press on the window at x, y (pixels): the delay slider shows there.
  void ShowDelaySlider(int x, int y);
  static QColor BeatColour(int beat);
  QColor LampColour() const { return lampColour_; }
  bool LampBusy() const { return lampBusy_; }

  QLabel* LabelCount = nullptr;
  CustomSlider* Slider1 = nullptr;
  QTimer* TimerHideSlide = nullptr;
  QTimer* TimerLamp = nullptr;
  QTimer* TimerDelay = nullptr;  // the one wait of a delayed beat

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void ShowBeat();
  void SetCaption();
  int currentBeat_ = 1;
  bool lampBusy_ = false;
  int scanStart_ = 0;
  QColor lampColour_{32, 32, 32};
};

}  // namespace tb
