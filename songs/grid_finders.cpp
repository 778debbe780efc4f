#include "songs/grid_finders.h"

#include <string>

#include "core/cp1252.h"
#include "core/text_conversions.h"
#include "settings/program_settings.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

std::string CellName(int32_t column, int32_t row) { return std::to_string(column) + "," + std::to_string(row); }

// The first cell after (column, row) in list order whose entry matches, going on from the
// top when the list ends; the list ends after a column whose last row has no title.
template <typename Match>
std::string Walk(int32_t column, int32_t row, const Match& matches) {
  const ProgramSettings& s = Settings();
  const int32_t rows = s.PosSlist != 0 && s.PosSlist != 2 ? s.RowsSlist : FilesGrid().Rows();
  const int32_t lastColumn = SongLists().ShownColumns;
  const GridEntryArray& entries = SongLists().GridEntries;
  if (rows <= 0) return {};
  int32_t startColumn = column, startRow = row + 1;
  if (row == rows - 1) {
    startColumn = column + 1;
    startRow = 0;
  }
  for (int32_t c = startColumn; c <= lastColumn; ++c) {
    for (int32_t r = c == startColumn ? std::max(startRow, 0) : 0; r < rows; ++r) {
      if (matches(r, c)) return CellName(c, r);
    }
    if (entries.FirstTitleCharacter(rows - 1, c) == 0) break;
  }
  for (int32_t c = 0; c <= lastColumn; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      if (matches(r, c)) return CellName(c, r);
    }
    if (entries.FirstTitleCharacter(rows - 1, c) == 0) break;
  }
  return {};
}

bool Contains(std::string_view text, std::string_view folded) {
  return FoldForSearch(text).find(folded) != std::string::npos;
}

}  // namespace

std::string FindNextByKeyLetter(uint16_t keyCode, int32_t column, int32_t row) {
  const uint8_t pos = Settings().SongListInterprPos;
  if (pos >= 20) return {};
  const std::string keyText = Cp1252ToUtf8(std::string(1, char(keyCode & 0xFF)));
  size_t i = 0;
  const char32_t key = NextCodePoint(keyText, i);
  const bool lower = UpperForSearch(key) != key;
  const bool tempo = pos == 12 || pos == 13 || pos == 16 || pos == 17;
  const bool secondFirst = pos % 2 == 1;
  // The title, or the second text joined with the title behind it.
  const bool byTitle = tempo || (lower != secondFirst);
  const char32_t wanted = UpperForSearch(key);
  const GridEntryArray& e = SongLists().GridEntries;
  return Walk(column, row, [&](int32_t r, int32_t c) {
    const char32_t second = byTitle ? 0 : e.FirstSecondCharacter(r, c);
    const char32_t first = second != 0 ? second : e.FirstTitleCharacter(r, c);
    return first != 0 && first == wanted;
  });
}

std::string FindNextByTypedPrefix(std::string_view typed, int32_t column, int32_t row) {
  const std::string wanted = FoldForSearch(typed);
  const GridEntryArray& e = SongLists().GridEntries;
  return Walk(column, row, [&](int32_t r, int32_t c) { return e.FoldedTitle(r, c).starts_with(wanted); });
}

std::string FindNextContainingTypedText(std::string_view typed, int32_t column, int32_t row) {
  const std::string wanted = FoldForSearch(typed);
  const GridEntryArray& e = SongLists().GridEntries;
  return Walk(column, row,
              [&](int32_t r, int32_t c) { return e.FoldedTitle(r, c).find(wanted) != std::string_view::npos; });
}

std::string FindNextInFileGridByText(std::string_view searched, int32_t column, int32_t row, bool normalise,
                                     bool inSecondText) {
  const std::string wanted = FoldForSearch(normalise ? NormalizeForSearch(searched) : std::string(searched));
  const GridEntryArray& entries = SongLists().GridEntries;
  return Walk(column, row, [&](int32_t r, int32_t c) {
    const FileEntry& e = entries.At(r, c);
    const std::string& text = inSecondText ? e.SecondText : e.Title;
    return Contains(normalise ? NormalizeForSearch(text) : text, wanted);
  });
}

}  // namespace tb
