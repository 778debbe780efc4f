#pragma once
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "controls/u_combo_box.h"

namespace tb {

// The small control of the export dialogs that sets the quality of every MP3 conversion.
// Its host shows it by widening it; its close button narrows it to nothing.
class MP3ExpControl : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kShownWidthTwips = 4305;

  explicit MP3ExpControl(QWidget* host);

  void ComboQuality_Click();
  void Discard_Click();

  QLabel* LabelOG = nullptr;
  UComboBox* ComboQuality = nullptr;
  QPushButton* Discard = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace tb
