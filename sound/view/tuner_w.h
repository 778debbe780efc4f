#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <array>

#include "controls/kaw_button.h"
#include "controls/u_combo_box.h"
#include "slider/custom_slider.h"

namespace tb {

// The six open strings of a guitar, drawn; a press on a string's row plays it.
class TunerStrings : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
 signals:
  void Pressed(int yTwips);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
};

// The guitar tuner: the open strings of standard tuning as reference notes on channel 4, with
// the sound, velocity, sustain and transposition of its settings. A note ends on a single-shot
// timer, which closing the window stops.
class TunerW : public QDialog {
  Q_OBJECT
 public:
  explicit TunerW(QWidget* parent = nullptr);
  ~TunerW() override;

  void PlayString(int n);  // 1 (high E) to 6 (low E)
  void AllStop_Click();
  void CmdOk_Click();
  void CmdAnnulla_Click();
  void Image1_MouseDown(int yTwips);
  void TunerSust_Scroll(int16_t v);
  void TunerDyn_Scroll(int16_t v);
  void SliderTr_Scroll(int16_t v);
  // The note the string sends now: its own plus the transposition shown.
  int StringNote(int index) const;

  UComboBox* ComboSound = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label11 = nullptr;
  CustomSlider* TunerSust = nullptr;
  CustomSlider* TunerDyn = nullptr;
  CustomSlider* SliderTr = nullptr;
  QLabel* LabelSust = nullptr;
  QLabel* labelDyn = nullptr;
  QLabel* LabelTransp = nullptr;
  TunerStrings* Image1 = nullptr;
  std::array<QLabel*, 6> ShapeNote{};
  KawButton* AllStop = nullptr;
  KawButton* CmdOk = nullptr;
  KawButton* CmdAnnulla = nullptr;
  QTimer sustainTimer;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void StringNoteOn(int index);
  void StringNoteOff(int index);
  double SustainSeconds() const;
  void ArmSustain();
  void SustainEnded();
  void StopWaiting();
  bool filling_ = false;
  int sounding_ = -1;  // the string whose sustain runs
  QElapsedTimer started_;
};

}  // namespace tb
