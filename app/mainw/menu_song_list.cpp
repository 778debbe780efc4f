// The song grid's pop-up menu: booking, the F10 list, the list font, and taking a song from
// one place of a list and releasing it at another.
#include <QAction>
#include <QMenu>
#include <QTableView>

#include <algorithm>
#include <exception>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_list_time.h"
#include "app/mainw/menu_menu_w.h"
#include "controls/window_helpers.h"
#include "core/dialog_box.h"
#include "core/interface_texts.h"
#include "core/cp1252.h"
#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "core/ui_state.h"
#include "settings/program_settings.h"
#include "midi/play_stop.h"
#include "songdb/song_favourites.h"
#include "songdb/view/list_imports.h"
#include "songs/booking_list.h"
#include "songs/booking_list_files.h"
#include "songs/set_list_names.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

// The result refers to the shared grid entries and is no snapshot. popAddToFav_Click takes a copy
// instead, because it toggles the favourite and reopens the list.
const FileEntry& CurrentEntry() {
  const SongGridModel& grid = FilesGrid();
  return SongLists().GridEntries.At(grid.Row(), grid.Col());
}

// The position in the F10 list of the grid's current cell: columns of RowsSlist rows in the
// several-columns layout, else one column.
int32_t F10IndexOfCurrentCell() {
  const SongGridModel& grid = FilesGrid();
  const uint8_t layout = Settings().PosSlist;
  // With 20 rows, column 2 and row 3, all counted from zero, the index is 2 * 20 + 3 = 43. It may
  // lie past the last booked song, so callers compare it with F10Count before they use it.
  if (layout != 0 && layout != 2) return grid.Col() * grid.Rows() + grid.Row();
  return grid.Row();
}

}  // namespace

// The one pick shared by the menu's opening, PopPick_Click and PopRelease_Click. It is built at
// the first call.
PickedSongState& PickedSong() {
  static PickedSongState pick;
  return pick;
}
// The reset assigns a fresh state in place, so references handed out by PickedSong() stay valid.
const ProgramStateReset kPickedSongReset("PickedSong", [] { PickedSong() = PickedSongState{}; });

// The slot is saved first, because it is set to 0 before OpenSongList is asked for the same list
// again.
void MenuW::ReopenShownList() {
  SongListState& lists = SongLists();
  const uint8_t shown = lists.CurrentSlot;
  lists.CurrentSlot = 0;  // read again, not kept
  list_.OpenSongList(shown);
}

// The position is read before the reopening and set again after it, since the list may come back
// with fewer columns.
void MenuW::ReopenShownListInPlace() {
  SongGridModel& grid = FilesGrid();
  const int32_t col = grid.Col(), row = grid.Row(), left = grid.LeftCol();
  ReopenShownList();
  const int32_t cols = grid.Cols();
  // With the cursor in column 3 and only 3 columns after the reload, column 2 is taken, which is
  // then the last. The row goes back as it was.
  grid.SetCurrentCell(row, col < cols ? col : col - 1);
  if (col > 1) grid.SetLeftCol(left < cols ? left : left - 1);
}

void MenuW::popOnList_Click() {
  const ProgramSettings& o = Settings();
  const uint8_t shown = SongLists().CurrentSlot;
  const bool f10Shown = shown == kBookingListSlot;
  Enable(Item("PopDelFromF10"), f10Shown);
  Enable(Item("PopShuffleF10"), f10Shown);
  const int32_t count = Booking().F10Count;
  QString all = QTx("import_into_database", "Import into Database") + QLatin1Char(' ') + QTx("all_f10", "All F10");
  if (count >= 1) all += QStringLiteral(" : ") + QString::number(count) + QStringLiteral(" Files");
  Item("popImportAllF10")->setText(all);
  Enable(Item("popImportAllF10"), count >= 1);

  QAction* pick = Item("PopPick");
  QAction* release = Item("PopRelease");
  const QString take = QTx("take", "Take :") + QString::fromStdString(CurrentEntry().Title);
  const PickedSongState& p = PickedSong();
  if (o.PushSlists || shown > 40) {
    Enable(pick, false);
    Enable(release, false);
    if (o.PushSlists) {
      for (int i = 0; i < 2; ++i) Enable(Item("popAddToFav", i), false);
    }
  } else if (p.Taken()) {
    pick->setText(take);
    release->setText(QTx("release", "Release:") + QString::fromStdString(p.Title) + QStringLiteral(" (list ") +
                     QString::number(p.List) + QLatin1Char(')'));
    // A song taken from the booking list is released only there, and one from another list only
    // outside it: PopRelease_Click moves the first by its index in F10List and leaves the second
    // to ReleaseInSetList.
    Enable(release, (f10Shown && p.List == kBookingListSlot) || (!f10Shown && p.List != kBookingListSlot));
  } else {
    pick->setText(take);
    Enable(pick, true);
    release->setText(QTx("release", "Release:"));
    Enable(release, false);
  }
  // The order items sort every list shown, the booking list too, unless lists are kept pushed.
  for (int i = 0; i < 2; ++i) Enable(Item("PopOrderList", i), !o.PushSlists);
  // Placing songs by hand needs a list in custom order. Code 11 says so directly and code 0 leaves
  // it to the ListOrder setting. This test comes last because it overrides what the branches above
  // enabled.
  if (!f10Shown) {
    const uint8_t code = SongLists().SongListOrderCode[shown];
    const std::string order = code == 0 ? o.ListOrder : code == 11 ? "CUSTOM_ORDER" : "";
    if (order != "CUSTOM_ORDER") {
      Enable(pick, false);
      Enable(release, false);
    }
  }
}

void MenuW::Prenota_Click() { road_.PrenotaSong(false, false); }

// A pick from the booking list is known by its index there, one from another list by its SongID.
// PickedSongState.List records which of the two Id holds.
void MenuW::PopPick_Click() {
  PickedSongState& p = PickedSong();
  const uint8_t shown = SongLists().CurrentSlot;
  if (shown == kBookingListSlot) {
    const int32_t index = F10IndexOfCurrentCell();
    // A cell past the last booking also drops an earlier pick: with 5 songs, index 5 leaves
    // nothing taken.
    if (index >= Booking().F10Count) {
      p = PickedSongState{};
      return;
    }
    p.Id = index;
    // The path is kept beside the index so that the release can tell whether the entry at that
    // index is still the one taken.
    p.Path = Booking().F10List[size_t(index)].FilePath;
  } else {
    p.Id = CurrentEntry().SongID;
  }
  p.Title = CurrentEntry().Title;
  p.List = shown;
}

void MenuW::PopRelease_Click() {
  PickedSongState& p = PickedSong();
  if (p.List == kBookingListSlot) {
    BookingList& b = Booking();
    const int32_t target = F10IndexOfCurrentCell();
    // A pick that no longer lies within the list, or whose place another entry took, moves
    // nothing.
    if (target > b.F10Count - 1 || p.Id < 0 || p.Id > b.F10Count - 1 || b.F10List[size_t(p.Id)].FilePath != p.Path) {
      DialogBoxService& box = DialogBox();
      box.QueryEx(&main_, "Cannot release here!", "Info", box.OKOnly(), 1, false);
      return;
    }
    // A copy is needed, because the shift below overwrites the entry's old place.
    const FileEntry moved = b.F10List[size_t(p.Id)];
    auto begin = b.F10List.begin();
    // In A B C D, moving index 1 to 3 shifts C and D left and gives A C D B. Moving index 3 to 1
    // shifts B and C right and gives A D B C. The second case has to run backwards, since its
    // source and destination overlap. Equal indexes shift nothing.
    if (target > p.Id) std::move(begin + p.Id + 1, begin + target + 1, begin + p.Id);
    else std::move_backward(begin + target, begin + p.Id, begin + p.Id + 1);
    b.F10List[size_t(target)] = moved;
    aggiornaF10();
  } else if (!ReleaseInSetList(p)) {
    // A refused release keeps the pick, as the message branch above does, so the user can try
    // another place. Only a completed move empties it.
    return;
  }
  p = PickedSongState{};
  FilesGrid().SetBackColorSel(FilesGrid().Cell(FilesGrid().Row(), FilesGrid().Col()).ForeColor);
}

void MenuW::PopSlfont_Click(int step) {
  ProgramSettings& o = Settings();
  // The menu steps by 2 and the limits are 6 and 28, so a size of 27 grows to 28 and then stays
  // there.
  o.CellSizeY = std::clamp(o.CellSizeY + step, 6, 28);
  layout_.ApplySongListLayout();
  ReopenShownList();
  o.SettingsChanged = true;
}

// The booking list has its entries sorted at once, while lists 1 to 40 only get a new order code,
// which counts once SaveSongListName has gone through.
void MenuW::PopOrderList_Click(int Index) {
  SongListState& lists = SongLists();
  const uint8_t shown = lists.CurrentSlot;
  if (shown == kBookingListSlot) {
    SortF10ListByName(Index == 0);
    ReopenShownList();
    return;
  }
  if (shown < 1 || shown > 40) return;
  const uint8_t before = lists.SongListOrderCode[shown];
  // Neither 2 nor 14 is the custom order code, so after this popOnList_Click disables taking and
  // releasing for the list.
  lists.SongListOrderCode[shown] = Index == 0 ? 2 : 14;
  try {
    SaveSongListName();
  } catch (const std::exception&) {
    // The table kept its rows: the list keeps its order too.
    lists.SongListOrderCode[shown] = before;
    return;
  }
  ReopenShownList();
}

// The booking list has no favourites command here. When ToggleFavourite returns false nothing is
// reloaded, and when the grid is hidden the toggle stands without a reload.
void MenuW::popAddToFav_Click(int Index) {
  if (SongLists().CurrentSlot == kBookingListSlot) return;
  const FileEntry entry = CurrentEntry();
  const bool add = Index == 0;
  if (!keyRows_.ToggleFavourite(add, entry)) return;
  if (!list_.GridShown()) return;
  ReopenShownListInPlace();
  SongGridModel& grid = FilesGrid();
  grid.SetBackColorSel(grid.Cell(grid.Row(), grid.Col()).ForeColor);
}

void MenuW::PopResetSL_Click() {
  // The log is emptied before the reopening, so the list is read again with no song counted as
  // played.
  PlayedSongLog().PlayedSongIds.clear();
  ReopenShownList();
}

void MenuW::BindSongListCommands() {
  OnOpen("popOnList", [this] { popOnList_Click(); });
  OnClick("Prenota", [this](int) { Prenota_Click(); });
  OnClick("QuickEdit", [this](int) {
    Ui().QuickEditSongId = SongLists().GridEntries.At(FilesGrid().Row(), FilesGrid().Col()).SongID;
    sideWindows_.ShowQuickEdit();
  });
  OnClick("PopPick", [this](int) { PopPick_Click(); });
  OnClick("PopRelease", [this](int) { PopRelease_Click(); });
  OnClick("PopIntoF10", [](int) { AddSongToF10("", 0, ""); });
  OnClick("PopDelFromF10", [](int) { DeleteF10ListItem(); });
  OnClick("PopSvuotaF10", [this](int) { ClearF10List(&main_); });
  OnClick("PopShuffleF10", [](int) { ShuffleF10List(); });
  OnClick("popImportAllF10", [this](int) {
    // The entries are gathered as pairs of path and type, up to F10Count, before the import
    // starts, so it works on its own copy of the list.
    std::vector<std::pair<std::string, std::string>> entries;
    for (int32_t i = 0; i < Booking().F10Count; ++i) {
      entries.emplace_back(Booking().F10List[size_t(i)].FilePath, Booking().F10List[size_t(i)].FileType);
    }
    ImportF10IntoDatabase(&main_, entries);
    // The main window is enabled and shown again whatever the import did.
    main_.setEnabled(true);
    main_.show();
  });
  OnClick("PopLoadF10", [this](int) { LoadF10ListDialog(&main_, [this](uint8_t slot) { list_.OpenSongList(slot); }); });
  OnClick("PopSaveF10", [this](int) { SaveF10ListDialog(&main_); });
  OnClick("PopOrderList", [this](int i) { PopOrderList_Click(i); });
  OnClick("PopSlfontP", [this](int) { PopSlfont_Click(2); });
  OnClick("PopSlfontM", [this](int) { PopSlfont_Click(-2); });
  OnClick("popAddToFav", [this](int i) { popAddToFav_Click(i); });
  OnClick("PopResetSL", [this](int) { PopResetSL_Click(); });
  OnClick("popTotalTime", [](int) {
    if (SongLists().CurrentSlot == kBookingListSlot) ComputeListTotalTime();
    else ComputeGridTotalTime();
  });
}

}  // namespace tb
