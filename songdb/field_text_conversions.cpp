/*
 * Rewrites the author, artist and title texts of songs in one of ten ways and stores the results
 * in the chosen records. ConvertFieldText works on a single text and touches no record;
 * TitleToUppercase asks the user, runs it over the cells of the chosen rows and hands all the new
 * texts to the grid in one write. Both take their columns from ColumnsOf, so a change of a mode's
 * columns there reaches both.
 */
#include "songdb/field_text_conversions.h"

#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/text_conversions.h"
#include "platform/dao/database.h"
#include "songdb/chosen_records.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/midi_file_info.h"

namespace tb::dbw {
namespace {

// Working byte by byte is sound for UTF-8 here because the characters passed are ASCII, which
// never occur inside a longer sequence.
std::string Replace(std::string_view text, char from, char to) {
  std::string s(text);
  for (char& c : s) {
    if (c == from) c = to;
  }
  return s;
}

// Only the space character counts, so "  a b \t " becomes "a b \t" with its tab. A text of spaces
// alone leaves early, because substr would throw on a start of npos.
std::string TrimSpaces(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The columns a mode converts, in its order.
std::vector<int> ColumnsOf(uint8_t mode) {
  switch (mode) {
    case 0: case 1: case 9: return {kColAuthor, kColArtist, kColTitle};
    case 2: case 3: case 4: case 5: case 6: return {kColTitle};
    case 7: return {kColArtist};
    case 8: return {kColAuthor};
    default: return {};
  }
}

}  // namespace

std::string ConvertFieldText(uint8_t mode, int column, std::string_view text) {
  const std::vector<int> columns = ColumnsOf(mode);
  if (std::find(columns.begin(), columns.end(), column) == columns.end()) return std::string(text);
  // The case modes go through QString because they must also change letters outside ASCII, such as
  // é to É.
  const QString q = QString::fromUtf8(text.data(), qsizetype(text.size()));
  switch (mode) {
    case 0: return q.toUpper().toStdString();
    case 1: return (q.left(1).toUpper() + q.mid(1).toLower()).toStdString();  // the whole text kept
    case 2: return Replace(text, '_', ' ');
    case 3: return Replace(text, ' ', '_');
    case 4: return Replace(text, '-', '_');
    case 5: return Replace(text, '-', ' ');
    case 6: case 7: case 8: return TrimSpaces(text);
    case 9: return TrimToAlphanumeric(text);
    default: return std::string(text);
  }
}

void TitleToUppercase(DatabaseGrid& grid, uint8_t mode, void* owner) {
  DatabaseGridModel& model = grid.Model();
  DatabaseWindowState& state = grid.State();
  model.Redraw(false);
  if (DialogBox().QueryEx(owner, DbText("Convert the cell(s)-text of the selected Songs (s)?"), DbText("Warning!"),
                          DialogBox().YesNo(), 0, false) == 1) {
    const bool whole = state.WholeGridSelected;
    // Nothing of a run that failed is kept; the cells show the records again at the next query.
    AsOneChange(owner, [&](dao::Database&) {
      // The new texts of every row first, then written together, a record once for all its columns.
      const std::vector<int> columns = ColumnsOf(mode);
      std::vector<DatabaseGrid::RowValues> texts;
      const std::string computing = DbText("Computating :");
      ForEachChosenRow(grid, [&](int r) {
        emit grid.WaitShown(computing + model.TextMatrix(r, kColTitle));
        model.SetRow(r);
        // This reference holds for the current row only: the next emplace_back may move the
        // elements of texts.
        std::vector<dao::Value>& row = texts.emplace_back(r, std::vector<dao::Value>{}).second;
        for (const int col : columns) {
          std::string text = ConvertFieldText(mode, col, model.TextMatrix(r, col));
          // The test sees the title after its clean-up. For a junk title the last four characters
          // of the file's name are dropped as its extension, so "Real Name.mid" gives "Real Name";
          // a name under four characters leaves the cleaned title.
          if (mode == 9 && col == kColTitle && SkipMidiTags(text)) {
            const std::string name = GetFileNameFromPath(model.TextMatrix(r, kColFile), true);
            if (name.size() >= 4) text = name.substr(0, name.size() - 4);
          }
          // One value is added for each column, changed or not, so that the values match columns
          // by position.
          row.emplace_back(std::move(text));
        }
        return true;
      });
      grid.WriteRows(columns, texts);
    });
    if (whole) {
      state.WholeGridSelected = false;
      state.ItemSelectMode = false;
    }
    emit grid.WaitHidden();
  }
  // Reached after a No as well, so the drawing switched off at the start comes back on either way.
  model.Redraw(true);
  grid.ClearSelectionMarks();
  emit grid.SelectedCountShown(grid.SelectedCountText());
}

}  // namespace tb::dbw
