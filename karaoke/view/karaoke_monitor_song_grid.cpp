// The copy of the performer's song grid along the monitor's bottom edge: one page of
// "KmonCols" columns, the one that holds the main grid's current column.
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

#include "karaoke/view/karaoke_monitor.h"
#include "settings/program_settings.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

int PageWidth() { return std::max<int>(Settings().KmonCols, 1); }

}  // namespace

void KarMonitor::CopyFileGridToKarMonitor() {
  const SongGridModel& grid = FilesGrid();
  const int N = PageWidth();
  MSfilesGrid->clear();
  MSfilesGrid->move(MSfilesGrid->x(), height() - MSfilesGrid->height());
  QFont f = MSfilesGrid->font();
  if (texts_.songGridPointSize) f.setPointSizeF(texts_.songGridPointSize());
  MSfilesGrid->setFont(f);
  MSfilesGrid->setRowCount(grid.Rows());
  MSfilesGrid->setColumnCount(N);
  // The N columns fill the window's width.
  for (int i = 0; i < N; ++i) MSfilesGrid->setColumnWidth(i, static_cast<int>(std::lround(double(width()) / N)));
  MSfilesGrid->resize(width() + N + 6, MSfilesGrid->height());
  MSfilesGrid->setVisible(grid.Visible());
  MirrorGridOnKarMonitor();
}

void KarMonitor::MirrorGridOnKarMonitor() {
  const SongGridModel& grid = FilesGrid();
  const int N = PageWidth();
  const int cols = grid.Cols();
  const int currentCol = std::max(grid.Col(), 0);
  const int first = currentCol / N * N;
  MSfilesGrid->setUpdatesEnabled(false);
  for (int i = 0; i < N && i < cols; ++i) {
    const int c = first + i;
    for (int r = 0; r < MSfilesGrid->rowCount(); ++r) {
      auto* cell = new QTableWidgetItem(c < cols ? QString::fromStdString(grid.Cell(r, c).Text) : QString());
      cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      MSfilesGrid->setItem(r, i, cell);
    }
  }
  MSfilesGrid->setCurrentCell(std::max(grid.Row(), 0), currentCol % N);
  MSfilesGrid->setUpdatesEnabled(true);
}

}  // namespace tb
