/*
 * Lists the song files of a folder and fills the song grid from them, and forgets a folder setting
 * on request. Aggiornafiles lists and sorts the names, checks the limit, then sets an entry and a
 * cell for each song between BeginGridFill and EndGridFill. An exception while listing or filling
 * ends in ReportInvalidFolder, which leaves the grid hidden and cleared and asks for another
 * folder.
 */
#include "songs/folder_lists.h"

#include <QString>

#include <algorithm>
#include <filesystem>

#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/text_helpers.h"
#include "platform/os/files.h"
#include "settings/program_settings.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

constexpr const char* kFolderPattern =
    "*.mid;*.midi;*.kar;*.mp3;*.cdg;*.wav;*.wma;*.mpg;*.avi;*.flv;*.mp4;*.wmv;*.txt;*.rtf;*.pdf;*.gif;*.jpg;*.bmp;*.ytb";

// Counts characters, not bytes, so a multi-byte letter is never cut in half. The case stays as in
// the file name.
std::string LastThree(const std::string& name) {
  const size_t n = Utf8Length(name);
  return n <= 3 ? name : std::string(name.substr(Utf8Left(name, n - 3).size()));
}

// The file after a CD+G file is its MP3: the same name with the extension mp3 in any case.
bool IsOwnMp3(const std::string& cdgName, const std::string& next) {
  // The part up to and including the dot must match exactly; only the extension may differ in
  // case. "one.cdg" pairs with "one.MP3" but not with "One.mp3".
  if (cdgName.size() != next.size() || cdgName.size() < 4) return false;
  const size_t base = cdgName.size() - 3;
  return cdgName.compare(0, base, next, 0, base) == 0 && EqualIgnoringAsciiCase(next.substr(base), "mp3");
}

void ReportInvalidFolder(const std::string& folder, uint8_t slot) {
  const InterfaceTextTable& t = InterfaceTexts();
  DialogBox().Query("'" + folder + "'" +
                        t.GetOr("invalid_path_choose_a_path_for", "Invalid path. Choose a path for your files."),
                    DialogBox().OKOnly(), t.GetOr("error_title", "Error!"), 0);
  // Slot and grid are set before the signal goes out, so a directly connected handler already
  // finds the slot current and the grid hidden and empty.
  SongLists().CurrentSlot = slot;
  SongGridModel& grid = FilesGrid();
  grid.SetVisible(false);
  grid.Clear();
  emit songs::Events().FolderPickRequested(slot);
}

}  // namespace

std::vector<std::string> FolderSongFiles(const std::string& folder) {
  std::vector<std::string> names;
  // This form of the iterator throws when the folder can't be opened, which is how the caller
  // learns of it.
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = item.path().filename().string();
    if (os::IsHiddenName(name)) continue;
    std::error_code ec;
    // With the error code an item that can't be examined counts as no regular file and is skipped,
    // rather than ending the whole listing.
    if (!item.is_regular_file(ec) || !os::WildcardMatch(name, kFolderPattern)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int c = QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive);
    // Names that differ only in case compare as equal above. The byte order then decides, so the
    // result doesn't depend on the order the folder hands them out.
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

void Aggiornafiles(const std::string& percorso, uint8_t Slist) {
  SongListState& lists = SongLists();
  lists.ShownListNumber = Slist;
  std::vector<std::string> files;
  try {
    files = FolderSongFiles(percorso);
  } catch (...) {
    ReportInvalidFolder(percorso, Slist);
    return;
  }
  const auto counted = std::count_if(files.begin(), files.end(), [](const std::string& f) { return Utf8Length(f) > 3; });
  // Exactly 30000 files still load. An MP3 belonging to a CD+G file counts here too, as the pairs
  // are joined only in the loop below.
  if (counted > kFolderListLimit) {
    const InterfaceTextTable& t = InterfaceTexts();
    DialogBox().Query(t.GetOr("more_than_30000_songs_have_been",
                              "More than 30000 Songs have been detected, choose another location"),
                      DialogBox().OKOnly(), t.GetOr("warning_title", "Warning!"), 0);
    return;
  }
  const ProgramSettings& s = Settings();
  const std::string folder = percorso.ends_with("/") ? percorso : percorso + "/";
  try {
    const GridShape shape = BeginGridFill(int64_t(files.size()), 8);
    int32_t col = 0;
    int64_t k = 0;
    // i walks the files and k the cells. For one.cdg, one.MP3, two.cdg, i takes 0 and 2 while k
    // takes 0 and 1, so a skipped MP3 leaves no hole in the grid.
    for (size_t i = 0; i < files.size(); ++i, ++k) {
      // Columns fill from top to bottom: with 5 rows per column, k = 6 lands in row 1, column 1.
      const int32_t row = int32_t(k % shape.rowsPerColumn);
      col = int32_t(k / shape.rowsPerColumn);
      const std::string& name = files[i];
      FileEntry e;
      e.Title = GetFileNameFromPath(name, false);
      e.FileType = LastThree(name);
      if (EqualIgnoringAsciiCase(e.FileType, "IDI")) e.FileType = "MID";
      e.FilePath = folder + name;
      // The entry keeps its CD+G type but points to the MP3. Only the very next name is checked as
      // its partner, which relies on the sorted order.
      if (IsCdgType(e.FileType)) {
        e.FilePath = Mp3PathOf(e.FilePath);
        if (i + 1 < files.size() && IsOwnMp3(name, files[i + 1])) ++i;
      }
      lists.GridEntries.Set(row, col, e);
      GridCell* cell = FilesGrid().EditCell(row, col);  // the grid has a cell for every file
      if (!cell) continue;
      cell->ForeColor = TypeColour(e.FileType, false, false);
      // Tested before the slot, so a YTB file in list 44 gets its own picture and not the Kar one.
      if (IsYtbType(e.FileType)) {
        if (s.KarIcon) cell->Picture = CellPicture::Ytb;
      } else if (Slist == 44 && s.KarIcon) {
        cell->Picture = CellPicture::Kar;
      }
      cell->Text = TitleCellText(e);
    }
    EndGridFill(col);
  } catch (...) {
    // The grid may be partly filled at this point; the report clears it.
    ReportInvalidFolder(percorso, Slist);
  }
}

void ClearFolderList(const std::string& which) {
  const InterfaceTextTable& t = InterfaceTexts();
  const int answer = DialogBox().QueryEx(
      nullptr,
      t.GetOr("are_you_sure_you_want_to_delete_the_path",
              "Are you sure you want to delete the path associated with the FolderList"),
      t.GetOr("warning_title", "Warning!"), DialogBox().YesNo(), 0, false);
  if (answer != 1) return;
  // "<empty>" marks a slot without a folder. Any other value of which changes neither setting,
  // though the current slot is still reset and the list frame hidden.
  if (which == "1") Settings().DefaultFolder = "<empty>";
  if (which == "2") Settings().DefaultFolder2 = "<empty>";
  SongLists().CurrentSlot = 0;
  emit songs::Events().ListFrameVisibilitySet(false);
}

}  // namespace tb
