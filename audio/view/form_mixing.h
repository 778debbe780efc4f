#pragma once
#include <QDialog>
#include <QTimer>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;

namespace tb {

class CustomSlider;
class KawButton;

// "Mixing Editor": the five crossfade presets' curves, mix time and names. What is dragged
// is the running mix at once; OK stores the presets and the settings.
class FormMixing : public QDialog {
  Q_OBJECT
 public:
  explicit FormMixing(QWidget* parent = nullptr);

  void ButtonMixP_Click(int index);
  void CdmDefault_Click();
  void Command2_Click();
  void Command3_Click();
  void SliderMixing_Scroll(int16_t value);
  void SliderMixing_DblClick();
  // A handle of the fade-out (S1) or fade-in (S2) curve: press, move by y twips inside it, release.
  void Handle_MouseDown(bool fadeIn, int index);
  void Handle_MouseMove(bool fadeIn, int index, int yTwips);
  void Handle_MouseUp(bool fadeIn);
  void Timer1_Timer();
  void OK_save_Click();
  void Discard_Click();
  void ShowCurveHandles();

  QFrame* PictureMix = nullptr;
  std::array<QLabel*, 5> S1{}, S2{};
  std::array<KawButton*, 5> ButtonMixP{};
  std::array<QLineEdit*, 5> TextPres{};
  CustomSlider* SliderMixing = nullptr;
  KawButton *CdmDefault = nullptr, *Command2 = nullptr, *Command3 = nullptr, *OK_save = nullptr, *Discard = nullptr;
  QLabel *Label1 = nullptr, *Label19 = nullptr;
  QTimer Timer1;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  int Range() const;  // the handles' travel in pixels: the picture's height less 20
  void PlaceHandle(QLabel* handle, int top);
  int PointOf(const QLabel* handle) const;
  bool can_move = false;
  int MixVertex = 0;
  bool FirstShow = true;
  int pressY_ = 0;
};

}  // namespace tb
