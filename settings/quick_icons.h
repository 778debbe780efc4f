#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// One button of the quick-icon bar. Code and caption are fixed-length texts (3 and 32
// characters, padded with spaces, cut when longer).
struct QuickIconRecord {
  std::string code;
  std::string caption;
  uint8_t function = 0;  // the quick command the button runs, 0..30
  int32_t colour = 0;    // red + 256 * green + 65536 * blue
  std::string argument;  // the command's argument; the file keeps up to 86 bytes of it
};

inline constexpr int kQuickIconCount = 16;
inline constexpr int kQuickIconRecordSize = 128;
inline constexpr int kQuickIconArgumentRoom = 86;
inline constexpr uint8_t kLastQuickCommand = 30;

std::array<QuickIconRecord, kQuickIconCount>& QuickIconTable();  // bar order 0..15

// A text padded with spaces or cut to exactly that many characters.
std::string FixedLengthText(const std::string& text, size_t characters);

std::string QuickIconsPath();  // quickcfg.qic in the program's data folder

// Code, caption, function and colour of all 16 buttons back to the defaults; the arguments
// stay as they are.
void SetDefaultQuickIcons();
// Fills the table from the file; a missing or damaged file is replaced by the defaults
// (a damaged one deleted first). Throws std::system_error when the defaults cannot be
// written.
void LoadQuickIcons();
// Writes the 16 records of 128 bytes; bytes past the last record stay. Throws
// std::system_error when the file cannot be written.
void SaveQuickIcons();

// A bank file (.tqb) is a copy of quickcfg.qic. The import reads it whole and checks every
// record; only a good bank replaces quickcfg.qic (atomically) and the table is read from it.
// A bank that cannot be read or is damaged throws std::runtime_error saying why, and the
// file and the table stay as they were.
void ImportQuickIconBank(const std::string& path);
// The table written to quickcfg.qic, and that file copied to path. Throws std::system_error.
void ExportQuickIconBank(const std::string& path);

}  // namespace tb
