/*
 * Keeps the grid's cells in rows_ with a parallel marks_ vector, and shows them to Qt views
 * without the header, so model row r is grid row r + 1. Structural edits run inside Change, which
 * wraps them in a model reset; edits of one cell or row announce just that range. A folder scan
 * fills rows through AddRow or FillRowsFromList, which end in Write. ApplySavedEdits matches on
 * the path column, so it has to run after the fill, and TrimTrailingRow then drops the spare last
 * row. Every method that resizes or reorders rows_ must do the same to marks_.
 */
#include "songs/media_grid_model.h"

#include <QBrush>
#include <QColor>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/file_helpers.h"
#include "core/text_conversions.h"
#include "core/text_helpers.h"
#include "songs/media_saved_edits.h"

namespace tb {
namespace {

constexpr int kGrowBlock = 1000;
// JoinTypePatterns cuts the last character of this word as it does a final ";", so the pattern
// handed out is "NONSELNIENT".
constexpr const char* kNoType = "NONSELNIENTE";

}  // namespace

// Index i means the same type here, in kTypePatternPieces and in TypeBoxes; a type added or moved
// in one must be added or moved in the others.
const std::array<const char*, kTypeBoxCount> kTypeBoxCaptions = {
    "MID", "KAR", "MP3", "WAV", "MPG", "AVI", "TXT", "FLV", "MP4",
    "RTF", "JPG", "BMP", "GIF", "WMA", "PDF", "WMV", "TMT"};
const std::array<const char*, kTypeBoxCount> kTypePatternPieces = {
    "*.mid;*.midi;", "*.kar;", "*.mp3;", "*.wav;", "*.mpg;", "*.avi;", "*.txt;", "*.flv;", "*.mp4;",
    "*.rtf;",        "*.jpg;", "*.bmp;", "*.gif;", "*.wma;", "*.pdf;", "*.wmv;", "*.tmt;"};

// The extension comes without its dot: "mid" gives "M", ".mid" matches no list and gives "".
std::string KindLetter(std::string_view extension) {
  const std::string e = AsciiUpper(extension);
  auto in = [&](std::initializer_list<std::string_view> list) { return std::find(list.begin(), list.end(), e) != list.end(); };
  if (in({"MID", "MIDI", "KAR"})) return "M";
  if (in({"MP3", "WAV", "WMA", "TMT"})) return "A";
  if (in({"TXT", "RTF"})) return "T";
  if (in({"PDF"})) return "P";
  if (in({"AVI", "MP4", "FLV", "MPG", "WMV"})) return "V";
  if (in({"JPG", "BMP", "GIF"})) return "I";
  return "";
}

TypePatterns JoinTypePatterns(const TypeBoxes& checked) {
  TypePatterns p;
  for (int i = 0; i < kTypeBoxCount; ++i)
    if (checked[static_cast<size_t>(i)]) p.mediapatt += kTypePatternPieces[static_cast<size_t>(i)];
  p.TypePattern = p.mediapatt.empty() ? kNoType : p.mediapatt;
  // TypePattern is never empty here, as kNoType stands in for an empty mediapatt, so pop_back has
  // a character to take.
  p.TypePattern.pop_back();
  return p;
}

TypeBoxes RestoreTypeFilters(std::string_view mediapatt) {
  TypeBoxes boxes{};
  for (size_t i = 0; i < boxes.size(); ++i) {
    std::string_view piece = kTypePatternPieces[i];
    // The MID piece "*.mid;*.midi;" is looked up as "*.mid", so a stored list without "*.midi"
    // still ticks that box.
    piece = piece.substr(0, piece.find(';'));
    boxes[i] = mediapatt.find(piece) != std::string_view::npos;
  }
  return boxes;
}

int32_t WholeNumberOf(std::string_view text) {
  const double v = std::nearbyint(LeadingValue(text));
  // Clamping comes before the cast because converting a double outside the int32_t range is
  // undefined; "99999999999" gives 2147483647.
  return static_cast<int32_t>(std::clamp(v, double(std::numeric_limits<int32_t>::min()),
                                         double(std::numeric_limits<int32_t>::max())));
}

// From here on rows_[0] exists, which the methods that touch the header row without a check rely
// on.
MediaGridModel::MediaGridModel() { ResetRows(); }

// With redraw off the reset opened by SetRedraw is still running, so none is begun here. A change
// passed in must not call another method that uses Change, or the resets would nest.
template <typename F>
void MediaGridModel::Change(F&& change) {
  if (redraw_) beginResetModel();
  change();
  if (redraw_) endResetModel();
}

void MediaGridModel::SetRedraw(bool on) {
  // Repeated calls with the same value do nothing, which keeps begin and end paired; calls are not
  // counted, so one "on" ends any number of "off".
  if (on == redraw_) return;
  redraw_ = on;
  // While drawing is off the views stand inside one reset.
  if (on) {
    endResetModel();
  } else {
    beginResetModel();
  }
}

void MediaGridModel::SetRows(int rows) {
  Change([&] {
    rows_.resize(static_cast<size_t>(std::max(rows, 1)));
    marks_.resize(rows_.size());
  });
}

// Each row always holds seven cells; those past the new width are emptied, so widening the grid
// again shows blanks and not old text.
void MediaGridModel::SetCols(int cols) {
  Change([&] {
    cols_ = std::clamp(cols, 1, kF10Columns);
    for (Row& r : rows_)
      for (size_t c = static_cast<size_t>(cols_); c < r.size(); ++c) r[c].clear();
  });
}

// The bound is the full seven columns, not cols_. The result refers into the grid and must not be
// kept across a change of rows.
const std::string& MediaGridModel::Text(int row, int col) const {
  static const std::string kNone;
  if (row < 0 || row >= Rows() || col < 0 || col >= kF10Columns) return kNone;
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void MediaGridModel::SetText(int row, int col, std::string text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  rows_[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::move(text);
  // The reset that ends when redraw goes on makes the views read everything again, so no signal is
  // needed now.
  if (!redraw_) return;
  if (row == 0) {
    emit headerDataChanged(Qt::Horizontal, col, col);
  } else {
    emit dataChanged(index(row - 1, col), index(row - 1, col));
  }
}

// Cells past the current width are emptied before storing: in a five-column grid the last two of
// the seven are lost. The row's mark stays as it was.
void MediaGridModel::SetRow(int row, Row cells) {
  if (row <= 0 || row >= Rows()) return;
  for (size_t c = static_cast<size_t>(cols_); c < cells.size(); ++c) cells[c].clear();
  rows_[static_cast<size_t>(row)] = std::move(cells);
  if (redraw_) emit dataChanged(index(row - 1, 0), index(row - 1, cols_ - 1));
}

void MediaGridModel::SetGridHeaders(std::string_view fileName, std::string_view completePath) {
  Change([&] { rows_[0] = {"", std::string(fileName), "Key +/-", "Note", std::string(completePath), "", ""}; });
}

// The header captions go too, so SetGridHeaders has to run again before they show; ResetRows
// leaves the header alone.
void MediaGridModel::Clear() {
  Change([&] {
    for (Row& r : rows_) r = {};
    std::fill(marks_.begin(), marks_.end(), 0);
  });
}

void MediaGridModel::ResetRows() {
  Change([&] {
    rows_.resize(2);
    // The resize keeps what an existing row 1 held, so it is blanked here.
    rows_[1] = {};
    marks_.assign(2, 0);
  });
}

// Fills cells 0 to 4 and leaves 5 and 6 as they are. It checks no range and sends no signal, so
// callers size the grid first and call it inside Change.
void MediaGridModel::Write(int row, const std::string& name, const std::string& fullPath, const std::string& type) {
  Row& r = rows_[static_cast<size_t>(row)];
  r[4] = fullPath;
  r[2].assign(1, '0');  // not = "0": gcc 12 warns falsely of an overlap there
  r[1] = name;
  r[0] = KindLetter(type);
  r[3].clear();
}

void MediaGridModel::AddRow(const std::string& name, const std::string& fullPath, const std::string& type,
                            bool nowRefresh, int curRow) {
  Change([&] {
    // A last row with a kind is real, so a blank one is added for the new row to go before. From
    // header and a.mp3, adding b.kar gives header, a.mp3, blank, then b.kar at row 2, and the
    // blank is removed at the end.
    if (nowRefresh && rows_.size() > 1 && !rows_.back()[0].empty()) {
      rows_.emplace_back();
      marks_.push_back(0);
    }
    // With the header alone, at is 0; the maximum with 1 keeps the new row below the header.
    if (curRow <= 0) {
      const auto at = static_cast<ptrdiff_t>(rows_.size() - 1);
      rows_.insert(rows_.begin() + std::max<ptrdiff_t>(at, 1), Row{});
      marks_.insert(marks_.begin() + std::max<ptrdiff_t>(at, 1), 0);
      Write(static_cast<int>(std::max<ptrdiff_t>(at, 1)), name, fullPath, type);
    } else {
      // One call adds at most one block, so curRow must be below Rows() + 1000 for Write to stay
      // in range.
      if (Rows() < curRow + kGrowBlock) {
        rows_.resize(rows_.size() + kGrowBlock);
        marks_.resize(rows_.size());
      }
      Write(curRow, name, fullPath, type);
    }
    if (nowRefresh && rows_.size() > 2 && rows_.back()[0].empty()) {
      rows_.pop_back();
      marks_.pop_back();
    }
  });
}

// The rows argument counts the header, as MediaIndex::rows does: 3 takes two paths, into rows 1
// and 2, and further paths are dropped.
void MediaGridModel::FillFromPaths(const std::vector<std::string>& paths, int rows) {
  Change([&] {
    rows_.resize(static_cast<size_t>(std::max(rows, 2)));
    marks_.assign(rows_.size(), 0);
    for (size_t i = 0; i < paths.size() && i + 1 < rows_.size(); ++i) {
      const std::string name = GetFileNameFromPath(paths[i], true);
      Write(static_cast<int>(i + 1), name, paths[i], GetFileExtension(name));
    }
  });
}

void MediaGridModel::FillRowsFromList(std::vector<std::string>& found, int listed) {
  const int n = static_cast<int>(found.size()) - 1;
  if (n <= 0) {
    SetRows(2);
  } else {
    Change([&] {
      // Room for the header, n paths and one spare row at the end, which TrimTrailingRow removes
      // later.
      rows_.resize(static_cast<size_t>(n) + 2);
      marks_.resize(rows_.size());
      // With two or more rows listed, writing starts after them; with exactly one, row 1 is
      // written again from found[1].
      const int done = listed == 1 ? 0 : listed;
      for (int i = done + 1; i <= n; ++i) {
        const std::string& path = found[static_cast<size_t>(i)];
        const std::string name = GetFileNameFromPath(path, true);
        Write(i, name, path, GetFileExtension(name));
      }
    });
  }
  found.clear();
}

void MediaGridModel::ApplySavedEdits(const SavedEditsTable& edits) {
  if (edits.Records().empty()) return;
  const auto lookup = edits.Lookup();
  Change([&] {
    for (size_t r = 1; r < rows_.size(); ++r) {
      // The lookup gives a position in Records(). A row without a record keeps its key and note.
      const auto hit = lookup.find(SavedEditKey(rows_[r][4]));
      if (hit == lookup.end()) continue;
      const SavedEdit& e = edits.Records()[hit->second];
      rows_[r][2] = std::to_string(e.keyShift);
      rows_[r][3] = std::string(TrimSpaces(e.note));
    }
  });
}

void MediaGridModel::TrimTrailingRow() {
  // A path under three bytes counts as none. Each call drops one row at most, and the first data
  // row stays.
  if (rows_.size() > 2 && rows_.back()[4].size() < 3) Change([&] {
      rows_.pop_back();
      marks_.pop_back();
    });
}

// Cells compare as text, so in the key column "10" sorts before "2".
void MediaGridModel::SortRows(int col, bool ascending) {
  if (rows_.size() < 3 || col < 0 || col >= kF10Columns) return;
  Change([&] {
    std::vector<size_t> order(rows_.size() - 1);
    for (size_t i = 0; i < order.size(); ++i) order[i] = i + 1;
    const auto c = static_cast<size_t>(col);
    // Row numbers are sorted, not rows, so that marks can follow the same order. Descending swaps
    // the operands instead of reversing the result, which keeps equal rows in their earlier order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return ascending ? rows_[a][c] < rows_[b][c] : rows_[b][c] < rows_[a][c];
    });
    std::vector<Row> rows{rows_[0]};
    std::vector<uint8_t> marks{marks_[0]};
    rows.reserve(rows_.size());
    for (size_t i : order) {
      // Each number occurs once in order, so no row is read after it was moved from.
      rows.push_back(std::move(rows_[i]));
      marks.push_back(marks_[i]);
    }
    rows_ = std::move(rows);
    marks_ = std::move(marks);
  });
}

// Rows below move up by one, so a caller removing several by number should go from the bottom.
void MediaGridModel::RemoveRow(int row) {
  if (row <= 0 || row >= Rows()) return;
  Change([&] {
    if (rows_.size() > 2) {
      rows_.erase(rows_.begin() + row);
      marks_.erase(marks_.begin() + row);
    } else {
      rows_[1] = {};
      marks_[1] = 0;
    }
  });
}

// The two rows trade places and those between stay: row 1 with delta 2 swaps rows 1 and 3. The
// header is never a partner.
bool MediaGridModel::MoveRow(int row, int delta) {
  const int to = row + delta;
  if (row < 1 || to < 1 || row >= Rows() || to >= Rows()) return false;
  Change([&] {
    std::swap(rows_[static_cast<size_t>(row)], rows_[static_cast<size_t>(to)]);
    std::swap(marks_[static_cast<size_t>(row)], marks_[static_cast<size_t>(to)]);
  });
  return true;
}

bool MediaGridModel::Marked(int row) const {
  return row > 0 && row < Rows() && marks_[static_cast<size_t>(row)] != 0;
}

void MediaGridModel::SetMarked(int row, bool marked) {
  if (row <= 0 || row >= Rows()) return;
  marks_[static_cast<size_t>(row)] = marked;
  if (redraw_) emit dataChanged(index(row - 1, 0), index(row - 1, cols_ - 1), {Qt::BackgroundRole});
}

void MediaGridModel::MarkAllRows(bool mark) {
  Change([&] { std::fill(marks_.begin() + 1, marks_.end(), mark); });
}

int MediaGridModel::CountMarkedRows() const {
  // Counts the value 1 exactly, which is what SetMarked and MarkAllRows store for true.
  return static_cast<int>(std::count(marks_.begin() + 1, marks_.end(), 1));
}

MediaIndexLines MediaGridModel::BuildIndexList(const std::string& folder) const {
  MediaIndexLines lines{std::to_string(Rows()), folder};
  lines.reserve(rows_.size() + 2);
  for (size_t r = 1; r < rows_.size(); ++r) lines.push_back(rows_[r][4]);
  // MediaIndexText stops before the last element, so without this one the last path would not be
  // written.
  lines.emplace_back();
  return lines;
}

// A valid parent is a cell, and cells of a table have no children.
int MediaGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Rows() - 1; }

int MediaGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant MediaGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int row = index.row() + 1;
  if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::fromStdString(Text(row, index.column()));
  // The marked cells are red; the kind column is drawn like the header and never marked.
  if (role == Qt::BackgroundRole && index.column() > 0 && Marked(row)) return QBrush(QColor(255, 0, 0));
  return {};
}

// The title, key and note columns take typed text.
Qt::ItemFlags MediaGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (commit_ && index.isValid() && index.column() >= 1 && index.column() <= 3) f |= Qt::ItemIsEditable;
  return f;
}

bool MediaGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!commit_ || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  // No cell is changed and no signal sent here; the text reaches the grid only through what
  // commit_ does with it.
  commit_(index.row() + 1, index.column(), value.toString().toStdString());
  return true;
}

QVariant MediaGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return {};
  return QString::fromStdString(Text(0, section));
}

}  // namespace tb
