#include "songs/booking_list.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <random>
#include <span>
#include <utility>
#include <vector>

#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/program_reset.h"
#include "core/record_sorts.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"
#include "songs/document_state.h"
#include "songs/songs_events.h"

namespace tb {
namespace {

// The cell of a booking entry; the grid's copy of a CD+G entry loads its MP3.
void PresentBookingEntry(int32_t row, int32_t col, const FileEntry& entry) {
  FileEntry& stored = SongLists().GridEntries.Set(row, col, entry);
  GridCell* cell = FilesGrid().EditCell(row, col);
  if (!cell) return;
  cell->ForeColor = TypeColour(entry.FileType, false, true);
  if (IsCdgType(entry.FileType)) stored.FilePath = Mp3PathOf(entry.FilePath);
  if (IsYtbType(entry.FileType)) cell->Picture = CellPicture::Ytb;
  else if (Settings().KarIcon && entry.IsKaraoke) cell->Picture = CellPicture::Kar;
  AssignCellText(entry, cell->Text);
}

// The common end of add, delete and shuffle: the list drawn again around the same cell.
void RedrawInPlace(bool focusOnlyWhenVisible) {
  SongGridModel& grid = FilesGrid();
  const int32_t row = grid.Row(), col = grid.Col();
  const bool wasVisible = grid.Visible();
  grid.SetVisible(false);
  aggiornaF10();
  grid.SetVisible(true);
  grid.SetLeftCol(col);
  grid.SetTopRow(row);
  grid.SetCurrentCell(row, col);
  grid.SetBackColorSel(std::max(grid.Cell(grid.Row(), grid.Col()).ForeColor, 0));
  if (!focusOnlyWhenVisible || wasVisible) grid.SetFocus();
}

}  // namespace

BookingList& Booking() {
  static BookingList list;
  return list;
}
const ProgramStateReset kBookingReset("Booking", [] { Booking().reset(); });

FileEntry BookingEntryForPath(const std::string& path, int32_t key, const std::string& note) {
  FileEntry e;
  e.Title = GetFileNameFromPath(path, false);
  e.FileType = ThreeCharacterType(GetFileExtension(path));
  e.FilePath = path;
  e.KeyNumber = key;
  e.SecondText = note;
  return e;
}

bool AddSongToF10(const std::string& path, int32_t key, const std::string& note) {
  BookingList& b = Booking();
  bool added = false;
  if (b.F10Count < kF10AddLimit) {
    if (path.empty()) {
      const FileEntry& chosen = CurrentGridEntry();
      if (!chosen.Title.empty()) {
        b.F10List[size_t(b.F10Count)] = chosen;
        added = true;
      }
    } else {
      b.F10List[size_t(b.F10Count)] = BookingEntryForPath(path, key, note);
      added = true;
    }
  }
  if (added) {
    FileEntry& e = b.F10List[size_t(b.F10Count)];
    if (e.SongID == 0) e.ListNumber = 10;
    emit songs::Events().NoticeShown(Utf8Left(e.Title, 48) + " -> F10");
    ++b.F10Count;
  }
  if (SongLists().CurrentSlot == 10 && !Ui().MediaExplorerIsView) RedrawInPlace(true);
  return added;
}

int32_t AddFilesToF10(const std::vector<std::string>& paths, std::initializer_list<std::string_view> types) {
  int32_t added = 0;
  for (const std::string& path : paths) {
    const std::string type = SongTypeOfPath(path);
    if (path.size() < 3 || std::find(types.begin(), types.end(), type) == types.end()) continue;
    if (AddSongToF10(path, 0, "")) ++added;
  }
  return added;
}

bool ClearF10List(void* ownerWindow) {
  if (ownerWindow != nullptr) {
    const InterfaceTextTable& t = InterfaceTexts();
    const int answer = DialogBox().QueryEx(ownerWindow, t.GetOr("empty_f10", "Empty F10"),
                                           t.GetOr("warning_title", "Warning!"), DialogBox().YesNo(), 2, false);
    if (answer != 1) return false;
  }
  Booking().reset();
  if (SongLists().CurrentSlot == 10) {
    FilesGrid().Clear();
    aggiornaF10();
  }
  return true;
}

void DeleteF10ListItem() {
  BookingList& b = Booking();
  const SongGridModel& grid = FilesGrid();
  const int64_t perColumn = Settings().PosSlist == 1 ? SongGrid().SongGridRowsPerColumn : 0;
  const int64_t index = int64_t(grid.Col()) * perColumn + grid.Row();
  if (index >= 0 && index < b.F10Count) {
    for (int64_t i = index; i + 1 < b.F10Count; ++i) b.F10List[size_t(i)] = std::move(b.F10List[size_t(i + 1)]);
    --b.F10Count;
    b.F10List[size_t(b.F10Count)] = FileEntry{};
  }
  RedrawInPlace(false);
}

void ShuffleF10List() {
  BookingList& b = Booking();
  if (b.F10Count <= 1) return;
  std::mt19937_64 random(uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int32_t i = b.F10Count - 1; i >= 1; --i) {
    const auto j = int32_t(uniform(random) * (i + 1));
    if (j != i) std::swap(b.F10List[size_t(i)], b.F10List[size_t(j)]);
  }
  RedrawInPlace(false);
}

void SortF10ListByName(bool ascending) {
  BookingList& b = Booking();
  const size_t count = size_t(b.F10Count);
  std::vector<std::string> keys;
  for (size_t i = 0; i < count; ++i) keys.push_back(QString::fromStdString(b.F10List[i].Title).toUpper().toStdString());
  SortSongArrayByKey<FileEntry>(keys, std::span(b.F10List.data(), count), 0, int(count) - 1);
  if (!ascending) std::reverse(b.F10List.begin(), b.F10List.begin() + std::ptrdiff_t(count));
}

void aggiornaF10() {
  const BookingList& b = Booking();
  SongListState& lists = SongLists();
  const SongGridShape& shape = SongGrid();
  lists.GridEntries.Recreate(shape.SongGridRowsPerColumn, shape.SongGridColumnCount);
  const bool columns = Settings().PosSlist == 1;
  const int32_t perColumn = std::max(shape.SongGridRowsPerColumn, 1);
  const int32_t rows = columns ? perColumn : b.F10Count + 1;
  const int32_t lastColumn = columns ? b.F10Count / perColumn : 1;
  lists.ShownListNumber = 10;
  SongGridModel& grid = FilesGrid();
  grid.Reshape(rows, lastColumn + 1);
  grid.SetColWidths(Settings().SlistWidth);
  grid.SetRowHeights(shape.SongGridRowHeight);
  grid.SetCurrentCell(0, 0);
  grid.SetPictureAlignment(7);
  if (b.F10Count == 0) return;
  int32_t j = 0;
  for (int32_t col = 0; col <= lastColumn; ++col) {
    for (int32_t row = 0; row < rows; ++row) {
      static const FileEntry blank;
      PresentBookingEntry(row, col, j < kF10Slots ? b.F10List[size_t(j)] : blank);
      if (j >= b.F10Count) {
        grid.SetCols(col + 1);
        grid.SetCurrentCell(0, 0);
        grid.SetLeftCol(0);
        grid.SetTopRow(0);
        return;
      }
      ++j;
    }
  }
}

}  // namespace tb
