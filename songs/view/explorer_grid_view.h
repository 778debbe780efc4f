#pragma once
#include <QTableView>

#include <array>
#include <cstdint>
#include <optional>

#include "songs/media_grid_model.h"

namespace tb {

// The media explorer's grid as it shows: its cursor row, the header's colour of the mode, the
// cursor's colours with and without the keys, the column widths and the wheel's pace. Its
// cell editors open by themselves only in the key shift and note columns, and there only for
// a click or a printable character; the title is edited by a rename alone.
class ExplorerGridView : public QTableView {
 public:
  ExplorerGridView(MediaGridModel& grid, QWidget* parent);
  using QTableView::edit;

  // Rows count from 1, as the model's; row 1 when none is current.
  int CurrentRow() const;
  void SetCurrentRow(int row);
  void ShowRowAtTop(int row);
  // The current row's title in its editor.
  void EditTitle();
  void ShowHeaderColour(bool f10Mode);
  void ShowCursorFocused();
  void ShowCursorUnfocused();
  // The cursor row in red while a move button is held.
  void ShowCursorHeld();
  void ApplyColumnWidths(const std::array<int32_t, kMediaColumns>& widths);
  // Five lines a turn of the wheel, whatever its size.
  void ScrollByWheel(int rotation);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

 private:
  void SetSelectionColour(const QColor& colour, std::optional<QColor> text = std::nullopt);

  MediaGridModel& grid_;
};

}  // namespace tb
