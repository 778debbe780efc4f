#pragma once
#include <QWidget>

#include <array>

class QLabel;

namespace tb {

class KawButton;

// The chord transposer: shifts the chord names shown for the loaded song by whole semitones,
// -12 to +12, without changing its sound. The shift is the song's (kept with its settings);
// hiding the panel brings the stored chords back and the shift to 0.
class ChordsTranspositor : public QWidget {
  Q_OBJECT
 public:
  explicit ChordsTranspositor(QWidget* parent = nullptr);
  void RefreshValue();
  void ButtonOffset_Click(int index);  // 0 minus, 2 plus
  void ButtonExit_Click();

  std::array<KawButton*, 3> ButtonOffset{};  // index 1 is not used
  KawButton* ButtonExit = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* LabelOffset = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void UserControl_Show();
  void UserControl_Hide();
};

}  // namespace tb
