// The search panel's search in the shown list: the next entry whose title (or second text)
// holds the searched text becomes the grid's top-left cell.
#include <QFrame>

#include <algorithm>

#include "app/mainw/mainw.h"
#include "core/ui_state.h"
#include "songs/grid_finders.h"
#include "songs/song_grid.h"

namespace tb {

bool Mainw::ricercaInlista(const std::string& TestoDellaRicerca, bool altField) {
  SongGridModel& grid = FilesGrid();
  const std::string found = FindNextInFileGridByText(TestoDellaRicerca, grid.Col(), grid.Row(), true, altField);
  if (found.empty()) {
    grid.SetBackColorSel(std::max(grid.Cell(grid.Row(), grid.Col()).ForeColor, 0));
    return false;
  }
  SetListFrameVisible(true);
  ShowFoundCell(found);
  return true;
}

}  // namespace tb
