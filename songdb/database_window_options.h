#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// The 43 values of the database window's options file (dbopt.ini), in file order.
// Colours are red + 256 * green + 65536 * blue.
struct DatabaseWindowOptions {
  std::string DatabaseName;        // 1: the database last opened or saved
  std::string GridFontName;        // 2
  int32_t GridFontSize = 0;        // 3 (written again as line 12, which wins on reading)
  bool GridFontBold = false;       // 4
  bool GridFontItalic = false;     // 5
  int32_t GridBackColor = 0;       // 6
  int32_t GridForeColor = 0;       // 7
  int32_t ExplorerBackColor = 0;   // 8: also the combo boxes and edit fields
  int32_t ExplorerForeColor = 0;   // 9
  int32_t AlternateRowColor = 0;   // 10
  int32_t SortColumn = 0;          // 11: 1-based grid column
  bool SortDescending = false;     // 13
  std::string ExplorerFontName;    // 14
  int32_t ExplorerFontSize = 0;    // 15
  bool ExplorerFontBold = false;   // 16
  bool ExplorerFontItalic = false; // 17
  std::array<int32_t, 19> ColumnWidths{};  // 18-36: twips, column 0 first
  std::string ExplorerFolder;      // 37
  std::string ComputerLabel;       // 38
  std::string SpareText;           // 39-43: kept, never used
  int32_t SpareNumber1 = 0;
  int32_t SpareNumber2 = 0;
  bool SpareFlag1 = false;
  bool SpareFlag2 = false;
  void reset() { *this = DatabaseWindowOptions{}; }
};
DatabaseWindowOptions& DbWindowOptions();  // the one record

// Today's date with every "/" replaced by "_", then "Tb6Database.tb6pro".
std::string DateStampedDatabaseName();

namespace dbw {
// Reads the file into the record; a missing, short or damaged file gives the defaults. A
// missing file is written at once; a damaged one is left as it is.
void ReadDBOpzioni();
// Values 1 to 38 to their defaults; an empty nomeDB first becomes the date-stamped name.
void DBOpzioniDefault(std::string& nomeDB);
// Writes the whole file (atomically); a failure is ignored.
void DBSalvaOpzioni();
// Puts the values on the window (grid, explorer, combos, edit fields, the two labels).
void ApplyDBOpzioni();
}  // namespace dbw

}  // namespace tb
