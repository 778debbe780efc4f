#pragma once

class QTableView;

namespace tb {

// Makes the view show the song grid FilesGrid(): its cells drawn with their colours,
// underline and picture, its current cell, first row and column, sizes, redraw switch,
// visibility and selection colour kept in step with the model; a cell the user picks
// becomes the model's current cell.
void AttachSongGrid(QTableView* view);

}  // namespace tb
