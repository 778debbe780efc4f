#pragma once
#include <QAbstractTableModel>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// One entry of the main song grid and of the booking list.
struct FileEntry {
  std::string Title;
  std::string FilePath;
  std::string FileType;  // three characters, in the letter case of its source
  int32_t SongID = 0;    // 0: not in the song database
  bool IsKaraoke = false;
  std::string SecondText;
  uint8_t ListNumber = 0;  // the set list it comes from; 10 a booking entry outside the database
  int32_t KeyNumber = 0;   // the booking list's key shift in semitones

  // Present: a path longer than three characters.
  bool IsPresent() const;
  bool operator==(const FileEntry&) const = default;
};

// The type code cut or padded with blanks to three characters.
std::string ThreeCharacterType(std::string_view type);

// A text as the type-ahead compares it: in capitals, without its spaces (UTF-8).
std::string FoldForSearch(std::string_view text);
// The code point of UTF-8 at i, which moves past it; a stray byte stands for itself.
char32_t NextCodePoint(std::string_view text, size_t& i);
char32_t UpperForSearch(char32_t c);

// GridEntries: rows 0 to LastRow and columns 0 to LastColumn, both inclusive; entry
// [row, column] belongs to the grid's cell (row, column). Re-creating empties every entry;
// only the entries written take memory, so a fill costs what it writes. Beside each entry
// it keeps its title as the type-ahead compares it, in one run of memory, so that a search
// over a long list reads no entry.
class GridEntryArray {
 public:
  void Recreate(int32_t lastRow, int32_t lastColumn);
  void Reserve(int64_t entries);
  int32_t LastRow() const { return lastRow_; }
  int32_t LastColumn() const { return lastColumn_; }
  // A blank entry outside the array or where nothing was written.
  const FileEntry& At(int32_t row, int32_t column) const;
  // A copy of entry at [row, column]; std::out_of_range outside the array. The search copy
  // keeps the title and second text written here.
  FileEntry& Set(int32_t row, int32_t column, const FileEntry& entry);
  // Present entries of the rows 0 to rows - 1 over every column.
  int32_t CountPresent(int32_t rows) const;

  // The entry's title folded for search; its first title and second-text characters in
  // capitals (0 for an empty text).
  std::string_view FoldedTitle(int32_t row, int32_t column) const;
  char32_t FirstTitleCharacter(int32_t row, int32_t column) const;
  char32_t FirstSecondCharacter(int32_t row, int32_t column) const;

 private:
  struct SearchKey {
    uint32_t start = 0, length = 0;
    char32_t firstTitle = 0, firstSecond = 0;
  };
  const SearchKey* KeyAt(int32_t row, int32_t column) const;

  int32_t lastRow_ = 0;
  int32_t lastColumn_ = 0;
  std::vector<FileEntry> entries_;  // column * (lastRow_ + 1) + row
  size_t used_ = 0;                 // entries_ from here on belong to no list
  std::vector<SearchKey> keys_;     // beside entries_
  std::string folded_;
};

// The song-list panel's program-wide state.
struct SongListState {
  GridEntryArray GridEntries;
  std::array<std::string, 51> SongListNames;  // 0 to 45 name the slots
  std::array<bool, 46> SongListStop{};
  std::array<bool, 46> SongListMelodyOff{};
  std::array<uint8_t, 46> SongListOrderCode{};
  uint8_t CurrentSlot = 0;      // the slot the grid shows
  uint8_t ShownListNumber = 0;  // the set list shown, or of the entry selected
  bool ListEmptyFlag = false;   // the last database or web fill found nothing
  int32_t ShownColumns = 0;     // the grid's column count after the last opening
  bool MissingFileCheckPending = false;
  bool ListReloadPending = false;  // the import asks for the set lists to be read again

  void reset() { *this = SongListState{}; }
};
SongListState& SongLists();  // the one instance

// The pictures a cell may show, by role.
enum class CellPicture : uint8_t { None, Kar, Fav, FavAndKar, Ytb, FavAndYtb };

// What a cell shows. Colours are BGR; -1 is the grid's own.
struct GridCell {
  std::string Text;
  int32_t ForeColor = -1;
  int32_t BackColor = -1;
  CellPicture Picture = CellPicture::None;
  bool Underline = false;
};

// The grid MSfilesgrid as the fillers write it: row and column counts, cells, the current
// cell, the first shown row and column, sizes, the redraw switch and the visibility. The
// main window's view shows it; what only the view can do (scrolling, focus) is asked of it
// through the signals.
class SongGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  static constexpr int PictureRole = Qt::UserRole + 1;  // a CellPicture
  static constexpr int UnderlineRole = Qt::UserRole + 2;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  int32_t Rows() const { return rows_; }
  int32_t Cols() const { return cols_; }
  // New counts with every cell cleared.
  void Reshape(int32_t rows, int32_t cols);
  // Fewer (or more) columns; the cells of the columns kept stay.
  void SetCols(int32_t cols);
  void Clear();  // every cell's text and look, the counts kept

  const GridCell& Cell(int32_t row, int32_t col) const;  // a blank cell outside the grid
  // The cell to write, nullptr outside the grid.
  GridCell* EditCell(int32_t row, int32_t col);
  void SetCellUnderline(int32_t row, int32_t col, bool on);
  void SetCellBackColor(int32_t row, int32_t col, int32_t colour);

  int32_t Row() const { return row_; }
  int32_t Col() const { return col_; }
  void SetCurrentCell(int32_t row, int32_t col);
  int32_t LeftCol() const { return leftCol_; }
  int32_t TopRow() const { return topRow_; }
  void SetLeftCol(int32_t col);
  void SetTopRow(int32_t row);
  // The view was scrolled by the user: the first shown row and column it now has.
  void ViewScrolled(int32_t leftCol, int32_t topRow);

  int32_t BackColorSel() const { return backColorSel_; }
  void SetBackColorSel(int32_t colour);
  // 7 right and centred, 8 right and bottom.
  int PictureAlignment() const { return pictureAlignment_; }
  void SetPictureAlignment(int alignment) { pictureAlignment_ = alignment; }

  // Twips: one width for every column (with exceptions) and one height for every row.
  void SetColWidths(int32_t twips);
  void SetColWidth(int32_t col, int32_t twips);
  int32_t ColWidth(int32_t col) const;
  void SetRowHeights(int32_t twips);
  int32_t RowHeight() const { return rowHeight_; }

  bool Redraw() const { return redraw_; }
  void SetRedraw(bool on);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void SetFocus() { emit FocusRequested(); }

  void reset();

 signals:
  void CurrentCellChanged(int row, int col);
  void ScrollChanged(int leftCol, int topRow);
  void SelectionColourChanged(int bgr);
  void SizesChanged();
  void RedrawSet(bool on);
  void VisibilitySet(bool visible);
  void FocusRequested();

 private:
  size_t IndexOf(int32_t row, int32_t col) const { return size_t(col) * size_t(rows_) + size_t(row); }
  void Changed(int32_t row, int32_t col);

  int32_t rows_ = 1, cols_ = 1;
  std::vector<GridCell> cells_{1};
  int32_t row_ = 0, col_ = 0, leftCol_ = 0, topRow_ = 0;
  int32_t backColorSel_ = 0;
  int pictureAlignment_ = 7;
  int32_t colWidth_ = 0, rowHeight_ = 0;
  std::map<int32_t, int32_t> colWidths_;
  bool redraw_ = true, visible_ = true, dirty_ = false;
};
SongGridModel& FilesGrid();  // MSfilesgrid, the one instance

// The grid's shape for a list of n entries, as every filler lays it out.
struct GridShape {
  int32_t rows = 0;
  int32_t cols = 0;
  int32_t rowsPerColumn = 0;  // R: entry k goes to row k mod R, column k div R
};
// Columns mode ("Pos Slist" 1): R rows per column and n div R + 1 columns; list mode: n + 1
// rows and 2 columns.
GridShape ListGridShape(int64_t n);
// The common start of a fill: GridEntries re-created, the grid reshaped, its sizes set, the
// current cell at 0,0 and the picture alignment given.
GridShape BeginGridFill(int64_t n, int pictureAlignment);
// The common end: the column count of the entries (1 in list mode), cell 0,0 current and
// the view scrolled to the top-left corner.
void EndGridFill(int32_t lastColumn);

// The marks of a database song that only present its cell.
struct EntryMarks {
  bool favourite = false;
  bool mp3Plus = false;
};
// The marks of a Karaoke text: "K,F" karaoke and favourite, "F" favourite, "K" karaoke; an
// MP3+ song's text ends with "+".
EntryMarks MarksOfKaraokeText(std::string_view karaoke, bool& isKaraoke);

// The text colour of a type code (any case), -1 for the grid's own. zipAsCdg: the booking
// list draws ZIP songs in the CD+G colour.
int32_t TypeColour(std::string_view type, bool mp3Plus, bool zipAsCdg);
bool IsCdgType(std::string_view type);
bool IsYtbType(std::string_view type);
// The path's last three characters made "mp3": the audio beside the graphics.
std::string Mp3PathOf(std::string_view cdgPath);

// Which field fills SecondText, by "SongListInterprPos" and the list's order code.
enum class SecondTextField { None, Interpreter, Author, Type, Tempo, Genre, ID };
SecondTextField ChosenSecondText(uint8_t interprPos, uint8_t orderCode);
// The cell text of an entry by "SonglistInterpr", "SongListInterprPos" and "max cell chars".
std::string EntryCellText(const FileEntry& entry);
// The first "max cell chars" characters of the title.
std::string TitleCellText(const FileEntry& entry);
// The cell text of EntryCellText written into text, reusing its room.
void AssignCellText(const FileEntry& entry, std::string& text);

// Stores a database or memory entry in GridEntries (a CD+G entry with its MP3's path) and
// presents it in its cell: pictures, favourite background, colour and text.
void PresentDatabaseEntry(int32_t row, int32_t col, const FileEntry& entry, const EntryMarks& marks);

// Present entries over the rows shown (the grid's rows in list mode, "RowsSlist" otherwise);
// 0 when anything fails.
int32_t CountListedFiles();

// The cells of songs started in this run underlined (and with "COloraexe" on the
// "ExecColor" background).
void MarkPlayedSongsInGrid();

// The entry of the grid's current cell.
const FileEntry& CurrentGridEntry();

}  // namespace tb
