#include "songs/grid_finders.h"

#include <QChar>

#include <functional>
#include <string>

#include "core/cp1252.h"
#include "core/text_conversions.h"
#include "settings/program_settings.h"
#include "songs/song_grid.h"

namespace tb {
namespace {

// One code point of UTF-8 at i, which moves past it; a stray byte stands for itself.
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

char32_t Upper(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
  return QChar::toUpper(c);
}

// The text in capitals without its spaces, as the comparisons see it.
void Fold(std::string_view text, std::u32string& out) {
  out.clear();
  for (size_t i = 0; i < text.size();) {
    const char32_t c = NextCodePoint(text, i);
    if (c != ' ') out.push_back(Upper(c));
  }
}

using Match = std::function<bool(const FileEntry&)>;

std::string CellName(int32_t column, int32_t row) { return std::to_string(column) + "," + std::to_string(row); }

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
      if (matches(entries.At(r, c))) return CellName(c, r);
    }
    if (entries.At(rows - 1, c).Title.empty()) break;
  }
  for (int32_t c = 0; c <= lastColumn; ++c) {
    for (int32_t r = 0; r < rows; ++r) {
      if (matches(entries.At(r, c))) return CellName(c, r);
    }
    if (entries.At(rows - 1, c).Title.empty()) break;
  }
  return {};
}

char32_t FirstCharacter(std::string_view text) {
  if (text.empty()) return 0;
  size_t i = 0;
  return NextCodePoint(text, i);
}

bool Contains(std::string_view text, const std::u32string& wanted) {
  thread_local std::u32string folded;
  Fold(text, folded);
  return folded.find(wanted) != std::u32string::npos;
}

}  // namespace

std::string FindNextByKeyLetter(uint16_t keyCode, int32_t column, int32_t row) {
  const uint8_t pos = Settings().SongListInterprPos;
  if (pos >= 20) return {};
  const std::string keyText = Cp1252ToUtf8(std::string(1, char(keyCode & 0xFF)));
  const char32_t key = FirstCharacter(keyText);
  const bool lower = Upper(key) != key;
  const bool tempo = pos == 12 || pos == 13 || pos == 16 || pos == 17;
  const bool secondFirst = pos % 2 == 1;
  // The title, or the second text joined with the title behind it.
  const bool byTitle = tempo || (lower != secondFirst);
  const char32_t wanted = Upper(key);
  return Walk(column, row, [&](const FileEntry& e) {
    const std::string_view first = byTitle || e.SecondText.empty() ? std::string_view(e.Title) : e.SecondText;
    return !first.empty() && Upper(FirstCharacter(first)) == wanted;
  });
}

std::string FindNextByTypedPrefix(std::string_view typed, int32_t column, int32_t row) {
  std::u32string wanted;
  Fold(typed, wanted);
  return Walk(column, row, [&](const FileEntry& e) {
    size_t n = 0;
    const std::string_view title = e.Title;
    for (size_t i = 0; i < title.size() && n < wanted.size();) {
      const char32_t c = NextCodePoint(title, i);
      if (c == ' ') continue;
      if (Upper(c) != wanted[n]) return false;
      ++n;
    }
    return n == wanted.size();
  });
}

std::string FindNextContainingTypedText(std::string_view typed, int32_t column, int32_t row) {
  std::u32string wanted;
  Fold(typed, wanted);
  return Walk(column, row, [&](const FileEntry& e) { return Contains(e.Title, wanted); });
}

std::string FindNextInFileGridByText(std::string_view searched, int32_t column, int32_t row, bool normalise,
                                     bool inSecondText) {
  std::u32string wanted;
  Fold(normalise ? NormalizeForSearch(searched) : std::string(searched), wanted);
  return Walk(column, row, [&](const FileEntry& e) {
    const std::string& text = inSecondText ? e.SecondText : e.Title;
    return normalise ? Contains(NormalizeForSearch(text), wanted) : Contains(text, wanted);
  });
}

}  // namespace tb
