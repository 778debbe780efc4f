/*
 * Picks the editor for a grid cell from its column and song type, and turns the typed text into
 * the text to store. For a number cell the order is fixed: EditorForCell gives the limits,
 * OpenNumberEditor copies them into the CellEditorState, and ClampCellEditorValue reads them from
 * there. LeadingNumber parses typed numbers and NumberText writes them, both independent of the
 * locale. The other functions convert Info flags and muted channels between text and ticks, and
 * check the preview's fields, where a value out of range is refused instead of clamped.
 */
#include "songdb/cell_editor_rules.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "core/text_helpers.h"
#include "songdb/database_window_state.h"

namespace tb::dbw {
namespace {

// MGV counts as MIDI here and so gets the channel mutes and the MIDI tempo range;
// PreviewFieldValue leaves it out.
bool IsMidiType(const std::string& type) { return OneOf(type, {"MID", "KAR", "MGV"}); }

EditorChoice Number(double upper, double lower, bool whole, bool allowEmpty, std::optional<int32_t> def = {}) {
  return {CellEditor::Number, upper, lower, whole, allowEmpty, def};
}

std::string ReplaceCommas(std::string s) {
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  return s;
}

}  // namespace

EditorChoice EditorForCell(int col, const std::string& type, const std::string& tempoText) {
  switch (col) {
    case kColSonglist: return {CellEditor::SongList};
    case kColTitle: case kColArtist: case kColAuthor: case kColGenre: return {CellEditor::Text};
    case kColFile: return {CellEditor::ReplacePath};
    case kColInfo: return {CellEditor::InfoFlags};
    case kColTempo: return IsMidiType(type) ? EditorChoice{} : Number(300, 20, false, true);
    case kColChOff: return IsMidiType(type) ? EditorChoice{CellEditor::ChannelMutes} : EditorChoice{};
    case kColTempoP:
      if (IsMidiType(type)) {
        // The default is the row's own tempo. nearbyint takes halves to the even number in the
        // usual rounding mode: 96.5 gives 96, 97.5 gives 98.
        const double t = LeadingNumber(tempoText);
        return Number(300, 40, true, false, t > 0 ? int32_t(std::nearbyint(t)) : 120);
      }
      if (OneOf(type, {"MP3", "WAV", "WMA", "MPG", "AVI", "FLV", "MP4", "WMV"})) return Number(180, 50, true, true, 100);
      return {};
    case kColTranspose: return Number(12, -12, true, false, 0);
    case kColVolume: return Number(100, 1, true, false, 100);
    case kColMedia:
      return OneOf(type, {"CDG", "BMP", "JPG", "AGV", "MGV"}) ? EditorChoice{} : EditorChoice{CellEditor::MediaFile};
    case kColTextFile:
      return OneOf(type, {"MP3", "WAV", "MID", "KAR", "MGV", "AGV", "WMA", "TMT"}) ? EditorChoice{CellEditor::TextFile}
                                                                                  : EditorChoice{};
    // An emptied order becomes 0 rather than whatever another column left behind.
    case kColOrder: return Number(99999999, -99999999, false, false, 0);
    case kColKey: return {CellEditor::Key};
    default: return {};
  }
}

void OpenNumberEditor(CellEditorState& s, const EditorChoice& choice) {
  // Without a default the previous one stays in the state. Of the number choices above only Tempo
  // has none, and as it allows empty text the leftover is not used for it.
  if (choice.defaultValue) s.EditDefaultValue = *choice.defaultValue;
  s.EditMaxValue = choice.upper;
  s.EditMinValue = choice.lower;
  s.EditWholeNumbers = choice.wholeNumbers;
  s.EditNumericMode = true;
  s.EditAllowEmpty = choice.allowEmpty;
}

double LeadingNumber(const std::string& text) {
  std::string t;
  for (char c : text) {
    // Blanks go wherever they stand, so "1 200" reads as 1200. Reading stops at the first other
    // character, and exponents are not taken: "1e5" gives 1.
    if (c != ' ' && c != '\t') t.push_back(c);
  }
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  const size_t digits = i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  }
  const std::string number = t.substr(0, i);
  // A lone sign or point has no digit and counts as 0. Past this test number is not empty, so
  // number[0] can be read.
  if (number.find_first_of("0123456789", digits) == std::string::npos) return 0;
  // from_chars reads C-locale decimal whatever locale the program runs in.
  const char* first = number.data() + (number[0] == '+' ? 1 : 0);
  double v = 0;
  const auto [end, ec] = std::from_chars(first, number.data() + number.size(), v);
  if (ec == std::errc::result_out_of_range) return number[0] == '-' ? -1e308 : 1e308;
  return v;
}

std::string NumberText(double value) {
  // Whole values below 1e15 fit int64_t exactly and print without a point; the rest get at most 15
  // significant digits.
  if (std::floor(value) == value && std::fabs(value) < 1e15) return std::to_string(static_cast<int64_t>(value));
  char buf[40];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
  return std::string(buf, result.ptr);
}

std::string ClampCellEditorValue(const std::string& text, const CellEditorState& s, int col) {
  // Has to come before the default is filled in: an emptied MP3 TempoP stays empty although its
  // default is 100.
  if (text.empty() && s.EditAllowEmpty) return text;
  std::string t = text.empty() ? std::to_string(s.EditDefaultValue) : text;
  if (s.EditNumericMode) {
    // floor also goes down for negatives, so -2.5 becomes -3. Text without a number becomes 0,
    // which the lower limit may then raise: "abc" in Volume ends as 1.
    if (s.EditWholeNumbers) t = NumberText(std::floor(LeadingNumber(t)));
    if (LeadingNumber(t) > s.EditMaxValue) t = NumberText(s.EditMaxValue);
    if (!(LeadingNumber(t) >= s.EditMinValue)) t = NumberText(s.EditMinValue);
  }
  // A text within the limits is still as typed here, so "120,5" becomes "120.5" at this step.
  if ((col == kColTempo || col == kColOrder) && !t.empty()) t = NumberText(LeadingNumber(ReplaceCommas(t)));
  return t;
}

InfoFlags InfoFlagTicks(const std::string& info) {
  InfoFlags f;
  for (char c : info) {
    if (c == 'K' || c == 'k') f.karaoke = true;
    if (c == 'F' || c == 'f') f.favourite = true;
  }
  return f;
}

std::string InfoFlagsText(const InfoFlags& ticks, const std::string& oldInfo) {
  std::string t;
  if (ticks.karaoke) t = "K";
  if (ticks.favourite) t += t.empty() ? "F" : ",F";
  // Only the plus is taken over from the old text; the letters come from the ticks alone.
  if (oldInfo.find('+') != std::string::npos) t += t.empty() ? "+" : ",+";
  return t;
}

std::string MergeKaraokeFlag(const std::string& info, const std::string& karaoke, const std::string& extra) {
  std::string r = info;
  const bool startsK = !r.empty() && r[0] == 'K';
  if (karaoke == "Y") {
    if (!startsK) r = r.empty() ? "K" : "K," + r;
  } else if (startsK) {
    // Drops the K with the comma after it, so "K,F" leaves "F"; a lone K leaves nothing.
    r = r.size() > 1 ? r.substr(std::min<size_t>(2, r.size())) : "";
  }
  // The pair goes before the single plus, or its comma would stay behind. A plus returns only
  // through extra: "K,F" with "Y" and "+" gives "K,F,+".
  for (size_t p; (p = r.find(",+")) != std::string::npos;) r.erase(p, 2);
  for (size_t p; (p = r.find('+')) != std::string::npos;) r.erase(p, 1);
  if (extra.empty()) return r;
  return r.empty() ? extra : r + "," + extra;
}

std::array<bool, 16> MuteTicks(const std::string& chOff) {
  std::array<bool, 16> ticks{};
  size_t start = 0;
  while (start <= chOff.size()) {
    size_t end = chOff.find(',', start);
    if (end == std::string::npos) end = chOff.size();
    const double v = LeadingNumber(chOff.substr(start, end - start));
    // Channel n sits at index n - 1, so "10,2" ticks 9 and 1. Empty items read as 0 and are
    // skipped, like fractions and numbers outside 1 to 16.
    if (v >= 1 && v <= 16 && std::floor(v) == v) ticks[size_t(v) - 1] = true;
    start = end + 1;
  }
  return ticks;
}

std::string MuteText(const std::array<bool, 16>& ticks) {
  std::string t;
  for (size_t i = 0; i < ticks.size(); ++i) {
    if (ticks[i]) t += (t.empty() ? "" : ",") + std::to_string(i + 1);
  }
  return t;
}

bool ValidMuteText(const std::string& chOff) {
  if (chOff.empty()) return true;
  size_t start = 0;
  // The equality matters: after "1," start equals the size, and the empty item found there refuses
  // the text.
  while (start <= chOff.size()) {
    size_t end = chOff.find(',', start);
    if (end == std::string::npos) end = chOff.size();
    const std::string item = chOff.substr(start, end - start);
    // At most two digits reach atoi, so the conversion cannot overflow.
    if (item.empty() || item.size() > 2 || item.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::atoi(item.c_str());
    if (n < 1 || n > 16) return false;
    start = end + 1;
  }
  return true;
}

const char* PreviewFieldName(PreviewField field) {
  switch (field) {
    case PreviewField::Title: return "Title";
    case PreviewField::Volume: return "Volume";
    case PreviewField::TempoP: return "TempoP";
    case PreviewField::Transpose: return "Transpose";
    default: return "ChOff";
  }
}

// normalised is filled before the value is judged, so the field has a text to show after a refusal
// too.
std::optional<std::string> PreviewFieldValue(PreviewField field, const std::string& typed, const std::string& type,
                                             const std::string& fileTempo, std::string& normalised) {
  const bool midi = type == "MID" || type == "KAR";
  if (field == PreviewField::Title) {
    normalised.clear();
    for (char c : typed) {
      if (c != '\'') normalised.push_back(c);
    }
    return normalised;
  }
  if (field == PreviewField::ChOff) {
    normalised = typed;
    if (!midi || !ValidMuteText(typed)) return std::nullopt;
    return typed;
  }
  // Text without a number counts as 0: "up" is stored as Transpose 0 but refused as Volume, which
  // starts at 1.
  const double v = LeadingNumber(typed);
  normalised = NumberText(v);
  bool ok = false;
  if (field == PreviewField::Volume) ok = v >= 1 && v <= 100;
  if (field == PreviewField::Transpose) ok = v >= -6 && v <= 5;
  if (field == PreviewField::TempoP) {
    const double t = LeadingNumber(fileTempo);
    // Half to double the file's tempo is accepted, both ends included: 60 to 240 for a file at
    // 120.
    ok = midi && v >= t / 2 && v <= t * 2;
  }
  if (!ok) return std::nullopt;
  return normalised;
}

}  // namespace tb::dbw
