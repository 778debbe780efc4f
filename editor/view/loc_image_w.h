#pragma once
#include <QDialog>
#include <QLabel>

#include <array>
#include <cstdint>

#include "controls/kaw_button.h"
#include "editor/locator_images.h"

namespace tb {

// "Markers - Details": the picture or text file attached to each of the song's ten
// locators and its key shift, kept in the song's .locimg file. Its rows start from the file
// at every opening; only the save button writes it.
class LocImageW : public QDialog {
  Q_OBJECT
 public:
  explicit LocImageW(int32_t songId, QWidget* parent = nullptr);

  std::array<QLabel*, 10> ImageLocImg{}, labelPerc{}, labelTonalita{};
  std::array<KawButton*, 10> CmdLoadImg{}, CmdDeleteImg{}, CmdToneM{}, CmdToneP{};
  QLabel* lblfile = nullptr;
  KawButton* CommandSave = nullptr;
  KawButton* CmdDeleteAll = nullptr;
  KawButton* CmdAnnulla = nullptr;

  void ChooseLocatorImage(int i);
  void CommandSave_Click();
  void CmdDeleteAll_Click();

 private:
  void ShowLocatorImages();
  void ShowPath(int i, const std::string& path);
  void DeleteImage(int i);
  void Shift(int i, int by);
  LocatorImageRows Rows() const;
  int32_t songId_;
};

}  // namespace tb
