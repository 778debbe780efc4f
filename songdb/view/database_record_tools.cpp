// The database window's tools over the chosen records, and the video-link files.
#include "songdb/view/database_record_tools.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "controls/folder_picker.h"
#include "core/dialog_box.h"
#include "songdb/database_controls.h"
#include "songdb/database_files.h"
#include "songdb/field_text_conversions.h"
#include "songdb/file_info_reread.h"
#include "songdb/names_from_paths.h"
#include "songdb/path_repair.h"
#include "songdb/record_deletion.h"
#include "songdb/record_duplication.h"
#include "songdb/song_file_transfers.h"
#include "songdb/split_merge_tools.h"
#include "songdb/sync/video_link_files.h"
#include "songdb/view/data_base_f.h"
#include "songdb/view/database_cell_editors.h"
#include "songdb/view/database_window.h"
#include "songdb/view/form_duplicati.h"
#include "songdb/youtube_start.h"
#include "songs/file_locations.h"

namespace tb {
namespace {

// Carries out the tools that the window's buttons and menus start on the grid's records. Most
// methods pass the window's grid, with the window as parent for dialogs, to a function in dbw that
// does the work. What is added here is the part around that work: a question, a folder to choose,
// redrawing held back, an editor closed or the focus given back to the grid. The start point of a
// video link is handled here in full, from the typed number, limited by the constant below, to the
// stored address.
constexpr int64_t kMostStartSeconds = 3600;

}  // namespace

DatabaseRecordTools::DatabaseRecordTools(DataBaseW& window)
    : DatabaseWindowPart(window) {}

// Without a current row nothing is deleted, but the steps after it still run: the editor closes,
// the highlighted cell becomes current again, the selection list is emptied and the grid takes the
// focus.
void DatabaseRecordTools::Command2_Click() {
  if (window_.Grid().Model().Row() > 0) DELETE_fromDB();
  window_.CellEditors().HideTextEditor();
  dbw::DatabaseGridModel& m = window_.Grid().Model();
  dbw::DatabaseWindowState& s = window_.State();
  m.SetCol(s.HighlightedCol);
  // Checked against the row count as it is after the deletion, which may have shortened the grid.
  // With HighlightedRow 5 and Rows() now 5, the last row is 4, so the current row is left as it
  // is.
  if (s.HighlightedRow != 0 && s.HighlightedRow < m.Rows()) m.SetRow(s.HighlightedRow);
  s.SelectionList.clear();
  window_.FocusGrid();
}

void DatabaseRecordTools::DELETE_fromDB() { dbw::DELETE_fromDB(window_.Grid(), &window_); }

void DatabaseRecordTools::REMOVE_fromDB() { dbw::REMOVE_fromDB(window_.Grid(), &window_); }

void DatabaseRecordTools::CommandSvuota_Click() {
  // The editor is closed before the records go, so that it does not stay open over a cell whose
  // row has been deleted.
  window_.CellEditors().HideTextEditor();
  dbw::DeleteShownRecords(window_.Grid(), &window_);
}

void DatabaseRecordTools::COPYFILE() {
  window_.Grid().Model().Redraw(false);
  // The answer only decides whether the records get the new path. After a No the folder is still
  // asked for and the files are still copied.
  const bool update = DialogBox().QueryEx(&window_, DbText("Update the database with the new path?"),
                                          DbText("Warning!"), DialogBox().YesNo(), 0, false) == 1;
  dbw::CopySongFiles(window_.Grid(), BrowseForFolder(80, &window_), update, &window_);
  window_.Grid().Model().Redraw(true);
}

void DatabaseRecordTools::FileMove() {
  window_.Grid().Model().Redraw(false);
  const std::string question =
      DbText("Move files and update databases? ") + "\r\n" +
      DbText(" NB. The file will be physically moved from its position and an eventual reference from another program "
             "may no longer be valid ") +
      "\r\n" + DbText(" Continue only if you are fully aware otherwise choose No");
  // Here a No ends the whole operation, and the folder picker opens only after a Yes. Both ways
  // lead on to the Redraw(true) below, which must follow the Redraw(false) above.
  if (DialogBox().QueryEx(&window_, question, DbText("Warning!"), DialogBox().YesNo(), 0, false) == 1) {
    dbw::MoveSongFiles(window_.Grid(), BrowseForFolder(80, &window_), true, &window_);
  }
  window_.Grid().Model().Redraw(true);
}

void DatabaseRecordTools::RestoreAndScanFiles(int16_t field) {
  // Any value other than 1 or 2 means the File column; the name on the next line must follow the
  // same mapping, since the question's title shows it.
  const int column = field == 1 ? dbw::kColMedia : field == 2 ? dbw::kColTextFile : dbw::kColFile;
  const char* name = field == 1 ? "Media" : field == 2 ? "TextFile" : "File";
  const std::string question = DbText("Are you sure you want to scan the subfolders? ") + "\r\n" +
                               DbText(" NB. Choose a folder with few subfolders otherwise the function may take a long time!");
  if (DialogBox().QueryEx(&window_, question, DbText("Field operation: ") + name, DialogBox().YesNo(), 0, false) != 1)
    return;
  // The folder picker is passed as a function, so it opens only when the scan asks for a folder.
  // The second function handles waiting Qt events, so that the window can repaint during a long
  // scan.
  dbw::RescanSelectedPaths(
      window_.Grid(), column, [this] { return BrowseForFolder(80, &window_); }, [] { QApplication::processEvents(); },
      &window_);
}

void DatabaseRecordTools::CHECK_FILE() { dbw::CHECK_FILE(window_.Grid(), &window_); }

void DatabaseRecordTools::UsaNomeComeTitolo() { dbw::UsaNomeComeTitolo(window_.Grid(), &window_); }

void DatabaseRecordTools::CmdUseName_Click() {
  if (DialogBox().QueryEx(&window_, DbText("Use file name as title?"), DbText("Warning!"), DialogBox().YesNo(), 0,
                          false) == 1)
    UsaNomeComeTitolo();
}

void DatabaseRecordTools::TitleToUppercase(uint8_t mode) { dbw::TitleToUppercase(window_.Grid(), mode, &window_); }

void DatabaseRecordTools::SplitFields(uint8_t order) { dbw::SplitFields(window_.Grid(), order, &window_); }

void DatabaseRecordTools::MergeFields(uint8_t order) { dbw::MergeFields(window_.Grid(), order, &window_); }

void DatabaseRecordTools::MultiAggiornaCampo(const std::string& value, const std::string& field) {
  dbw::MultiAggiornaCampo(window_.Grid(), value, field, &window_);
  window_.CellEditors().HideMutes();
  window_.FocusGrid();
}

void DatabaseRecordTools::getFolderInfo(int32_t target) { dbw::getFolderInfo(window_.Grid(), target, &window_); }

void DatabaseRecordTools::Open_inexplorer() {
  const dbw::DatabaseGridModel& m = window_.Grid().Model();
  // Row 0 holds no record, so there is no file to show and the window is not minimized.
  if (m.Row() < 1) return;
  ShowFileInFolder(m.TextMatrix(m.Row(), dbw::kColFile));
  window_.showMinimized();
}

void DatabaseRecordTools::CommandOrph_Click() {
  auto* tools = new DataBaseF(&window_);
  // No pointer to the tool window is kept: it is shown without waiting for it and frees itself
  // when closed.
  tools->setAttribute(Qt::WA_DeleteOnClose);
  tools->ShowOrphanFrame(window_.Grid());
  tools->show();
}

void DatabaseRecordTools::CmdDuplicati_Click() {
  auto* finder = new FormDuplicati(window_.Grid(), &window_);
  finder->setAttribute(Qt::WA_DeleteOnClose);
  // Set before the finder is shown, so that it can save from its first click on.
  finder->SaveDatabase = [] { dbw::salvaDB(); };
  finder->show();
}

void DatabaseRecordTools::DUPLICA(int32_t targetList) { dbw::DUPLICA(window_.Grid(), targetList, &window_); }

std::string DatabaseRecordTools::save_ytb_to(const std::string& folder, bool silent, int32_t row) {
  // Leaves before the wait cursor is set, so mousePause and mouseReady stay paired.
  if (folder.empty()) return "";
  window_.mousePause();
  const std::string last = SaveVideoLinkFiles(window_.Grid(), folder, row);
  if (!silent) {
    window_.RefreshList("");
    DialogBox().QueryEx(&window_, "Copy finished in'" + folder + "'", "Info", DialogBox().OKOnly(), 0, false);
  }
  window_.mouseReady();
  return last;
}

void DatabaseRecordTools::setYTBStartPoint() {
  const dbw::DatabaseGridModel& m = window_.Grid().Model();
  const int row = m.Row();
  if (row < 1 || row >= m.Rows()) return;
  DialogBoxService& box = DialogBox();
  // The start point belongs to a video link's address: any other record's File is a path.
  if (m.TextMatrix(row, dbw::kColType) != "YTB") {
    box.QueryEx(&window_, "Error , not a video link (YTB)", "Error!", box.OKOnly(), 0, false);
    return;
  }
  const std::string field = m.TextMatrix(row, dbw::kColFile);
  const std::string answer = box.InputQueryEx(nullptr, "Enter the number of seconds (0 to cancel)", "CUE/START Point",
                                              YoutubeStartOf(field), box.OKCancel(), 0, true);
  // Both answers end quietly. Another negative number, such as -2, goes on and gets the message
  // about the range.
  if (answer.empty() || answer == "-1") return;
  const double number = std::strtod(answer.c_str(), nullptr);
  // The clamp comes before the cast, because casting a double too large for int64_t is undefined.
  // Its bounds lie just outside the accepted range, so bad numbers stay bad: 1e30 becomes 3601 and
  // -0.5 becomes -1, both refused, while 90.7 becomes 90. Infinity and NaN count as 0.
  const int64_t seconds = std::isfinite(number) ? static_cast<int64_t>(std::floor(std::clamp(number, -1.0, 3601.0))) : 0;
  if (seconds < 0 || seconds > kMostStartSeconds) {
    box.QueryEx(&window_, "Number not valid , insert integer between 0 and 3600)", "Info", box.OKOnly(), 0, false);
    return;
  }
  const std::optional<std::string> address = YoutubeAddressWithStart(field, seconds);
  if (!address) return;
  // AGGIORNACampo is given a value but no column, so File has to be the current column before the
  // call.
  window_.Grid().Model().SetCol(dbw::kColFile);
  if (!window_.Grid().AGGIORNACampo(dao::Value(*address))) {
    box.QueryEx(&window_, "Error , #ibox" + std::string("the address could not be stored"), "Error!", box.OKOnly(), 0,
                false);
  }
}

}  // namespace tb
