#include "songs/pushed_lists.h"

#include <stdexcept>

#include "core/program_reset.h"
#include "platform/dao/database.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"
#include "songs/set_list_fill.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

constexpr int32_t kReadLimit = kSongGridMaxEntries + 1;  // the reading stops after this many

}  // namespace

PushedListStore& PushedSongLists() {
  static PushedListStore store;
  return store;
}
const ProgramStateReset kPushedSongListsReset("PushedSongLists", [] { PushedSongLists().reset(); });

void AggiornaFilesDaDB_ALL(uint8_t list) {
  if (list > 40) throw std::out_of_range("set list number out of range");
  PushedListStore& store = PushedSongLists();
  SongListState& lists = SongLists();
  store.PushedListCount[list] = 0;
  store.PushedLists[list].clear();
  lists.ListEmptyFlag = false;
  if (list == 0 || list == 10) return;
  try {
    auto db = OpenSongDatabaseForLists();
    const auto st = SetListStatement(*db, list, {});
    const ProgramSettings& s = Settings();
    const SecondTextField second =
        s.SonglistInterpr ? ChosenSecondText(s.SongListInterprPos, lists.SongListOrderCode[list]) : SecondTextField::None;
    std::vector<SongRecord> records = ReadSongRecords(*db, *st, second);
    if (records.empty()) {
      lists.ListEmptyFlag = true;
      return;
    }
    store.PushedListCount[list] = int32_t(records.size());
    auto& entries = store.PushedLists[list];
    entries.reserve(std::min(records.size(), size_t(kReadLimit)));
    for (SongRecord& r : records) {
      if (int32_t(entries.size()) >= kReadLimit) break;
      entries.push_back({std::move(r.entry), r.marks.favourite});
    }
  } catch (...) {
    lists.ListEmptyFlag = true;
  }
}

void AggiornaFilesPushed(uint8_t slot) {
  SongListState& lists = SongLists();
  const PushedListStore& store = PushedSongLists();
  lists.ListEmptyFlag = false;
  int64_t n = 0;
  if (slot >= 1 && slot <= 40) {
    n = store.PushedListCount[slot];
  } else if (slot == 43) {
    for (int l = 1; l <= 40; ++l) n += store.PushedListCount[size_t(l)];
  }
  if (n == 0) {
    lists.ListEmptyFlag = true;
    return;
  }
  n = std::min<int64_t>(n, kSongGridMaxEntries);
  try {
    const ProgramSettings& s = Settings();
    const GridShape shape = BeginGridFill(n, 7);
    if (s.PosSlist != 1) FilesGrid().SetColWidth(1, 0);
    static const PushedEntry blank;
    int list = slot == 43 ? 1 : slot;
    int32_t position = 0, col = 0;
    for (int64_t k = 0; k < n; ++k, ++position) {
      if (s.MTTASKMidiEngine == 0) forms::DoEvents();
      if (slot == 43) {
        while (position >= store.PushedListCount[size_t(list)] && list < 40) {
          ++list;
          position = 0;
        }
      }
      const auto& source = store.PushedLists[size_t(list)];
      const PushedEntry& p = size_t(position) < source.size() ? source[size_t(position)] : blank;
      const int32_t row = int32_t(k % shape.rowsPerColumn);
      col = int32_t(k / shape.rowsPerColumn);
      EntryMarks marks;
      marks.favourite = p.IsFavourite;
      if (!s.SonglistInterpr && !p.entry.SecondText.empty()) {
        FileEntry e = p.entry;  // read while the second text was on
        e.SecondText.clear();
        PresentDatabaseEntry(row, col, e, marks);
      } else {
        PresentDatabaseEntry(row, col, p.entry, marks);
      }
    }
    EndGridFill(col);
  } catch (...) {
    lists.ListEmptyFlag = true;
  }
}

// Each list grows as it is read, so the room the pre-load counted is not kept ahead.
void SongListPreloader::ResizePreloadedLists(int64_t) { PushedSongLists().reset(); }

void SongListPreloader::LoadListFromDatabase(int list) { AggiornaFilesDaDB_ALL(uint8_t(list)); }

}  // namespace tb
