#pragma once
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/folder_scans.h"
#include "songdb/chosen_files_import.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tb::dao {
class Database;
}

namespace tb {

class ExProgressBar;
class KawButton;
class UComboBox;

// The database tool window with its import frame: the target list (in groups of ten), the
// import choices remembered for the program run, the channels muted in new MIDI rows, and
// the Import button for chosen files, for the explorer's folders or for one song whose tags
// the opener gives. It imports into the working song database.
class DataBaseF : public QWidget, public FolderScanImport {
 public:
  explicit DataBaseF(QWidget* parent = nullptr);
  ~DataBaseF() override;

  // What the opener hands over before showing the window.
  int openCommonDialog(const std::string& totfiles);  // the count shown in LabelTotalSongs
  void SetFolderImport(std::vector<std::string> folders, std::string pattern);  // FolderImportMode
  void SetGivenTags(const std::string& title, const std::string& artist, const std::string& author,
                    const std::string& key);  // ImportWithGivenTags
  bool SkipSongSettingsOnImport = false;
  bool MainWindowVisible = false;  // a single file in place takes the loaded song's settings
  bool SongListReloadPending = false;
  void SetGroove(bool on) { import_.groove = on; }
  void SetMultitrackImport(bool on);

  // FolderScanImport: one file of a folder import.
  void CopysString(const std::string& path) override { import_.CopysString(path); }
  void InsertingFile(bool saveSingleSettings) override;

  // Handlers, named after control and event.
  void CmdImport_Click();
  void ADD_Click();
  void SelectImportListGroup();
  void cmbImportList_Click();
  void CopyIn_Click();
  void AndDel_Click();
  void muteCh_Click();
  void LabelRename_Click();

  QGroupBox* FrameImport = nullptr;
  UComboBox* cmbImportList = nullptr;
  QCheckBox *LsSh = nullptr, *LsCtrl = nullptr;
  QLineEdit* NameSongList = nullptr;
  QLabel *LabelRename = nullptr, *LabelListTotal = nullptr, *LabelTotalSongs = nullptr;
  KawButton *ADD = nullptr, *CmdImport = nullptr, *CommandClose = nullptr;
  QCheckBox *CheckNomeTitolo = nullptr, *CheckCheck = nullptr, *CheckDuplicato = nullptr, *CopyIn = nullptr,
            *AndDel = nullptr, *CheckFolderInt = nullptr;
  QLabel* LabelCopyPath = nullptr;
  std::array<QCheckBox*, 16> muteCh{};
  QLabel* labelCH = nullptr;
  ExProgressBar* ProgressBarImport = nullptr;
  QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *LabelSelected = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillImportListCombo(int group);
  int TargetList() const;
  void ReadChoices();
  void RenameTargetList(dao::Database& db);
  void ImportFolders(dao::Database& db);

  bool Loading = true;
  int ListGroupBase = 0;
  ChosenFilesImport import_;
  std::shared_ptr<dao::Database> db_;
  std::vector<std::string> folders_;
  std::string pattern_;
  bool ImportWithGivenTags = false;
  std::array<std::string, 4> givenTags_;
  std::array<std::string, 41> listNames_;
};

}  // namespace tb
