// The song grid and its frame from the song-list settings: a band of columns along the bottom,
// or one tall column at the left or right.
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>

#include "app/mainw/mainw.h"
#include "app/mainw/window_layout.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"

namespace tb {
namespace {

using forms::ToTwips;
using forms::Twips;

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

void WindowLayout::ApplySongListLayout() {
  SongListPanel& list = main_.SongList;
  ProgramSettings& s = Settings();
  SongGridShape& shape = SongGrid();
  const int scrollExtra = main_.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + s.RowsSlist;
  if (s.PosSlist == 1 && s.MainCols != 0) s.SlistWidth = ToTwips(list.MSfilesgrid->width()) / s.MainCols;

  QFont font = list.MSfilesgrid->font();
  if (s.CellSizeY > 0) font.setPointSize(s.CellSizeY);
  font.setBold(s.SonglistBLD);
  font.setFamily(QString::fromStdString(s.SLISTFONT));
  list.MSfilesgrid->setFont(font);
  list.MSfilesgrid->setShowGrid(s.GridStyle != 0);

  const bool twoLines = IsTwoLineLayout(s.SongListInterprPos);
  bool placed = true;
  switch (s.PosSlist) {
    case 1:
      if (const auto columns = BandColumnCount(s.RowsSlist)) shape.SongGridColumnCount = *columns;
      list.MSfilesgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      list.MSfilesgrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      shape.SongGridRowsPerColumn = s.RowsSlist;
      list.FrameList->move(list.FrameList->x(), main_.height() - list.FrameList->height());
      list.MSfilesgrid->setWordWrap(twoLines);
      list.FrameList->resize(list.FrameList->width(), scrollExtra + s.RowsSlist * s.CellSizeY * (twoLines ? 6 : 4));
      break;
    case 0:
    case 2:
      shape.SongGridColumnCount = 1;
      shape.SongGridRowsPerColumn = kSongGridMaxEntries;
      list.MSfilesgrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list.MSfilesgrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
      list.FrameList->move(list.FrameList->x(), main_.StatusBar.FrameStatus->height());
      list.MSfilesgrid->setWordWrap(twoLines);
      list.FrameList->resize(list.FrameList->width(), main_.height() - main_.FrameBottom->height());
      break;
    default:
      placed = false;
      break;
  }
  if (placed) {
    // The grid's top edge lies just above the frame's.
    list.MSfilesgrid->setGeometry(list.MSfilesgrid->x(), Twips(-60), list.MSfilesgrid->width(),
                                  Twips(60 + ToTwips(list.FrameList->height() - main_.FrameBottom->height())));
  }

  if (s.PosSlist != 1) {
    shape.SongGridRowHeight = s.CellSizeY * (twoLines ? 55 : 35);
  } else if (shape.SongGridRowsPerColumn != 0) {
    shape.SongGridRowHeight =
        (ToTwips(list.MSfilesgrid->height()) - ToTwips(scrollExtra)) / shape.SongGridRowsPerColumn;
  }

  Dim_FINESTRE();
  list.MSfilesgrid->horizontalHeader()->setDefaultSectionSize(Twips(s.SlistWidth));
  list.MSfilesgrid->viewport()->update();

  QPalette grid = list.MSfilesgrid->palette();
  grid.setColor(QPalette::Base, forms::Bgr(uint32_t(s.ListBG)));
  grid.setColor(QPalette::Window, forms::Bgr(uint32_t(s.ListBG)));
  grid.setColor(QPalette::Highlight, forms::Bgr(uint32_t(s.ListHLIG)));
  // White on a highlight whose blue is below half, black on the others.
  grid.setColor(QPalette::HighlightedText, s.ListHLIG <= 8388607 ? Qt::white : Qt::black);
  list.MSfilesgrid->setPalette(grid);
  SetBackground(main_.SongTitles.LabelTitle, s.ListBG);
  SetForeground(main_.SongTitles.LabelTitle, s.orphcol);
  SetBackground(main_.SongTitles.labelTitleNext, s.ListBG);
  if (s.PushSlists) main_.Road.PreloadSongLists();
}

}  // namespace tb
