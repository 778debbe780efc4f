/*
 * Checks how the song-list settings turn into the grid's shape, place, font and colours. Tests
 * write Settings() first and then open a window, since opening it applies the layout; the results
 * are read from SongGrid() and from the widgets. Two tests apply the layout a second time to an
 * open window, to see what a later change touches and what it leaves. The expected numbers rest on
 * 15 twips to a pixel, a 1024 by 600 window and a bottom panel 75 pixels high.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "app/mainw/mainw_test_support.h"
#include "platform/forms/forms.h"

namespace tb {
namespace {

using SongListLayout = testing::MainWindowTest;

TEST_F(SongListLayout, BottomBandOfColumnsAFewRowsHigh) {
  struct Case { int rows; int interprPos; int frameHeight; bool wrap; int columns; int rowHeight; };
  // The row height comes from the grid as the layout first sizes it: 60 twips over the frame
  // less the bottom panel.
  auto rowHeight = [](int frame, int rows) { return (60 + (frame - 75) * 15 - (14 + rows) * 15) / rows; };
  // The frame is the scroll bar's 14 pixels, one pixel a row, and rows * 10 * 4, or * 6 where the
  // interpreter position gives two lines (2 and 15 here). Columns are 120000 / rows + 2, so 3 rows
  // give 40002. The first row height is (60 + 62 * 15 - 17 * 15) / 3 = 245 twips.
  for (const Case c : {Case{3, 0, 14 + 3 + 120, false, 40002, rowHeight(137, 3)},
                       Case{5, 9, 14 + 5 + 200, false, 24002, rowHeight(219, 5)},
                       Case{5, 2, 14 + 5 + 300, true, 24002, rowHeight(319, 5)},
                       Case{4, 15, 14 + 4 + 240, true, 30002, rowHeight(258, 4)}}) {
    Settings().RowsSlist = c.rows;
    Settings().SongListInterprPos = uint8_t(c.interprPos);
    Mainw& m = Open(1024, 600);
    const SongGridShape& g = SongGrid();
    // The band sits on the window's bottom edge: a frame of 137 starts at 463.
    EXPECT_EQ(m.SongList.FrameList->geometry(), QRect(0, 600 - c.frameHeight, 1024, c.frameHeight)) << c.rows;
    EXPECT_EQ(g.SongGridColumnCount, c.columns) << c.rows;
    EXPECT_EQ(g.SongGridRowsPerColumn, c.rows) << c.rows;
    EXPECT_EQ(g.SongGridRowHeight, c.rowHeight) << c.rows;
    EXPECT_EQ(m.SongList.MSfilesgrid->wordWrap(), c.wrap) << c.interprPos;
    EXPECT_EQ(m.SongList.MSfilesgrid->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(m.SongList.MSfilesgrid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  }
}

TEST_F(SongListLayout, LeftAndRightAreOneTallColumn) {
  struct Case { int pos; int interprPos; int left; int rowHeight; bool wrap; };
  // Position 0 is the left side and 2 the right, where a frame 282 wide starts at 742. Row heights
  // are the font size 10 times 35, or times 55 for the two-line position 7.
  for (const Case c : {Case{0, 0, 0, 350, false}, Case{2, 0, 1024 - 282, 350, false}, Case{2, 7, 1024 - 282, 550, true}}) {
    Settings().PosSlist = uint8_t(c.pos);
    Settings().SongListInterprPos = uint8_t(c.interprPos);
    Mainw& m = Open(1024, 600);
    const SongGridShape& g = SongGrid();
    // The frame starts under the status bar's 53 pixels and reaches the window's bottom: 53 + 547
    // = 600.
    EXPECT_EQ(m.SongList.FrameList->geometry(), QRect(c.left, 53, 282, 547)) << c.pos;
    EXPECT_EQ(g.SongGridColumnCount, 1);
    // The single column has room for the grid's maximum number of entries.
    EXPECT_EQ(g.SongGridRowsPerColumn, 120000);
    EXPECT_EQ(g.SongGridRowHeight, c.rowHeight) << c.interprPos;
    EXPECT_EQ(m.SongList.MSfilesgrid->wordWrap(), c.wrap) << c.interprPos;
    EXPECT_EQ(m.SongList.MSfilesgrid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(m.SongList.MSfilesgrid->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  }
}

TEST_F(SongListLayout, AnUnknownPositionStillSetsRowHeightWidthAndColours) {
  Settings().PosSlist = 3;
  Settings().SongListInterprPos = 11;
  Settings().SlistWidth = 4500;
  Settings().ListBG = 0x00FFFF;  // yellow
  Mainw& m = Open(1024, 600);
  // Taken before the second layout, so the comparison shows that this run moved neither frame nor
  // grid.
  const QRect list = m.SongList.FrameList->geometry(), grid = m.SongList.MSfilesgrid->geometry();
  Settings().CellSizeY = 12;
  m.Layout.ApplySongListLayout();
  EXPECT_EQ(m.SongList.FrameList->geometry(), list);
  EXPECT_EQ(m.SongList.MSfilesgrid->geometry(), grid);
  // Position 11 shows two lines, hence the factor 55 and 660 twips; the new font size counts
  // although the position is unknown.
  EXPECT_EQ(SongGrid().SongGridRowHeight, 12 * 55);
  EXPECT_EQ(SongGrid().SongGridColumnCount, 0) << "never worked out";
  EXPECT_EQ(m.SongList.MSfilesgrid->horizontalHeader()->defaultSectionSize(), 300);
  EXPECT_EQ(m.SongList.MSfilesgrid->palette().color(QPalette::Base), QColor(255, 255, 0));
  EXPECT_EQ(m.SongTitles.LabelTitle->palette().color(QPalette::Window), QColor(255, 255, 0));
  EXPECT_EQ(m.SongTitles.labelTitleNext->palette().color(QPalette::Window), QColor(255, 255, 0));
}

TEST_F(SongListLayout, SelectionTextIsWhiteOnADarkBlueHighlight) {
  struct Case { int32_t highlight; QColor text; };
  // Only the top byte, blue in BGR, decides: full red 0x0000FF still gets white text. The last two
  // cases are neighbouring values on either side of the limit.
  for (const Case c : {Case{0x0000FF, Qt::white}, Case{0xFF0000, Qt::black}, Case{0x7FFFFF, Qt::white},
                       Case{0x800000, Qt::black}}) {
    Settings().ListHLIG = c.highlight;
    Mainw& m = Open(1024, 600);
    EXPECT_EQ(m.SongList.MSfilesgrid->palette().color(QPalette::HighlightedText), c.text) << std::hex << c.highlight;
    EXPECT_EQ(m.SongList.MSfilesgrid->palette().color(QPalette::Highlight), forms::Bgr(uint32_t(c.highlight)));
  }
}

TEST_F(SongListLayout, GridFontAndTitleColours) {
  Settings().CellSizeY = 14;
  Settings().SonglistBLD = false;
  Settings().SLISTFONT = "DejaVu Sans";
  Settings().GridStyle = 0;
  Settings().orphcol = 0x6C6055;
  Mainw& m = Open(1024, 600);
  const QFont f = m.SongList.MSfilesgrid->font();
  EXPECT_EQ(f.pointSize(), 14);
  EXPECT_FALSE(f.bold());
  EXPECT_EQ(f.family(), "DejaVu Sans");
  EXPECT_FALSE(m.SongList.MSfilesgrid->showGrid());
  // The bytes of 0x6C6055 are read from the low end: red 0x55, green 0x60, blue 0x6C.
  EXPECT_EQ(m.SongTitles.LabelTitle->palette().color(QPalette::WindowText), QColor(0x55, 0x60, 0x6C));
}

TEST_F(SongListLayout, NoRowsOrColumnsKeepWhatTheyCannotWorkOut) {
  Mainw& m = Open(1024, 600);
  // A copy, because SongGrid() returns the live shape; a reference would compare the shape with
  // itself.
  const SongGridShape before = SongGrid();
  const int32_t width = Settings().SlistWidth;
  Settings().RowsSlist = 0;
  Settings().MainCols = 0;
  m.Layout.ApplySongListLayout();
  EXPECT_EQ(SongGrid().SongGridColumnCount, before.SongGridColumnCount);
  EXPECT_EQ(SongGrid().SongGridRowHeight, before.SongGridRowHeight);
  // The row count itself is stored as 0; only the values that would be divided by it keep their
  // old numbers.
  EXPECT_EQ(SongGrid().SongGridRowsPerColumn, 0);
  EXPECT_EQ(Settings().SlistWidth, width);
}

}  // namespace
}  // namespace tb
