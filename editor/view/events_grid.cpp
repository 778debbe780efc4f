/*
 * Holds a song's events as rows of text cells for a Qt table view and turns them back into events.
 * Grid rows count from 1 and model rows from 0, so r - 1 appears wherever the two meet. One extra
 * row closes the list and is never read as an event. Each row has its colour at the same place in
 * a second vector, so whatever adds, removes or reorders rows must do it in both.
 */
#include "editor/view/events_grid.h"

#include <QColor>

#include <algorithm>
#include <numeric>

#include "platform/forms/forms.h"
#include "songdb/cell_editor_rules.h"

namespace tb {
namespace {

using dbw::LeadingNumber;

const char* const kHeaders[EventsGrid::kColumns] = {"", "Time", "Event", "p1(0-255)", "p2(0-255)", "p3(0-255)",
                                                    "p4(16 bit)", "Text value"};

// A cell that reads as a number compares as one, before the texts; an empty cell is 0.
bool ReadsAsNumber(const std::string& text) {
  if (text.empty()) return true;
  // A sign is allowed in front only, and at least one digit is needed: "-1.5" passes, while "-",
  // "1.2.3" and "1e5" do not.
  size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i]))) digit = true;
    else if (text[i] == '.' && !point) point = true;
    else return false;
  }
  return digit;
}

// Numbers go before texts and compare by value, so "9" is before "10", which plain text order
// would reverse.
bool TimeBefore(const std::string& a, const std::string& b) {
  const bool na = ReadsAsNumber(a), nb = ReadsAsNumber(b);
  if (na && nb) return LeadingNumber(a) < LeadingNumber(b);
  if (na != nb) return na;
  return a < b;
}

}  // namespace

// r must name an existing row, from 1 up; it is not checked here.
void EventsGrid::SetCell(int r, int column, const std::string& text) {
  rows_[size_t(r - 1)][size_t(column)] = text;
  const QModelIndex at = index(r - 1, column);
  emit dataChanged(at, at);
}

void EventsGrid::SetTimeHeader(const QString& header) {
  timeHeader_ = header;
  emit headerDataChanged(Qt::Horizontal, 1, 1);
}

// Sends no model signals, so the caller must have a reset or row insertion open.
void EventsGrid::AppendEndRow() {
  EventRowCells end{};
  end[1] = "Ending list";
  rows_.push_back(end);
  colors_.push_back(0);
}

void EventsGrid::Fill(const std::vector<TimedSongEvent>& events) {
  beginResetModel();
  rows_.clear();
  colors_.clear();
  for (size_t k = 0; k < events.size(); ++k) {
    rows_.push_back(RowOfEvent(events[k], int(k)));
    colors_.push_back(0);
  }
  AppendEndRow();
  // The end row shows the number of events, one more than the last index given to RowOfEvent.
  rows_.back()[0] = std::to_string(events.size());
  endResetModel();
}

std::vector<TimedSongEvent> EventsGrid::Events(const EventFieldCheck& check) const {
  std::vector<TimedSongEvent> list;
  // With three events RowCount() is 5: rows 1 to 3 are events, row 4 is the end row.
  for (int r = 1; r <= RowCount() - 2; ++r) list.push_back(EventOfRow(Row(r), check));
  return list;
}

// The old end row becomes the new event and a fresh end row is inserted below it, so the returned
// r is the new event's row. With three events that is 4.
int EventsGrid::AddAtEnd(const EventRowCells& cells) {
  const int r = RowCount() - 1;
  rows_.back() = cells;
  emit dataChanged(index(r - 1, 0), index(r - 1, kColumns - 1));
  beginInsertRows({}, r, r);
  AppendEndRow();
  endInsertRows();
  return r;
}

void EventsGrid::RemoveRow(int r) {
  if (!IsEventRow(r)) return;
  beginRemoveRows({}, r - 1, r - 1);
  rows_.erase(rows_.begin() + (r - 1));
  colors_.erase(colors_.begin() + (r - 1));
  endRemoveRows();
}

// Needs the end row in place, since size() - 1 would wrap on an empty list. Sorting indices lets
// cells and colours move together, and the stable sort keeps events of equal time in their order.
void EventsGrid::SortByTime() {
  const size_t n = rows_.size() - 1;  // the end row stays last
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [this](size_t a, size_t b) { return TimeBefore(rows_[a][1], rows_[b][1]); });
  // Built in separate vectors, because writing into rows_ directly would overwrite rows still to
  // be read.
  std::vector<EventRowCells> rows;
  std::vector<uint32_t> colors;
  for (size_t i : order) rows.push_back(rows_[i]), colors.push_back(colors_[i]);
  std::copy(rows.begin(), rows.end(), rows_.begin());
  std::copy(colors.begin(), colors.end(), colors_.begin());
  if (n > 0) emit dataChanged(index(0, 0), index(int(n) - 1, kColumns - 1));
}

// Marks row f and unmarks the other event rows; an f outside them leaves none marked. Only column
// 0 shows the colour, so only that column is announced.
void EventsGrid::Mark(int f) {
  for (int r = 1; r <= RowCount() - 2; ++r) colors_[size_t(r - 1)] = r == f ? kMarked : kUnmarked;
  if (RowCount() > 2) emit dataChanged(index(0, 0), index(RowCount() - 3, 0), {Qt::BackgroundRole});
}

// Zero under a valid parent, as Qt expects of a flat table.
int EventsGrid::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int EventsGrid::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant EventsGrid::data(const QModelIndex& at, int role) const {
  if (!at.isValid()) return {};
  const auto row = size_t(at.row());
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(rows_[row][size_t(at.column())]);
    case Qt::BackgroundRole:
      // Colour 0 means none set, and the view's own background stays.
      if (at.column() == 0 && colors_[row] != 0) return QColor(forms::Bgr(colors_[row]));
      return {};
    case Qt::TextAlignmentRole:
      return at.column() == 0 ? QVariant(int(Qt::AlignCenter)) : QVariant(int(Qt::AlignLeft | Qt::AlignTop));
    default: return {};
  }
}

QVariant EventsGrid::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
  // Column 1 takes its title from SetTimeHeader, not from kHeaders.
  return section == 1 ? timeHeader_ : QString::fromLatin1(kHeaders[section]);
}

}  // namespace tb
