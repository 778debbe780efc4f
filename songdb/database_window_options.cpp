/*
 * Keeps the database window's options in one shared record and moves them between that record, a
 * text file and the window. The file is purely positional, one value to a line, so the reader and
 * the writer must go through the same fields in the same order. Loading parses straight into the
 * record and falls back to defaults when a line does not fit. Applying only sends out what the
 * record holds at that moment, so a load or a reset to defaults has to come first.
 */
#include "songdb/database_window_options.h"

#include <unistd.h>

#include <charconv>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/program_reset.h"
#include "core/text_conversions.h"
#include "platform/os/files.h"
#include "songdb/database_controls.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

constexpr std::array<int32_t, 19> kDefaultWidths = {300,  750,  1800, 1800, 1800, 1000, 1000,
                                                    3000, 1000, 1000, 1000, 1000, 1000, 1000,
                                                    1000, 3000, 3000, 900,  900};

// On failure the name is empty and the label ends up as just "Computer ". One byte of the zeroed
// buffer is held back from gethostname, so a truncated name still ends in a null.
std::string MachineName() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return Utf8Left(TrimSpaces(name), 32);
}

struct BadValue : std::runtime_error {
  BadValue() : std::runtime_error("bad value") {}
};

class LineReader {
 public:
  explicit LineReader(const std::string& text) {
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
      // Files with "\r\n" and with plain "\n" line ends both work. Blank lines are stored too,
      // because a value is known only by its position and a dropped line would shift the fields
      // after it.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines_.push_back(line);
    }
  }
  const std::string& Next() {
    if (next_ >= lines_.size()) throw BadValue();
    return lines_[next_++];
  }
  // Takes what lies between the first and the last quote, so quotes inside survive: "a"b" gives
  // a"b, and "" gives an empty text. A line with a single quote fails, because both searches find
  // the same place.
  std::string Text() {
    const std::string& l = Next();
    const size_t a = l.find('"');
    const size_t b = l.rfind('"');
    if (a == std::string::npos || b == a) throw BadValue();
    return l.substr(a + 1, b - a - 1);
  }
  int32_t Number() {
    const std::string l = Next();
    const std::string_view digits = TrimSpaces(l);
    if (digits.empty()) throw BadValue();
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // The whole trimmed line must be used up: 12x stops at the x and fails, as does a number
    // outside the int32_t range, while -5 passes.
    if (ec != std::errc() || end != digits.data() + digits.size()) throw BadValue();
    return v;
  }
  bool Flag() {
    const std::string& l = Next();
    if (l == "#TRUE#") return true;
    if (l == "#FALSE#") return false;
    throw BadValue();
  }

 private:
  std::vector<std::string> lines_;
  size_t next_ = 0;
};

}  // namespace

DatabaseWindowOptions& DbWindowOptions() {
  static DatabaseWindowOptions options;
  return options;
}
// The reset leaves zeros and empty texts in the record, not the values that DBOpzioniDefault sets.
const ProgramStateReset kDbWindowOptionsReset("DbWindowOptions", [] { DbWindowOptions().reset(); });

std::string DateStampedDatabaseName() {
  std::string date = TodayText();
  for (char& c : date) {
    if (c == '/') c = '_';
  }
  return date + "Tb6Database.tb6pro";
}

namespace dbw {

// The caller gets the generated name back through nomeDB. The spare values are not touched, so
// what the record held in them survives a return to the defaults.
void DBOpzioniDefault(std::string& nomeDB) {
  if (nomeDB.empty()) nomeDB = DateStampedDatabaseName();
  DatabaseWindowOptions& o = DbWindowOptions();
  o.DatabaseName = nomeDB;
  o.GridFontName = "Calibri";
  o.GridFontSize = 8;
  o.GridFontBold = false;
  o.GridFontItalic = false;
  // 36 + 256 * 36 + 65536 * 36 = 2368548, a dark grey.
  o.GridBackColor = 2368548;
  o.GridForeColor = 16383999;
  o.ExplorerBackColor = 2368548;
  o.ExplorerForeColor = 16383999;
  o.AlternateRowColor = 4671032;
  o.SortColumn = 1;
  o.SortDescending = false;
  o.ExplorerFontName = "Calibri";
  o.ExplorerFontSize = 8;
  o.ExplorerFontBold = false;
  o.ExplorerFontItalic = false;
  o.ColumnWidths = kDefaultWidths;
  o.ExplorerFolder.clear();
  o.ComputerLabel = "Computer " + Utf8Left(MachineName(), 24);
}

void ReadDBOpzioni() {
  DatabaseWindowOptions& o = DbWindowOptions();
  try {
    std::string text;
    ReadTextFile(Paths().DatabaseOptionsPath, text);
    LineReader in(text);
    o.DatabaseName = in.Text();
    o.GridFontName = in.Text();
    o.GridFontSize = in.Number();
    o.GridFontBold = in.Flag();
    o.GridFontItalic = in.Flag();
    o.GridBackColor = in.Number();
    o.GridForeColor = in.Number();
    o.ExplorerBackColor = in.Number();
    o.ExplorerForeColor = in.Number();
    o.AlternateRowColor = in.Number();
    o.SortColumn = in.Number();
    o.GridFontSize = in.Number();
    o.SortDescending = in.Flag();
    o.ExplorerFontName = in.Text();
    o.ExplorerFontSize = in.Number();
    o.ExplorerFontBold = in.Flag();
    o.ExplorerFontItalic = in.Flag();
    for (int32_t& w : o.ColumnWidths) w = in.Number();
    o.ExplorerFolder = in.Text();
    o.ComputerLabel = in.Text();
    o.SpareText = in.Text();
    o.SpareNumber1 = in.Number();
    o.SpareNumber2 = in.Number();
    o.SpareFlag1 = in.Flag();
    o.SpareFlag2 = in.Flag();
  } catch (const std::exception&) {
    // Lines before the bad one have already changed the record, so the defaults must overwrite
    // them. The empty name asks for the date-stamped one.
    std::string name;
    DBOpzioniDefault(name);
    // A damaged file stays as it is until the window saves; only a missing one is made.
    if (!FileExists(Paths().DatabaseOptionsPath)) DBSalvaOpzioni();
  }
}

void DBSalvaOpzioni() {
  const DatabaseWindowOptions& o = DbWindowOptions();
  std::string out;
  auto text = [&](const std::string& t) { out += "\"" + t + "\"\r\n"; };
  auto number = [&](int32_t v) { out += std::to_string(v) + "\r\n"; };
  auto flag = [&](bool b) { out += b ? "#TRUE#\r\n" : "#FALSE#\r\n"; };
  text(o.DatabaseName);
  text(o.GridFontName);
  number(o.GridFontSize);
  flag(o.GridFontBold);
  flag(o.GridFontItalic);
  number(o.GridBackColor);
  number(o.GridForeColor);
  number(o.ExplorerBackColor);
  number(o.ExplorerForeColor);
  number(o.AlternateRowColor);
  number(o.SortColumn);
  number(o.GridFontSize);
  flag(o.SortDescending);
  text(o.ExplorerFontName);
  number(o.ExplorerFontSize);
  flag(o.ExplorerFontBold);
  flag(o.ExplorerFontItalic);
  for (int32_t w : o.ColumnWidths) number(w);
  text(o.ExplorerFolder);
  text(o.ComputerLabel);
  text(o.SpareText);
  number(o.SpareNumber1);
  number(o.SpareNumber2);
  flag(o.SpareFlag1);
  flag(o.SpareFlag2);
  os::WriteFileAtomic(Paths().DatabaseOptionsPath, out);
}

void ApplyDBOpzioni() {
  const DatabaseWindowOptions& o = DbWindowOptions();
  emit songdb::Events().DisplayOptionsApplied(o);
  emit songdb::Events().DatabaseNameShown(o.DatabaseName);
  emit songdb::Events().ComputerNameShown(o.ComputerLabel);
}

}  // namespace dbw
}  // namespace tb
