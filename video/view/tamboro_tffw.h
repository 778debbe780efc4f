#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace tb {
class UComboBox;
}

namespace tb::video {

// "Tamboro Video Settings": the own video library's resolution, frame rate, stretching
// quality and aspect ratio. Frame rate, quality and the check box apply at once; OK also
// takes the resolution, applies, saves the options and closes; the cancel button only closes.
class TamboroTFFW : public QDialog {
  Q_OBJECT
 public:
  explicit TamboroTFFW(QWidget* owner = nullptr);

  void CheckVideoProp_Click();
  void ComboFps_Click();
  void ComboStretchQuality_Click();
  void cmdOK_Click();
  void CMDAnnulla_Click();

  QLabel* Label9 = nullptr;
  QLabel* Label8 = nullptr;
  UComboBox* ComboResolution = nullptr;
  QLabel* Label1 = nullptr;
  UComboBox* ComboFps = nullptr;
  QLabel* Label2 = nullptr;
  UComboBox* ComboStretchQuality = nullptr;
  QCheckBox* CheckVideoProp = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* CMDAnnulla = nullptr;

 private:
  void Form_Load();
  void ApplySettings(bool skipResolution);
  bool loading_ = false;
};

}  // namespace tb::video
