// The database window's keys and mouse, its sorting and the SQL box.
#include "songdb/view/database_window.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "controls/placed_controls.h"
#include "core/dialog_box.h"
#include "platform/forms/forms.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/songdb_events.h"
#include "songdb/view/database_cell_editors.h"
#include "songdb/view/database_list_frames.h"
#include "songdb/view/database_preview.h"
#include "songdb/view/database_record_tools.h"
#include "songdb/view/database_search_frame.h"
#include "songdb/view/database_side_panel.h"
#include "songdb/view/form_duplicati.h"
#include "songdb/view/import_explorer_panel.h"

namespace tb {
namespace {

constexpr int kCtrl = 2, kShift = 1, kAlt = 4;

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---- keys and mouse

bool DataBaseW::eventFilter(QObject* watched, QEvent* e) {
  if (watched == PictureExplorerScroll && e->type() == QEvent::MouseMove) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->buttons() & Qt::LeftButton) SplitterMoved(PictureExplorerScroll->mapTo(this, m->position().toPoint()).x());
    return false;
  }
  if (watched == PictureExplorerScroll && e->type() == QEvent::MouseButtonRelease) {
    PictureExplorerScroll_MouseUp();
    return false;
  }
  if (watched == DataGrid->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    const int shift = forms::ShiftMask(m->modifiers());
    const bool menu = m->button() == Qt::RightButton ||
                      (m->button() == Qt::LeftButton && shift == kCtrl && !State().ItemSelectMode);
    if (menu && ShowGridMenu) {
      const QModelIndex at = DataGrid->indexAt(m->position().toPoint());
      if (at.isValid()) DataGrid->setCurrentIndex(at);
      ShowGridMenu(m->globalPosition().toPoint());
      return true;
    }
    return false;
  }
  if (watched == DataGrid->viewport() && e->type() == QEvent::MouseMove &&
      (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton)) {
    DataGrid_DragTo(DataGrid->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint()).row() + 1);
    return false;
  }
  if (watched == DataGrid->viewport() && e->type() == QEvent::Wheel) {
    const int rotation = static_cast<QWheelEvent*>(e)->angleDelta().y();
    QScrollBar* bar = DataGrid->verticalScrollBar();
    if (rotation != 0) bar->setValue(bar->value() + (rotation > 0 ? -5 : 5));
    return true;
  }
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  // Once per key: at the control that gets it first (the window itself when none has the focus).
  QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
  if (!w || w->window() != this || w != first) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  const int shift = forms::ShiftMask(k->modifiers());
  if (e->type() == QEvent::KeyRelease) {
    if (shift == 0) State().RangeKeyHeld = false;
    return false;
  }
  if (Form_KeyDown(k->key(), shift)) return true;
  if (cellEditors_->EditorKey(watched, k->key())) return true;
  if (search_->SearchKey(watched, k->key())) return true;
  if (watched == DataGrid) return DataGrid_KeyDown(k->key(), shift);
  return false;
}

bool DataBaseW::Form_KeyDown(int key, int shift) {
  dbw::DatabaseWindowState& s = State();
  s.ItemSelectMode = false;
  if (shift == kCtrl) {
    const int64_t now = NowMs();
    if (lastCtrlTick_ - now <= -500) lastCtrlTick_ = now;
    else s.ItemSelectMode = true;
  }
  if (shift == kShift) s.RangeKeyHeld = true;
  bool handled = false;
  if (shift == (kCtrl | kAlt) && key == Qt::Key_P) {
    close();
    return true;
  }
  if ((shift == kCtrl && key == Qt::Key_K) || (shift == kShift && key == Qt::Key_C)) {
    if (MenuCommand) MenuCommand(key == Qt::Key_K ? "KaraMon" : "PopChdBarMon");
    s.ItemSelectMode = false;
    handled = true;
  }
  if (key == Qt::Key_F3) {
    search_->CmdFind_Click();
    if (shift == kCtrl) search_->CmdSearchFilter_Click();
    handled = true;
  }
  if (key == Qt::Key_Escape) {
    search_->HideSearch();
    grid_->UnselectCurrentRow();
    s.RangeKeyHeld = false;
    ScanStopRequested = true;
    // The frames close as their cancel buttons close them: the grid comes back with them.
    listFrames_->CloseOpenFrames();
  }
  if (shift == kCtrl && key == Qt::Key_I) {
    Frame1->CmdImport_Click();
    handled = true;
  }
  if (shift == (kCtrl | kShift) && key == Qt::Key_D) {
    RunSqlBox(DialogBox().InputQueryEx(this, "", "Query SQL", "", DialogBox().OKCancel(), 0, false));
    handled = true;
  }
  sidePanel_->ShowItemSelection(s.ItemSelectMode);
  return handled;
}

bool DataBaseW::DataGrid_KeyDown(int key, int shift) {
  switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter:
      if (sidePanel_->EditMode()) DataGrid_Click();
      else preview_->vbkPlay_Click();
      return true;
    case Qt::Key_Escape:
      if (!sidePanel_->EditMode()) preview_->vbkSTOP_Click();
      return true;
    case Qt::Key_Delete:
      if (shift == 0) RemoveContents();
      if (shift == kCtrl) records_->Command2_Click();
      return true;
    case Qt::Key_A:
      if (shift != kCtrl) return false;
      sidePanel_->Cmd_ALLsel_Click();
      return true;
    case Qt::Key_C:
      if (shift != kCtrl) return false;
      CopyCell();
      return true;
    case Qt::Key_E:
      cellEditors_->HideCellEditors();
      cellEditors_->editcell();
      return true;
    case Qt::Key_N:
      if (shift != kCtrl) return false;
      sidePanel_->Cmd_resetSel_Click();
      return true;
    case Qt::Key_V:
      if (shift != kCtrl) return false;
      PasteCell();
      return true;
    default: return false;
  }
}

void DataBaseW::DataGrid_DragTo(int row) {
  dbw::DatabaseWindowState& s = State();
  dbw::DatabaseGridModel& m = grid_->Model();
  if (sidePanel_->SelectionMode()) {
    if (row < 1 || row >= m.Rows()) return;
    m.Redraw(false);
    m.SetRow(row);
    grid_->AddRowToSelection(row);
    m.SetCol(dbw::kColId);
    DataGrid->horizontalScrollBar()->setValue(0);
    m.Redraw(true);
  } else if (!s.SelectionList.empty()) {
    grid_->ClearSelectionMarks();
  }
}

void DataBaseW::SortByCurrentColumn(bool descending, bool bySongList) {
  dbw::DatabaseGridModel& m = grid_->Model();
  if (m.Col() < 1) return;
  DbWindowOptions().SortColumn = m.Col();
  std::string first = m.Header(m.Col()), second = bySongList ? "Songlist" : "",
              direction = descending ? " Desc" : "";
  grid_->ordinaDB(first, second, direction);
}

void DataBaseW::RunSqlBox(const std::string& sql) {
  if (sql.size() <= 3) return;
  try {
    std::string head = sql.substr(0, 6);
    for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (head == "SELECT") {
      // A query runs read-only; the grid shows the records whose IDs it gives first.
      auto db = dao::Database::Open(GetDatabasePath(true), true);
      std::vector<int64_t> ids;
      db->ForEachRow(sql, {}, [&](const dao::RowView& row) {
        if (!row.IsNull(0)) ids.push_back(row.Long(0));
        return true;
      });
      grid_->Model().SetQueryIds(std::move(ids));
      grid_->Fill_DB_GRID();
      return;
    }
    const std::string path = GetDatabasePath(true);
    const std::string copy = path + ".before-sql";
    if (DialogBox().QueryEx(this,
                            DbText("The statement changes the database. A copy of it is kept as") + " " + copy +
                                "\r\n" + DbText("Run it?"),
                            DbText("Warning!"), DialogBox().YesNo(), 0, false) != 1) {
      return;
    }
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    if (!DbControls().Data1.HasDatabase()) DbControls().Data1.Refresh();
    DbControls().Data1.GetDatabase()->Execute(sql);
    RefreshList("");
  } catch (const dao::DaoError& e) {
    DialogBox().Query(std::string(e.what()) + " " + std::to_string(e.number), "OK", "", 0);
  } catch (const std::exception& e) {
    DialogBox().Query(std::string(e.what()) + " " + std::to_string(CurrentFailureNumber()), "OK", "", 0);
  }
}

}  // namespace tb
