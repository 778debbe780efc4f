// The song grid and its frame from the song-list settings: a band of columns along the bottom,
// or one tall column at the left or right.
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>

#include "app/mainw/mainw.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"

namespace tb {
namespace {

using forms::ToTwips;
using forms::Twips;

// Changes one role in a copy of the palette and keeps the rest, so SetForeground can follow on the
// same widget. Colours are BGR: 0x00FFFF is yellow.
void SetBackground(QWidget* w, int32_t colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, forms::Bgr(uint32_t(colour)));
  w->setPalette(p);
}

void SetForeground(QWidget* w, int32_t colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, forms::Bgr(uint32_t(colour)));
  w->setPalette(p);
}

}  // namespace

// Works in a fixed order: the column width comes from the grid before it is placed, the frame is
// sized next, the grid is fitted into the frame, and the band's row height is read from the fitted
// grid. It also writes SlistWidth back to the settings.
void Mainw::ApplySongListLayout() {
  ProgramSettings& s = Settings();
  SongGridShape& shape = SongGrid();
  const int scrollExtra = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + s.RowsSlist;
  // Only the band shares the grid's width among its columns, in twips; with MainCols at 0 the
  // stored width stays and no division happens.
  if (s.PosSlist == 1 && s.MainCols != 0) s.SlistWidth = ToTwips(SongList.MSfilesgrid->width()) / s.MainCols;

  QFont font = SongList.MSfilesgrid->font();
  if (s.CellSizeY > 0) font.setPointSize(s.CellSizeY);
  font.setBold(s.SonglistBLD);
  font.setFamily(QString::fromStdString(s.SLISTFONT));
  SongList.MSfilesgrid->setFont(font);
  SongList.MSfilesgrid->setShowGrid(s.GridStyle != 0);

  const bool twoLines = IsTwoLineLayout(s.SongListInterprPos);
  bool placed = true;
  switch (s.PosSlist) {
    case 1:
      // Without a column count, as with no rows, the previous one is kept.
      if (const auto columns = BandColumnCount(s.RowsSlist)) shape.SongGridColumnCount = *columns;
      SongList.MSfilesgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      SongList.MSfilesgrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      shape.SongGridRowsPerColumn = s.RowsSlist;
      SongList.FrameList->move(SongList.FrameList->x(), height() - SongList.FrameList->height());
      SongList.MSfilesgrid->setWordWrap(twoLines);
      // In pixels: 3 rows at size 10 with a 14 pixel scroll bar give 14 + 3 + 3 * 10 * 4 = 137.
      SongList.FrameList->resize(SongList.FrameList->width(), scrollExtra + s.RowsSlist * s.CellSizeY * (twoLines ? 6 : 4));
      break;
    case 0:
    case 2:
      shape.SongGridColumnCount = 1;
      shape.SongGridRowsPerColumn = kSongGridMaxEntries;
      SongList.MSfilesgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      SongList.MSfilesgrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      SongList.FrameList->move(SongList.FrameList->x(), StatusBar.FrameStatus->height());
      SongList.MSfilesgrid->setWordWrap(twoLines);
      SongList.FrameList->resize(SongList.FrameList->width(), height() - FrameBottom->height());
      break;
    default:
      // An unknown position leaves the frame and grid where they are, while row height, column
      // width and colours are still set below.
      placed = false;
      break;
  }
  if (placed) {
    // The grid's top edge lies just above the frame's.
    SongList.MSfilesgrid->setGeometry(SongList.MSfilesgrid->x(), Twips(-60), SongList.MSfilesgrid->width(),
                             Twips(60 + ToTwips(SongList.FrameList->height() - FrameBottom->height())));
  }

  // Outside the band the height depends on the font size alone: 10 * 35 = 350 twips. The band
  // divides the grid's height, less the scroll bar's room, among its rows; with 0 rows the old
  // height stays.
  if (s.PosSlist != 1) {
    shape.SongGridRowHeight = s.CellSizeY * (twoLines ? 55 : 35);
  } else if (shape.SongGridRowsPerColumn != 0) {
    shape.SongGridRowHeight =
        (ToTwips(SongList.MSfilesgrid->height()) - ToTwips(scrollExtra)) / shape.SongGridRowsPerColumn;
  }

  Dim_FINESTRE();
  // SlistWidth is in twips, so 4500 becomes 300 pixels.
  SongList.MSfilesgrid->horizontalHeader()->setDefaultSectionSize(Twips(s.SlistWidth));
  SongList.MSfilesgrid->viewport()->update();

  QPalette grid = SongList.MSfilesgrid->palette();
  grid.setColor(QPalette::Base, forms::Bgr(uint32_t(s.ListBG)));
  grid.setColor(QPalette::Window, forms::Bgr(uint32_t(s.ListBG)));
  grid.setColor(QPalette::Highlight, forms::Bgr(uint32_t(s.ListHLIG)));
  // White on a highlight whose blue is below half, black on the others.
  grid.setColor(QPalette::HighlightedText, s.ListHLIG <= 8388607 ? Qt::white : Qt::black);
  SongList.MSfilesgrid->setPalette(grid);
  SetBackground(SongTitles.LabelTitle, s.ListBG);
  SetForeground(SongTitles.LabelTitle, s.orphcol);
  SetBackground(SongTitles.labelTitleNext, s.ListBG);
  // Comes last, when the new grid shape is already stored.
  if (s.PushSlists) Road.PreloadSongLists();
}

}  // namespace tb
