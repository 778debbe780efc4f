#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tb::dbw {

// The editor a grid cell opens, by its column and its row's three-letter type.
enum class CellEditor { None, SongList, Text, ReplacePath, InfoFlags, Number, ChannelMutes, MediaFile, TextFile, Key };

// The in-grid editors' variables.
struct CellEditorState {
  int32_t EditDefaultValue = 0;
  double EditMaxValue = 0, EditMinValue = 0;
  bool EditWholeNumbers = false;
  bool EditNumericMode = false;
  bool EditAllowEmpty = false;
  bool EditCancelled = false;
  std::string InfoEditText;
  void reset() { *this = CellEditorState{}; }
};

struct EditorChoice {
  CellEditor kind = CellEditor::None;
  double upper = 0, lower = 0;
  bool wholeNumbers = false, allowEmpty = true;
  std::optional<int32_t> defaultValue{};  // set into EditDefaultValue when given
};
// tempoText is the row's Tempo cell, whose whole number is TempoP's default for MIDI rows
// (120 when it holds no number).
EditorChoice EditorForCell(int col, const std::string& type, const std::string& tempoText);
// Opens the numeric editor's variables for a choice.
void OpenNumberEditor(CellEditorState& s, const EditorChoice& choice);

// The number a text begins with, blanks skipped, a point as decimal separator; 0 for none.
double LeadingNumber(const std::string& text);
// A number as the cell and the database keep it: C-locale decimal, no decimal part when whole.
std::string NumberText(double value);
// The text editor's text brought into the open editor's form and range; col is the grid
// column, whose Tempo and Custom_Order also take a decimal comma.
std::string ClampCellEditorValue(const std::string& text, const CellEditorState& s, int col);

// The Info column's flags: "K" karaoke, "F" favourite, "+" an MP3 with a second track.
struct InfoFlags {
  bool karaoke = false, favourite = false;
};
InfoFlags InfoFlagTicks(const std::string& info);  // either case counts
// The text the flag frame builds from its ticks; a "+" of the old text moves to the end.
std::string InfoFlagsText(const InfoFlags& ticks, const std::string& oldInfo);
std::string MergeKaraokeFlag(const std::string& info, const std::string& karaoke, const std::string& extra);

// The muted channels of ChOff: "2,10" and the 16 boxes.
std::array<bool, 16> MuteTicks(const std::string& chOff);
std::string MuteText(const std::array<bool, 16>& ticks);
// A ChOff text as the preview accepts it: empty, or numbers 1 to 16 between commas.
bool ValidMuteText(const std::string& chOff);

// The preview's five fields (Title, Volume, TempoP, Transpose, ChOff): the value to store
// for a typed text, or none when it is refused. type and fileTempo are the row's Type and
// Tempo texts. normalised gets the text the field shows afterwards.
enum class PreviewField { Title, Volume, TempoP, Transpose, ChOff };
std::optional<std::string> PreviewFieldValue(PreviewField field, const std::string& typed, const std::string& type,
                                             const std::string& fileTempo, std::string& normalised);
const char* PreviewFieldName(PreviewField field);  // the Songs field

}  // namespace tb::dbw
