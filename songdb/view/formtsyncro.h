#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

#include "songdb/view/id_syncro_labels.h"

class QLabel;

namespace tb {

class ExProgressBar;
class KawButton;

// The sync options: the ID-SYNCRO, the online space used of the quota, the local destination
// folder of the sync download with the free space of its file system, and the emptying of the
// online space or of its mobile area. Opened modal by the database window.
class Formtsyncro : public QDialog {
  Q_OBJECT
 public:
  explicit Formtsyncro(QWidget* parent = nullptr);

  void Form_Load();
  void ButtonSelPath_Click();
  void CmdDefault_Click();
  void cmdOK_Click();
  void CMDAnnulla_Click();
  void ButtonDeleteAll_Click();
  void ButtonDelMobile_Click();

  std::array<QLabel*, 2> Labelsynpath{};
  std::array<QLabel*, 4> LabelFreeSpace{};
  IdSyncroLabels LabelIdSyncro{};
  ExProgressBar* DiskProgress = nullptr;
  KawButton *ButtonSelPath = nullptr, *CmdDefault = nullptr, *cmdOK = nullptr, *CMDAnnulla = nullptr,
            *ButtonDeleteAll = nullptr, *ButtonDelMobile = nullptr;

 private:
  void RefreshOnlineSpace();
  void ShowOnlineSpaceBar();
  void ShowFreeDisk(const std::string& folder, bool withSpace);
  // A transfer of the window's account that needs no file; its reply.
  std::string Transfer(const std::string& action) const;
  bool Confirmed(const std::string& question);

  std::string chosen_;
  std::string accountCode_;
  int64_t quota_ = -1;
  int64_t used_ = 0;
};

}  // namespace tb
