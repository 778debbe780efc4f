#pragma once
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdint>

#include "slider/custom_slider.h"

namespace tb {

// Where the pre-listen panel hands the keyboard back after a click.
class PreListenHost {
 public:
  virtual ~PreListenHost() = default;
  virtual void FocusMainWindow() = 0;
  virtual void FocusDisplayPicture() = 0;
};

// The panel on the main window that plays the booked next song on the cue player while the
// current song plays, and picks the cue point the booked song will start from.
class PreAscolto : public QWidget {
  Q_OBJECT
 public:
  PreAscolto(QWidget* host, PreListenHost& mainWindow);

  void PLAY();
  void Assign();
  void PAUSEPLAY();
  void STOPPLAY();
  void REW();
  void FW();
  void FREW();
  void FFW();
  void SETLOC();
  void FINISHED();
  void Discard();

  void SliderAV_Scroll(int16_t Value);
  void Gain_Scroll(int16_t Value);
  void Gain_DblClick();
  void TimerNotify_Timer();

  QLabel* labelTime = nullptr;
  QLabel* labelPos = nullptr;
  CustomSlider* SliderAV = nullptr;
  CustomSlider* Gain = nullptr;
  QLabel* Label19 = nullptr;
  QTimer* TimerNotify = nullptr;
  QPushButton* CmdTestPlay = nullptr;
  QPushButton* AssignButton = nullptr;
  QPushButton* SetP = nullptr;
  QPushButton* RWk = nullptr;
  QPushButton* FFk = nullptr;
  QPushButton* vbkPause = nullptr;
  QPushButton* vbkFlat1 = nullptr;
  QPushButton* CmdSET = nullptr;
  QPushButton* CmdClose = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The booked song's type in capitals; false when the cue player does not take it.
  bool TakesBookedType();
  void ShowCuePoint();
  void MoveCuePoint(int32_t byMs);
  QPushButton* AddButton(const QString& text, int width);

  PreListenHost& host_;
  int nextButtonLeft_ = 120;  // twips
};

}  // namespace tb
