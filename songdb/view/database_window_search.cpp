// The database window's side panel: the filters, the display mode and the selection.
#include "songdb/view/database_window.h"

#include <algorithm>

#include "controls/placed_controls.h"
#include "controls/u_combo_box.h"
#include "core/dialog_box.h"
#include "core/http_requests.h"
#include "core/ui_state.h"
#include "songdb/database_combos.h"
#include "songdb/database_controls.h"
#include "songdb/view/data_base_f.h"
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_preview.h"
#include "songdb/view/db_setup_window.h"
#include "songdb/view/song_list_check_list.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---- side panel

void DataBaseW::cmbFilterList_Click() {
  if (State().FilterEventsBlocked) return;
  State().ItemSelectMode = false;
  grid_->ClearSelectionMarks();
  const int entry = cmbFilterList->ListIndex();
  // The list chosen here is where the next import goes.
  if (entry > 0 && entry != 10) RememberedImportChoices().ImportTargetList = entry;
  State().SelectionFilterActive = false;
  buttonFilterList->setValue(0);
  grid_->Filters().ListEntry = std::max(0, entry);
  grid_->Filters().MultiList = false;
  RefreshList("");
  if (DataGrid->isVisible() && DataGrid->isEnabled()) DataGrid->setFocus();
}

void DataBaseW::CmbFilterType_Click() {
  if (State().FilterEventsBlocked) return;
  State().SelectionFilterActive = false;
  State().ItemSelectMode = false;
  grid_->ClearSelectionMarks();
  grid_->Filters().TypeEntry = std::max(0, CmbFilterType->ListIndex());
  RefreshList("");
  if (DataGrid->isVisible() && DataGrid->isEnabled()) DataGrid->setFocus();
}

void DataBaseW::buttonFilterList_Click() {
  setUpdatesEnabled(false);
  if (buttonFilterList->Value() == 1) {
    std::string& set = State().ListFilterSet;
    if (set.empty()) {
      const int shown = cmbFilterList->ListIndex();
      if (shown <= 0) {
        for (int n = 1; n <= 40; ++n) set += (n > 1 ? "," : "") + std::to_string(n);
      } else {
        set = std::to_string(shown);
      }
    }
    // Just below the button, in the window's own coordinates: no screen position is needed.
    const QPoint at = buttonFilterList->mapTo(this, QPoint(0, buttonFilterList->height()));
    const std::string result = SlistFilterWindow::ShowCheckList(this, set, at, SongLists().SongListNames);
    if (!result.empty() && result != "0") {
      set = result;
      cmbFilterList->setText("<filtered>");
      grid_->Filters().MultiList = true;
      RefreshList("");
    } else {
      buttonFilterList->setValue(0);
    }
  } else {
    cmbFilterList_Click();
    const int entry = cmbFilterList->ListIndex();
    cmbFilterList->setText(entry <= 0 ? Q(DbText("All song lists")) : cmbFilterList->InnerList->itemText(entry));
  }
  setUpdatesEnabled(true);
}

void DataBaseW::ComboVisual_Click() {
  if (grid_->Model().Cols() < 16) return;
  const int mode = ComboVisual->ListIndex();
  if (mode >= 0 && mode <= 2) {
    const auto& widths = dbw::DisplayModeWidths(mode);
    for (int c = 0; c < dbw::kGridColumns; ++c) grid_->Model().SetColWidth(c, widths[size_t(c)]);
  }
  DataGrid->setFocus();
  RefreshList("");
}

void DataBaseW::ChooseAllListsAndTypes() {
  cmbFilterList->setListIndex(0);
  CmbFilterType->setListIndex(0);
}

void DataBaseW::Cmd_resetSel_Click() {
  grid_->ResetSelection();
  cmd_selONOFF->setValue(0);
}

void DataBaseW::CmdSetup_Click() {
  // The audience window closes first; its menu entries follow it.
  if (Ui().KarMonitorOpen && MenuCommand) MenuCommand("KaraMon");
  DBSetupW setup(*this);
  setup.exec();
}

void DataBaseW::CmdClose_Click() {
  if (DialogBox().QueryEx(this, DbText("Return to the 'Performance' screen?"), DbText("Warning!"), DialogBox().YesNo(), 0,
                          false) == 1) {
    close();
  }
}

void DataBaseW::mousePause() {
  setCursor(Qt::WaitCursor);
  infoAndWait_->ShowWait("");
}

void DataBaseW::mouseReady() {
  unsetCursor();
  infoAndWait_->ShowWaitCaption("");
  infoAndWait_->HideWait();
}

}  // namespace tb
