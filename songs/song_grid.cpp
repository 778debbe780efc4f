#include "songs/song_grid.h"

#include <QChar>
#include <QColor>
#include <QFont>
#include <QString>

#include <stdexcept>

#include "core/cp1252.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"
#include "midi/play_stop.h"
#include "platform/forms/forms.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"

namespace tb {

bool FileEntry::IsPresent() const { return FilePath.size() > 3 && Utf8Length(FilePath) > 3; }

std::string ThreeCharacterType(std::string_view type) {
  std::string t = Utf8Left(type, 3);
  for (size_t n = Utf8Length(t); n < 3; ++n) t.push_back(' ');
  return t;
}

// Folding for search

char32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  const int extra = b < 0x80 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra <= 0 || i + size_t(extra) >= s.size()) {
    ++i;
    return b;
  }
  char32_t cp = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
  i += size_t(extra) + 1;
  return cp;
}

char32_t UpperForSearch(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
  return QChar::toUpper(c);
}

namespace {

void AppendFolded(std::string_view text, std::string& out) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {  // most titles are ASCII
      ++i;
      if (b != ' ') out.push_back(b >= 'a' && b <= 'z' ? char(b - 32) : char(b));
      continue;
    }
    AppendUtf8(out, UpperForSearch(NextCodePoint(text, i)));
  }
}

char32_t FirstUpper(std::string_view text) {
  if (text.empty()) return 0;
  size_t i = 0;
  return UpperForSearch(NextCodePoint(text, i));
}

}  // namespace

std::string FoldForSearch(std::string_view text) {
  std::string out;
  AppendFolded(text, out);
  return out;
}

// GridEntries

namespace {

void Blank(FileEntry& e) {
  e.Title.clear();
  e.FilePath.clear();
  e.FileType.clear();
  e.SecondText.clear();
  e.SongID = 0;
  e.IsKaraoke = false;
  e.ListNumber = 0;
  e.KeyNumber = 0;
}

void Blank(GridCell& c) {
  c.Text.clear();
  c.ForeColor = -1;
  c.BackColor = -1;
  c.Picture = CellPicture::None;
  c.Underline = false;
}

}  // namespace

void GridEntryArray::Recreate(int32_t lastRow, int32_t lastColumn) {
  lastRow_ = std::max(lastRow, 0);
  lastColumn_ = std::max(lastColumn, 0);
  used_ = 0;
  keys_.clear();
  folded_.clear();
}

void GridEntryArray::Reserve(int64_t entries) {
  const auto n = size_t(std::max<int64_t>(entries, 0));
  entries_.reserve(n);
  keys_.reserve(n);
  folded_.reserve(n * 24);
}

const GridEntryArray::SearchKey* GridEntryArray::KeyAt(int32_t row, int32_t column) const {
  if (row < 0 || column < 0 || row > lastRow_ || column > lastColumn_) return nullptr;
  const size_t k = size_t(column) * (size_t(lastRow_) + 1) + size_t(row);
  return k < keys_.size() ? &keys_[k] : nullptr;
}

std::string_view GridEntryArray::FoldedTitle(int32_t row, int32_t column) const {
  const SearchKey* key = KeyAt(row, column);
  return key ? std::string_view(folded_).substr(key->start, key->length) : std::string_view();
}

char32_t GridEntryArray::FirstTitleCharacter(int32_t row, int32_t column) const {
  const SearchKey* key = KeyAt(row, column);
  return key ? key->firstTitle : 0;
}

char32_t GridEntryArray::FirstSecondCharacter(int32_t row, int32_t column) const {
  const SearchKey* key = KeyAt(row, column);
  return key ? key->firstSecond : 0;
}

const FileEntry& GridEntryArray::At(int32_t row, int32_t column) const {
  static const FileEntry blank;
  if (row < 0 || column < 0 || row > lastRow_ || column > lastColumn_) return blank;
  const size_t k = size_t(column) * (size_t(lastRow_) + 1) + size_t(row);
  return k < used_ ? entries_[k] : blank;
}

FileEntry& GridEntryArray::Set(int32_t row, int32_t column, const FileEntry& entry) {
  if (row < 0 || column < 0 || row > lastRow_ || column > lastColumn_) {
    throw std::out_of_range("GridEntries: subscript out of range");
  }
  const size_t k = size_t(column) * (size_t(lastRow_) + 1) + size_t(row);
  if (k >= used_) {
    if (k >= entries_.size()) entries_.resize(k + 1);
    // Entries of an earlier list are blanked, not freed: the next fill reuses their room.
    for (size_t i = used_; i < k; ++i) Blank(entries_[i]);
    keys_.resize(k + 1);
    used_ = k + 1;
  }
  SearchKey& key = keys_[k];
  key.start = uint32_t(folded_.size());
  AppendFolded(entry.Title, folded_);
  key.length = uint32_t(folded_.size() - key.start);
  key.firstTitle = FirstUpper(entry.Title);
  key.firstSecond = FirstUpper(entry.SecondText);
  entries_[k] = entry;
  return entries_[k];
}

int32_t GridEntryArray::CountPresent(int32_t rows) const {
  int32_t n = 0;
  const size_t stride = size_t(lastRow_) + 1;
  for (size_t k = 0; k < used_; ++k) {
    if (int64_t(k % stride) < rows && entries_[k].IsPresent()) ++n;
  }
  return n;
}

SongListState& SongLists() {
  static SongListState state;
  return state;
}
const ProgramStateReset kSongListsReset("SongLists", [] { SongLists().reset(); });

// The grid

int SongGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int SongGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant SongGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const GridCell& c = Cell(index.row(), index.column());
  switch (role) {
    case Qt::DisplayRole:
      return c.Text.empty() ? QVariant() : QVariant(QString::fromStdString(c.Text));
    case Qt::ForegroundRole:
      return c.ForeColor < 0 ? QVariant() : QVariant(forms::Bgr(uint32_t(c.ForeColor)));
    case Qt::BackgroundRole:
      return c.BackColor < 0 ? QVariant() : QVariant(forms::Bgr(uint32_t(c.BackColor)));
    case Qt::TextAlignmentRole:
      return QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
    case PictureRole:
      return QVariant(int(c.Picture));
    case UnderlineRole:
      return QVariant(c.Underline);
    default:
      return {};
  }
}

void SongGridModel::Reshape(int32_t rows, int32_t cols) {
  beginResetModel();
  rows_ = std::max(rows, 0);
  cols_ = std::max(cols, 0);
  const size_t n = size_t(rows_) * size_t(cols_);
  for (size_t i = 0; i < std::min(n, cells_.size()); ++i) Blank(cells_[i]);
  cells_.resize(n);
  row_ = std::min(row_, std::max(rows_ - 1, 0));
  col_ = std::min(col_, std::max(cols_ - 1, 0));
  endResetModel();
}

void SongGridModel::SetCols(int32_t cols) {
  cols = std::max(cols, 0);
  if (cols == cols_) return;
  beginResetModel();
  cells_.resize(size_t(rows_) * size_t(cols));
  cols_ = cols;
  col_ = std::min(col_, std::max(cols_ - 1, 0));
  endResetModel();
}

void SongGridModel::Clear() {
  beginResetModel();
  for (GridCell& c : cells_) Blank(c);
  endResetModel();
}

const GridCell& SongGridModel::Cell(int32_t row, int32_t col) const {
  static const GridCell blank;
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return blank;
  return cells_[IndexOf(row, col)];
}

void SongGridModel::Changed(int32_t row, int32_t col) {
  if (!redraw_) {
    dirty_ = true;
    return;
  }
  const QModelIndex i = index(row, col);
  emit dataChanged(i, i);
}

GridCell* SongGridModel::EditCell(int32_t row, int32_t col) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return nullptr;
  Changed(row, col);
  return &cells_[IndexOf(row, col)];
}

void SongGridModel::SetCellUnderline(int32_t row, int32_t col, bool on) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  cells_[IndexOf(row, col)].Underline = on;
  Changed(row, col);
}

void SongGridModel::SetCellBackColor(int32_t row, int32_t col, int32_t colour) {
  if (row < 0 || col < 0 || row >= rows_ || col >= cols_) return;
  cells_[IndexOf(row, col)].BackColor = colour;
  Changed(row, col);
}

void SongGridModel::SetCurrentCell(int32_t row, int32_t col) {
  row_ = std::clamp(row, 0, std::max(rows_ - 1, 0));
  col_ = std::clamp(col, 0, std::max(cols_ - 1, 0));
  emit CurrentCellChanged(row_, col_);
}

void SongGridModel::SetLeftCol(int32_t col) {
  leftCol_ = std::clamp(col, 0, std::max(cols_ - 1, 0));
  emit ScrollChanged(leftCol_, topRow_);
}

void SongGridModel::SetTopRow(int32_t row) {
  topRow_ = std::clamp(row, 0, std::max(rows_ - 1, 0));
  emit ScrollChanged(leftCol_, topRow_);
}

void SongGridModel::ViewScrolled(int32_t leftCol, int32_t topRow) {
  if (leftCol == leftCol_ && topRow == topRow_) return;
  leftCol_ = leftCol;
  topRow_ = topRow;
  SongLists().MissingFileCheckPending = true;
}

void SongGridModel::SetBackColorSel(int32_t colour) {
  backColorSel_ = colour;
  emit SelectionColourChanged(colour);
}

void SongGridModel::SetColWidths(int32_t twips) {
  colWidth_ = twips;
  colWidths_.clear();
  emit SizesChanged();
}

void SongGridModel::SetColWidth(int32_t col, int32_t twips) {
  colWidths_[col] = twips;
  emit SizesChanged();
}

int32_t SongGridModel::ColWidth(int32_t col) const {
  const auto it = colWidths_.find(col);
  return it == colWidths_.end() ? colWidth_ : it->second;
}

void SongGridModel::SetRowHeights(int32_t twips) {
  rowHeight_ = twips;
  emit SizesChanged();
}

void SongGridModel::SetRedraw(bool on) {
  if (redraw_ == on) return;
  redraw_ = on;
  if (on && dirty_ && rows_ > 0 && cols_ > 0) {
    dirty_ = false;
    emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
  }
  emit RedrawSet(on);
}

void SongGridModel::SetVisible(bool visible) {
  visible_ = visible;
  emit VisibilitySet(visible);
}

void SongGridModel::reset() {
  beginResetModel();
  rows_ = 1;
  cols_ = 1;
  cells_.assign(1, GridCell{});
  row_ = col_ = leftCol_ = topRow_ = 0;
  backColorSel_ = 0;
  pictureAlignment_ = 7;
  colWidth_ = rowHeight_ = 0;
  colWidths_.clear();
  redraw_ = visible_ = true;
  dirty_ = false;
  endResetModel();
}

SongGridModel& FilesGrid() {
  static SongGridModel* grid = new SongGridModel;  // lives as long as the program
  return *grid;
}
const ProgramStateReset kFilesGridReset("FilesGrid", [] { FilesGrid().reset(); });

// Laying out

GridShape ListGridShape(int64_t n) {
  GridShape shape;
  if (Settings().PosSlist == 1) {
    shape.rowsPerColumn = std::max(SongGrid().SongGridRowsPerColumn, 1);
    shape.rows = shape.rowsPerColumn;
    shape.cols = int32_t(n / shape.rowsPerColumn) + 1;
  } else {
    shape.rowsPerColumn = int32_t(n) + 1;
    shape.rows = int32_t(n) + 1;
    shape.cols = 2;
  }
  return shape;
}

GridShape BeginGridFill(int64_t n, int pictureAlignment) {
  const SongGridShape& s = SongGrid();
  const GridShape shape = ListGridShape(n);
  SongLists().GridEntries.Recreate(s.SongGridRowsPerColumn, s.SongGridColumnCount);
  SongLists().GridEntries.Reserve(n + n / std::max(shape.rowsPerColumn, 1) + 1);
  SongGridModel& grid = FilesGrid();
  grid.Reshape(shape.rows, shape.cols);
  grid.SetColWidths(Settings().SlistWidth);
  grid.SetRowHeights(s.SongGridRowHeight);
  grid.SetCurrentCell(0, 0);
  grid.SetPictureAlignment(pictureAlignment);
  return shape;
}

void EndGridFill(int32_t lastColumn) {
  SongGridModel& grid = FilesGrid();
  grid.SetCols(Settings().PosSlist == 1 ? lastColumn + 1 : 1);
  grid.SetCurrentCell(0, 0);
  grid.SetLeftCol(0);
  grid.SetTopRow(0);
}

// Presenting

EntryMarks MarksOfKaraokeText(std::string_view karaoke, bool& isKaraoke) {
  EntryMarks marks;
  isKaraoke = false;
  if (karaoke.starts_with("K,F")) {
    isKaraoke = true;
    marks.favourite = true;
  } else if (karaoke.starts_with("F")) {
    marks.favourite = true;
  } else if (karaoke.starts_with("K")) {
    isKaraoke = true;
  }
  marks.mp3Plus = karaoke.ends_with("+");
  return marks;
}

namespace {

// The three letters of a type code in capitals as one number, so that a fill of many
// entries compares numbers, not texts.
constexpr uint32_t Code(const char (&t)[4]) { return uint32_t(t[0]) << 16 | uint32_t(t[1]) << 8 | uint32_t(t[2]); }

uint32_t CodeOf(std::string_view type) {
  if (type.size() != 3) return 0;
  uint32_t code = 0;
  for (char c : type) code = code << 8 | uint32_t(c >= 'a' && c <= 'z' ? c - 32 : static_cast<unsigned char>(c));
  return code;
}

}  // namespace

int32_t TypeColour(std::string_view type, bool mp3Plus, bool zipAsCdg) {
  const ProgramSettings& s = Settings();
  switch (CodeOf(type)) {
    case Code("MID"): case Code("KAR"): return s.Midicol;
    case Code("MP3"): return mp3Plus ? s.mp3Col : s.Audiocol;
    case Code("WMA"): case Code("WAV"): return s.Audiocol;
    case Code("CDG"): return s.Cdgcol;
    case Code("ZIP"): return zipAsCdg ? s.Cdgcol : -1;
    case Code("MPG"): case Code("AVI"): case Code("FLV"): case Code("MP4"): case Code("WMV"): case Code("YTB"):
      return s.Videocol;
    case Code("TXT"): case Code("RTF"): return s.Textcol;
    case Code("JPG"): case Code("BMP"): case Code("GIF"): case Code("PDF"): return s.IMGsongcol;
    case Code("MGV"): return s.MGVsongcol;
    case Code("AGV"): return s.AGVsongcol;
    case Code("TMT"): return s.tmtcolr;
    default: return -1;
  }
}

bool IsCdgType(std::string_view type) { return CodeOf(type) == Code("CDG"); }
bool IsYtbType(std::string_view type) { return CodeOf(type) == Code("YTB"); }

std::string Mp3PathOf(std::string_view cdgPath) {
  const size_t n = Utf8Length(cdgPath);
  return Utf8Left(cdgPath, n >= 3 ? n - 3 : 0) + "mp3";
}

SecondTextField ChosenSecondText(uint8_t interprPos, uint8_t orderCode) {
  switch (interprPos) {
    case 0: case 1: case 2: case 3: return SecondTextField::Interpreter;
    case 4: case 5: case 6: case 7: return SecondTextField::Author;
    case 8: case 9: case 10: case 11:
      switch (orderCode) {
        case 1: case 13: return SecondTextField::ID;
        case 4: return SecondTextField::Author;
        case 5: case 6: case 7: case 8: return SecondTextField::Type;
        case 12: case 16: return SecondTextField::Tempo;
        case 17: case 18: return SecondTextField::Genre;
        default: return SecondTextField::Interpreter;
      }
    case 12: case 13: case 16: case 17: return SecondTextField::Tempo;
    case 14: case 15: case 18: case 19: return SecondTextField::Genre;
    default: return SecondTextField::None;
  }
}

namespace {

enum class Placement { Right, Left, Under, Above, None };

Placement PlacementOf(uint8_t pos) {
  if (pos >= 20) return Placement::None;
  if (pos >= 16) return pos % 2 == 0 ? Placement::Right : Placement::Left;
  if (pos >= 12) return pos % 2 == 0 ? Placement::Under : Placement::Above;
  static constexpr Placement kCycle[] = {Placement::Right, Placement::Left, Placement::Under, Placement::Above};
  return kCycle[pos % 4];
}

std::string Cut(const QString& text, int chars) { return text.left(chars).toStdString(); }

}  // namespace

std::string TitleCellText(const FileEntry& entry) { return Utf8Left(entry.Title, Settings().maxCellChars); }

void AssignCellText(const FileEntry& entry, std::string& text) {
  if (Settings().SonglistInterpr) {
    text = EntryCellText(entry);
    return;
  }
  // The title's first characters, written into the cell's own room.
  const std::string_view title = entry.Title;
  size_t bytes = 0;
  for (int n = 0; n < Settings().maxCellChars && bytes < title.size(); ++n) NextCodePoint(title, bytes);
  text.assign(title.substr(0, bytes));
}

std::string EntryCellText(const FileEntry& entry) {
  const ProgramSettings& s = Settings();
  if (!s.SonglistInterpr) return TitleCellText(entry);
  const int chars = s.maxCellChars;
  const QString t = QString::fromStdString(entry.Title).toUpper();
  const QString second = QString::fromStdString(entry.SecondText).toLower();
  switch (PlacementOf(s.SongListInterprPos)) {
    case Placement::Right: return Cut(t + " (" + second + ")", chars);
    case Placement::Left: return Cut("(" + second + ")" + t, chars);
    case Placement::Under: return Cut(t, chars) + "\r\n " + Cut(second, chars);
    case Placement::Above: return Cut(second, chars) + "\r\n " + Cut(t, chars);
    case Placement::None: break;
  }
  return {};
}

void PresentDatabaseEntry(int32_t row, int32_t col, const FileEntry& entry, const EntryMarks& marks) {
  const ProgramSettings& s = Settings();
  FileEntry& stored = SongLists().GridEntries.Set(row, col, entry);
  GridCell* cell = FilesGrid().EditCell(row, col);
  if (!cell) return;
  if (entry.IsKaraoke && !marks.favourite) {
    cell->Picture = s.KarIcon ? CellPicture::Kar : CellPicture::None;
  } else if (entry.IsKaraoke) {
    cell->Picture = s.KarIcon ? CellPicture::FavAndKar : CellPicture::Fav;
  } else if (marks.favourite) {
    cell->Picture = CellPicture::Fav;
  }
  if (marks.favourite && s.ColorFav) cell->BackColor = s.GrColFav;
  cell->ForeColor = TypeColour(entry.FileType, marks.mp3Plus, false);
  if (IsCdgType(entry.FileType)) stored.FilePath = Mp3PathOf(entry.FilePath);
  if (IsYtbType(entry.FileType)) cell->Picture = marks.favourite ? CellPicture::FavAndYtb : CellPicture::Ytb;
  AssignCellText(entry, cell->Text);
}

int32_t CountListedFiles() {
  try {
    const int32_t rows = Settings().PosSlist == 1 ? Settings().RowsSlist : FilesGrid().Rows();
    return SongLists().GridEntries.CountPresent(rows);
  } catch (...) {
    return 0;
  }
}

void MarkPlayedSongsInGrid() {
  constexpr int32_t kLastMarkedId = 19999999;
  SongGridModel& grid = FilesGrid();
  const GridEntryArray& entries = SongLists().GridEntries;
  const PlayedSongs& log = PlayedSongLog();
  const ProgramSettings& o = Settings();
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Cols(); ++c) {
      const int32_t id = entries.At(r, c).SongID;
      if (id <= 0 || id > kLastMarkedId || log.PlayedSongMark(id) != 255) continue;
      grid.SetCellUnderline(r, c, true);
      if (o.COloraexe) grid.SetCellBackColor(r, c, o.ExecColor);
    }
  }
}

const FileEntry& CurrentGridEntry() {
  const SongGridModel& grid = FilesGrid();
  return SongLists().GridEntries.At(grid.Row(), grid.Col());
}

}  // namespace tb
