// Releasing a taken song in a custom-ordered database list: the song's order key becomes the
// mean of the keys around the cell it is released on.
#include <QAction>

#include <cmath>
#include <memory>

#include "app/mainw/mainw.h"
#include "app/mainw/menu_menu_w.h"
#include "core/dialog_box.h"
#include "platform/dao/database.h"
#include "songdb/database_path.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

std::optional<double> OrderKey(dao::Database& db, int32_t id) {
  if (id == 0) return std::nullopt;
  dao::Recordset rs = db.OpenRecordset("SELECT Ordine FROM Songs WHERE ID = ?", {id});
  if (rs.RecordCount() != 1) return std::nullopt;
  const dao::Value& v = rs.Fields("Ordine");
  return v.IsNull() ? 0.0 : v.AsDouble();
}

// Keys 10, 20, 30... in the list's present order, in one transaction.
void RenumberCustomOrder(dao::Database& db, int32_t list) {
  std::vector<int64_t> ids;
  db.ForEachRow("SELECT ID FROM Songs WHERE SongList = ? ORDER BY Ordine, ID", {list}, [&](const dao::RowView& row) {
    ids.push_back(row.Long(0));
    return true;
  });
  db.Execute("BEGIN");
  try {
    for (size_t i = 0; i < ids.size(); ++i) {
      db.Execute("UPDATE Songs SET Ordine = ? WHERE ID = ?", {double(10 * (i + 1)), ids[i]});
    }
    db.Execute("COMMIT");
  } catch (...) {
    db.Execute("ROLLBACK");
    throw;
  }
}

}  // namespace

std::optional<OrderPlacement> OrderBetween(std::optional<double> previous, std::optional<double> target) {
  if (previous && target) {
    const double mean = (*previous + *target) / 2;
    // Equal keys, or neighbours so close that their mean is one of them, leave no room.
    return OrderPlacement{mean, !(*previous < mean && mean < *target)};
  }
  if (target) return OrderPlacement{*target - 1, false};
  if (previous) return OrderPlacement{*previous + 1, false};
  return std::nullopt;
}

bool MenuW::ReleaseInSetList(const PickedSongState& p) {
  SongGridModel& grid = FilesGrid();
  const GridEntryArray& entries = SongLists().GridEntries;
  const int32_t row = grid.Row(), col = grid.Col();
  // The cell before the target: above it, at the foot of the column before, or none.
  int32_t prevRow = -1, prevCol = -1;
  if (row >= 1) {
    prevRow = row - 1;
    prevCol = col;
  } else if (col >= 1) {
    prevRow = grid.Rows() - 1;
    prevCol = col - 1;
  }
  const int32_t targetId = entries.At(row, col).SongID;
  const int32_t previousId = prevRow >= 0 ? entries.At(prevRow, prevCol).SongID : 0;
  const uint8_t shown = SongLists().CurrentSlot;

  std::shared_ptr<dao::Database> db = dao::Database::Open(GetDatabasePath(true));
  std::optional<OrderPlacement> place = OrderBetween(OrderKey(*db, previousId), OrderKey(*db, targetId));
  if (!place) {
    DialogBoxService& box = DialogBox();
    box.Query("Cannot Place Item here", box.OKOnly(), "", 1);
    return false;
  }
  if (place->renumber) {
    RenumberCustomOrder(*db, shown);
    place = OrderBetween(OrderKey(*db, previousId), OrderKey(*db, targetId));
  }
  if (shown >= 1 && shown <= 40 && shown != 10) {
    db->Execute("UPDATE Songs SET SongList = ? WHERE ID = ?", {int32_t(shown), p.Id});
  }
  db->Execute("UPDATE Songs SET Ordine = ? WHERE ID = ?", {place->value, p.Id});
  db->Close();

  ReopenShownList();
  const int32_t keptCol = col < grid.Cols() ? col : col - 1;
  grid.SetCurrentCell(row, keptCol);
  if (keptCol > 1) grid.SetLeftCol(keptCol - 1);
  grid.SetTopRow(row);
  // The moved song is found and becomes the current cell.
  const int32_t lastRow = grid.Row();
  for (int32_t c = 0; c <= grid.Cols(); ++c) {
    for (int32_t r = 0; r <= lastRow; ++r) {
      if (entries.At(r, c).SongID == p.Id) {
        grid.SetCurrentCell(r, c);
        break;
      }
    }
  }
  return true;
}

}  // namespace tb
