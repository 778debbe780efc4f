// The texts the database window reads back from a song's cells: the muted channels (ChOff),
// the flags (Info), the key, the numbers its editors and preview take, a selection list
// handed in by another window and the search text. The first byte picks the column whose
// editor rules apply; the rest is the cell's text.
#include <cmath>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/dao/dao_value.h"
#include "songdb/cell_editor_rules.h"
#include "songdb/database_window_state.h"
#include "songdb/grid_query.h"
#include "songdb/song_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tb::dbw;
  if (size == 0) return 0;
  const int col = 1 + data[0] % 18;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  // Muted channels: what the boxes show writes back in the one coding, and reads the same.
  const std::string mutes = MuteText(MuteTicks(text));
  TB_FUZZ_CHECK(ValidMuteText(mutes));
  TB_FUZZ_CHECK(MuteText(MuteTicks(mutes)) == mutes);

  // Flags: only K, F and + come out, + last; the karaoke merge keeps or drops a leading K.
  const std::string flags = InfoFlagsText(InfoFlagTicks(text), text);
  TB_FUZZ_CHECK(flags.find_first_not_of("KF+,") == std::string::npos);
  TB_FUZZ_CHECK(MergeKaraokeFlag(text, "Y", "").rfind('K', 0) == 0);
  (void)MergeKaraokeFlag(text, "N", "+");

  // The key of a stored Extra1, in either of its forms.
  (void)tb::KeyText(tb::dao::Value::Blob(text));
  (void)tb::KeyText(tb::dao::Value(text));

  // Numbers: the editor of the column keeps every value inside its bounds.
  TB_FUZZ_CHECK(std::isfinite(LeadingNumber(text)));
  const EditorChoice choice = EditorForCell(col, text.substr(0, 3), text);
  if (choice.kind == CellEditor::Number) {
    CellEditorState s;
    OpenNumberEditor(s, choice);
    const std::string clamped = ClampCellEditorValue(text, s, col);
    if (!clamped.empty()) {
      // Tempo and order take a decimal comma after the range test, as typed.
      const double slack = col == kColTempo || col == kColOrder ? 1 : 0;
      const double v = LeadingNumber(clamped);
      TB_FUZZ_CHECK(v >= choice.lower - slack && v <= choice.upper + slack);
    }
  }
  std::string shown;
  for (PreviewField f : {PreviewField::Title, PreviewField::Volume, PreviewField::TempoP, PreviewField::Transpose,
                         PreviewField::ChOff}) {
    if (auto v = PreviewFieldValue(f, text, "MID", "120", shown); v && f == PreviewField::ChOff) {
      TB_FUZZ_CHECK(ValidMuteText(*v));
    }
  }

  // A selection from outside: only whole numbers (or the SEL marker) stay, and stay put.
  const std::string selection = CleanSelection(text);
  TB_FUZZ_CHECK(CleanSelection(selection) == selection);
  TB_FUZZ_CHECK(selection == "SEL" || selection.find_first_not_of("-0123456789,") == std::string::npos);

  // The search pattern never ends on a lone escape and holds no apostrophe.
  const std::string pattern = SearchPattern(text);
  TB_FUZZ_CHECK(pattern.find('\'') == std::string::npos);
  TB_FUZZ_CHECK(pattern.size() >= 2 && pattern.back() == '%');
  return 0;
}
