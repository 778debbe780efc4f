#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "settings/program_settings.h"

namespace tb {

// The kinds of value a row of the options file holds.
enum class OptionKind : uint8_t { Long, Integer, Boolean, Byte, String, Single };

// Which reset gives a row its default: both strengths, only the full one, the songbook's
// once-per-run defaults, or none.
enum class ResetStrength : uint8_t { Always, Full, FirstTime, Never };

// Where a default comes from: the literal of the row, or a value worked out at reset time.
enum class DefaultFrom : uint8_t {
  Value,
  Nothing,               // the row has no default
  ProgramPicture,        // program folder + "/res/tfs" + "Theme" + ".rsc"
  DesktopFolder,         // the user's desktop folder
  UserFolder,            // the USER folder of the tree
  VisualMetronomeDelay,  // "Audio Buffer" - 20 while "SoundFonts" is on, else 0
  TodayDate,             // today as dd/mm/yyyy
  SyncFolder,            // the root folder of the user tree
  CpuArch,               // 1 on an Intel processor, else 0
};

struct OptionDefault {
  DefaultFrom from = DefaultFrom::Value;
  double number = 0;      // numbers; a Boolean is true when not 0
  const char* text = "";  // texts
};

// The setting a row reads into and writes from; empty for the placeholder rows.
using OptionField =
    std::variant<std::monostate, int32_t*, int16_t*, bool*, uint8_t*, std::string*, float*>;

// One line of the options file. Rows of version 0 form the base block; a row of version V
// is read only when the version asked for is at least V.
struct OptionRow {
  int row;  // 1-based position in the file, its only identity on reading
  OptionKind kind;
  int32_t version;
  ResetStrength reset;
  const char* label;
  OptionDefault def;
  OptionField (*field)(ProgramSettings&);
};

inline constexpr int kOptionRowCount = 488;

// Every row in file order, grouped by ascending version.
std::span<const OptionRow> OptionRows();

// The row's setting in that store (std::monostate for a placeholder).
inline OptionField FieldOf(const OptionRow& row, ProgramSettings& settings) {
  return row.field ? row.field(settings) : OptionField{};
}

}  // namespace tb
