#pragma once
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/folder_scans.h"
#include "songdb/chosen_files_import.h"
#include "songdb/orphan_check.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tb::dao {
class Database;
}

namespace tb {
namespace dbw {
class DatabaseGrid;
}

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

  // The orphan frame in place of the import frame, over the database window's grid.
  void ShowOrphanFrame(dbw::DatabaseGrid& grid);
  void CMDChekOrph_Click();
  void ComErase_Click();
  void cmdShow_Click();
  void CmdNewPerc_Click();
  void CmdSearchPerc_Click();
  void CmdexpRid_Click();
  void Command1_Click() { close(); }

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

  QGroupBox* FrameOrfani = nullptr;
  KawButton *CMDChekOrph = nullptr, *ComErase = nullptr, *cmdShow = nullptr, *CmdNewPerc = nullptr,
            *CmdSearchPerc = nullptr, *CmdexpRid = nullptr, *Command1 = nullptr;
  QLabel *Labeltotorf = nullptr, *Label5 = nullptr;
  QListWidget* ListOrph = nullptr;
  ExProgressBar* ProgressBarOrphans = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillImportListCombo(int group);
  int TargetList() const;
  void ReadChoices();
  void RenameTargetList(dao::Database& db);
  void ImportFolders(dao::Database& db);
  void BuildOrphanFrame();
  void PlaceOrphanFrame();
  // The orphan frame's actions run only after a check that found something.
  bool HasOrphans() const;
  void ShowOrphanCounter();

  bool Loading = true;
  int ListGroupBase = 0;
  ChosenFilesImport import_;
  std::shared_ptr<dao::Database> db_;
  std::vector<std::string> folders_;
  std::string pattern_;
  bool ImportWithGivenTags = false;
  std::array<std::string, 4> givenTags_;
  std::array<std::string, 41> listNames_;
  dbw::DatabaseGrid* orphanGrid_ = nullptr;
  dbw::OrphanRecords orphans_;
  bool OrphanFrameEnlarged = false;
};

}  // namespace tb
