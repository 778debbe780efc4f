// The database window's frame and the tools its buttons run on the chosen records.
#include "songdb/view/database_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>

#include <algorithm>

#include "controls/folder_picker.h"
#include "controls/placed_controls.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/ui_state.h"
#include "platform/forms/forms.h"
#include "songdb/database_controls.h"
#include "songdb/database_files.h"
#include "songdb/database_window_storage.h"
#include "songdb/field_text_conversions.h"
#include "songdb/file_info_reread.h"
#include "songdb/names_from_paths.h"
#include "songdb/path_repair.h"
#include "songdb/record_deletion.h"
#include "songdb/record_duplication.h"
#include "songdb/song_file_transfers.h"
#include "songdb/split_merge_tools.h"
#include "songdb/view/data_base_f.h"
#include "songdb/view/database_cell_editors.h"
#include "songdb/view/database_info_and_wait.h"
#include "songdb/view/database_preview.h"
#include "songdb/view/form_duplicati.h"
#include "songdb/view/import_explorer_panel.h"
#include "songs/file_locations.h"

namespace tb {
namespace {

using forms::Twips;

}  // namespace

// ---- frame

void DataBaseW::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

void DataBaseW::Form_Resize() {
  // A drag of the window's edge lays out once, when the button is released.
  if (QGuiApplication::mouseButtons() & Qt::LeftButton) {
    resizePending_ = true;
    TimerResize->start();
    return;
  }
  TimerResize->stop();
  if (isMinimized()) return;
  const int w = width(), h = height();
  const int explorer = Twips(explorerWidth_);
  Frame1->move(0, 0);
  Frame1->Place(Frame1->width(), h);
  PictureExplorerScroll->setGeometry(Frame1->ExplorerWide ? Frame1->width() : explorer, 0, 4, h);
  const int left = explorer + 4;
  const int preview = 250;
  FrameStatusDB->setGeometry(left, 0, w - left, 130);
  preview_->Place(QRect(w - preview, 130, preview, h - 130));
  infoAndWait_->Place(QRect(left, h - 26, w - left - preview, 26));
  DataGrid->setGeometry(left, 130, w - left - preview, h - 130 - 26);
}

void DataBaseW::SplitterMoved(int x) {
  // Kept clear of both edges so neither side can vanish.
  if (x <= 15 || x >= width() - 150) return;
  explorerWidth_ = forms::ToTwips(x);
  PictureExplorerScroll->move(x, 0);
}

void DataBaseW::PictureExplorerScroll_MouseUp() {
  if (forms::ToTwips(width()) - explorerWidth_ <= 100) return;
  Frame1->SetWide(explorerWidth_ >= 3466);
  Frame1->Place(Twips(explorerWidth_), Frame1->height());
  Form_Resize();
}

void DataBaseW::Command2_Click() {
  if (grid_->Model().Row() > 0) DELETE_fromDB();
  cellEditors_->HideTextEditor();
  dbw::DatabaseGridModel& m = grid_->Model();
  m.SetCol(State().HighlightedCol);
  if (State().HighlightedRow != 0 && State().HighlightedRow < m.Rows()) m.SetRow(State().HighlightedRow);
  State().SelectionList.clear();
  DataGrid->setFocus();
}

void DataBaseW::CmdSongList_Click() {
  if (!OpenSongListEditor) return;
  CmdSongList->hide();
  setCursor(Qt::WaitCursor);
  OpenSongListEditor();
  CmdSongList->show();
  unsetCursor();
}

void DataBaseW::DELETE_fromDB() { dbw::DELETE_fromDB(*grid_, this); }
void DataBaseW::REMOVE_fromDB() { dbw::REMOVE_fromDB(*grid_, this); }

void DataBaseW::CommandSvuota_Click() {
  cellEditors_->HideTextEditor();
  dbw::DeleteShownRecords(*grid_, this);
}
void DataBaseW::COPYFILE() {
  grid_->Model().Redraw(false);
  const bool update = DialogBox().QueryEx(this, DbText("Update the database with the new path?"), DbText("Warning!"),
                                          DialogBox().YesNo(), 0, false) == 1;
  dbw::CopySongFiles(*grid_, BrowseForFolder(80, this), update, this);
  grid_->Model().Redraw(true);
}

void DataBaseW::FileMove() {
  grid_->Model().Redraw(false);
  const std::string question =
      DbText("Move files and update databases? ") + "\r\n" +
      DbText(" NB. The file will be physically moved from its position and an eventual reference from another program "
             "may no longer be valid ") +
      "\r\n" + DbText(" Continue only if you are fully aware otherwise choose No");
  if (DialogBox().QueryEx(this, question, DbText("Warning!"), DialogBox().YesNo(), 0, false) == 1) {
    dbw::MoveSongFiles(*grid_, BrowseForFolder(80, this), true, this);
  }
  grid_->Model().Redraw(true);
}

void DataBaseW::RestoreAndScanFiles(int16_t field) {
  const int column = field == 1 ? dbw::kColMedia : field == 2 ? dbw::kColTextFile : dbw::kColFile;
  const char* name = field == 1 ? "Media" : field == 2 ? "TextFile" : "File";
  const std::string question = DbText("Are you sure you want to scan the subfolders? ") + "\r\n" +
                               DbText(" NB. Choose a folder with few subfolders otherwise the function may take a long time!");
  if (DialogBox().QueryEx(this, question, DbText("Field operation: ") + name, DialogBox().YesNo(), 0, false) != 1) return;
  dbw::RescanSelectedPaths(
      *grid_, column, [this] { return BrowseForFolder(80, this); }, [] { QApplication::processEvents(); }, this);
}

void DataBaseW::CHECK_FILE() { dbw::CHECK_FILE(*grid_, this); }

void DataBaseW::UsaNomeComeTitolo() { dbw::UsaNomeComeTitolo(*grid_, this); }

void DataBaseW::CmdUseName_Click() {
  if (DialogBox().QueryEx(this, DbText("Use file name as title?"), DbText("Warning!"), DialogBox().YesNo(), 0, false) == 1)
    UsaNomeComeTitolo();
}

void DataBaseW::TitleToUppercase(uint8_t mode) { dbw::TitleToUppercase(*grid_, mode, this); }

void DataBaseW::SplitFields(uint8_t order) { dbw::SplitFields(*grid_, order, this); }
void DataBaseW::MergeFields(uint8_t order) { dbw::MergeFields(*grid_, order, this); }

void DataBaseW::MultiAggiornaCampo(const std::string& value, const std::string& field) {
  dbw::MultiAggiornaCampo(*grid_, value, field, this);
  cellEditors_->HideMutes();
  DataGrid->setFocus();
}

void DataBaseW::getFolderInfo(int32_t target) { dbw::getFolderInfo(*grid_, target, this); }

void DataBaseW::Open_inexplorer() {
  const dbw::DatabaseGridModel& m = grid_->Model();
  if (m.Row() < 1) return;
  ShowFileInFolder(m.TextMatrix(m.Row(), dbw::kColFile));
  showMinimized();
}

void DataBaseW::CommandOrph_Click() {
  auto* tools = new DataBaseF(this);
  tools->setAttribute(Qt::WA_DeleteOnClose);
  tools->ShowOrphanFrame(*grid_);
  tools->show();
}

void DataBaseW::CmdReport_Click() {
  if (ShowReportMenu) ShowReportMenu(CmdReport->mapToGlobal(QPoint(0, CmdReport->height())));
}

void DataBaseW::CmdDuplicati_Click() {
  auto* finder = new FormDuplicati(*grid_, this);
  finder->setAttribute(Qt::WA_DeleteOnClose);
  finder->SaveDatabase = [] { dbw::salvaDB(); };
  finder->show();
}

void DataBaseW::DUPLICA(int32_t targetList) { dbw::DUPLICA(*grid_, targetList, this); }

void DataBaseW::ADD_Click() { PopImport->popup(QCursor::pos()); }

void DataBaseW::NormalImport() { Frame1->NormalImport(); }

void DataBaseW::closeEvent(QCloseEvent* e) {
  std::array<int32_t, 19> widths{};
  for (int c = 0; c < dbw::kGridColumns; ++c) widths[size_t(c)] = grid_->Model().ColWidth(c);
  Ui().DatabaseColumnWidths = widths;
  dbw::Form_Unload();
  QWidget::closeEvent(e);
}

void DataBaseW::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // The first activation of a run offers to open a database or to save one.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) dbw::Form_Activate();
}

}  // namespace tb
