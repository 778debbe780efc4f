#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace tb {

class UComboBox;

// "Animated karaoke options": the animation type, the font quality and the fade times of the
// animated karaoke, kept in the options file (nothing else reads them yet). OK stores and
// saves; Close stores nothing.
class FormAnimatedKar : public QDialog {
  Q_OBJECT
 public:
  explicit FormAnimatedKar(QWidget* owner = nullptr);

  void cmdOK_Click();
  void CmdClose_Click();

  UComboBox* ComboVideo = nullptr;
  UComboBox* ComboTextStyle = nullptr;
  UComboBox* ComboFadeIn = nullptr;
  UComboBox* ComboFadeOut = nullptr;
  QLabel* LabelVideoType = nullptr;
  QLabel* LabelTextStyle = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* CmdClose = nullptr;

 private:
  void Form_Load();
};

// A fade time as its list shows it: "off" for 0, else the milliseconds and " ms".
QString FadeTimeText(int32_t ms);

}  // namespace tb
