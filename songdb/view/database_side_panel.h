#pragma once
#include <QFrame>

#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QRadioButton;

namespace tb {

class DataBaseW;
class KawButton;
class UComboBox;

// The database window's side panel above the grid: the list and type filters and the display
// mode, the selection buttons, the selection and edit modes, the setup and the way back to the
// performance screen, and the tool rows that run the record tools and the list frames. The
// online corner's buttons and the filter frame of the search stand in it too.
class DatabaseSidePanel : public QFrame {
 public:
  explicit DatabaseSidePanel(DataBaseW& window);

  // Where the third tool row ends: the online corner's buttons follow there.
  int ThirdRowEnd() const { return thirdRowEnd_; }
  // The filters' entries: the set lists, then the types and the display modes, none chosen.
  void FillListFilter(const std::vector<std::string>& entries);
  void FillTypeAndModeFilters();
  void ColourFilters(uint32_t back, uint32_t fore);
  // Both filters on their first entry, all lists and all types, each taken as chosen.
  void ChooseAllListsAndTypes();
  // A click on a row selects it (the Sel button or Ctrl twice), or opens its editor.
  bool SelectionMode() const;
  bool EditMode() const;
  void ShowItemSelection(bool shown);

  void cmbFilterList_Click();
  void CmbFilterType_Click();
  void buttonFilterList_Click();
  void ComboVisual_Click();
  void Cmd_ALLsel_Click();
  void Cmd_resetSel_Click();
  void CmdSetup_Click();
  void CmdClose_Click();
  void CmdSongList_Click();
  void CmdReport_Click();
  // The import pop-up, and its first entry.
  void ADD_Click();
  void NormalImport();

  UComboBox *cmbFilterList = nullptr, *CmbFilterType = nullptr, *ComboVisual = nullptr;
  KawButton* buttonFilterList = nullptr;
  KawButton* cmd_selONOFF = nullptr;
  KawButton* ADD = nullptr;
  QMenu* PopImport = nullptr;
  QAction *PopNormalImport = nullptr, *PoplImportMultitrack = nullptr;
  QLabel *LabelDatabase = nullptr, *LabelItemSelections = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Chosen, not only shown, a filter gives the grid the focus when it can take it.
  void FocusGridAfterFilter();

  DataBaseW& window_;
  KawButton *Cmd_ALLsel = nullptr, *Cmd_resetSel = nullptr, *Cmd_hideSel = nullptr, *CmdVisSel = nullptr,
            *CmdFind = nullptr;
  QRadioButton *OptionSelection = nullptr, *OptionEdit = nullptr;
  KawButton *CmdSetup = nullptr, *CmdClose = nullptr;
  KawButton *Command2 = nullptr, *CommandSvuota = nullptr, *CmdSongList = nullptr, *CmdCopy = nullptr,
            *CmdUseName = nullptr, *CmdShell = nullptr, *CommandOrph = nullptr, *CmdReport = nullptr,
            *CmdDuplicati = nullptr, *CmdChangelist = nullptr, *CmdReplacePerc = nullptr;
  int thirdRowEnd_ = 0;
};

}  // namespace tb
