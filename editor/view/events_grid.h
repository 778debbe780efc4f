#pragma once
#include <QAbstractTableModel>

#include <vector>

#include "editor/song_event_entry.h"

namespace tb {

// The events editor's grid: row 0 is the header, then one row per event and the end row,
// whose time cell reads "Ending list". Rows and columns are counted as the grid shows
// them; the header row is the view's header, so grid row r is the model's row r - 1.
class EventsGrid : public QAbstractTableModel {
 public:
  static constexpr int kColumns = 8;
  static constexpr uint32_t kMarked = 255;       // red
  static constexpr uint32_t kUnmarked = 5919813;  // RGB(69, 84, 90)

  int RowCount() const { return int(rows_.size()) + 1; }
  bool IsEventRow(int r) const { return r >= 1 && r <= RowCount() - 2; }
  const EventRowCells& Row(int r) const { return rows_[size_t(r - 1)]; }
  void SetCell(int r, int column, const std::string& text);
  // The back colour of a row's number cell; 0 when none was set.
  uint32_t NumberColor(int r) const { return colors_[size_t(r - 1)]; }
  void SetTimeHeader(const QString& header);

  // The list's events numbered from 0 in list order, then the end row.
  void Fill(const std::vector<TimedSongEvent>& events);
  // The event rows as events, each held to its type's ranges.
  std::vector<TimedSongEvent> Events(const EventFieldCheck& check) const;
  // The end row takes the cells; a new end row follows it. Gives the row written.
  int AddAtEnd(const EventRowCells& cells);
  void RemoveRow(int r);
  // The event rows by their time cells, numbers as numbers, the order of equal times kept.
  void SortByTime();
  // Colours the number cells: row f red, every other event row the unmarked colour.
  void Mark(int f);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  void AppendEndRow();
  std::vector<EventRowCells> rows_;
  std::vector<uint32_t> colors_;
  QString timeHeader_ = QStringLiteral("Time");
};

}  // namespace tb
