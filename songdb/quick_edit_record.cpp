/*
 * Reads, saves, deletes and duplicates one song row, and converts the texts the quick edit shows
 * to and from their stored form. Saving runs key and genre through the apostrophe filter and the
 * marks through SongMarksText, and loading reverses the marks and key conversions. The three
 * writing functions each open a Transaction first and call Commit last, so leaving early by return
 * or exception undoes their work.
 */
#include "songdb/quick_edit_record.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "core/cp1252.h"
#include "songdb/cell_editor_rules.h"
#include "songdb/song_tables.h"

namespace tb {
namespace {

// Commits when told, rolls back otherwise: a failure part-way leaves the rows as they were.
class Transaction {
 public:
  // A named savepoint also works inside a transaction the caller has already begun, where a plain
  // BEGIN would fail in SQLite.
  explicit Transaction(dao::Database& db) : db_(db) { db_.ExecuteScript("SAVEPOINT tb_quick_edit"); }
  ~Transaction() {
    // SQLite can end the whole transaction itself on some errors, and the savepoint is then gone,
    // so there is nothing to roll back to. ROLLBACK TO keeps the savepoint on the stack, hence the
    // RELEASE after it. Errors are swallowed because this may run while another exception unwinds,
    // and a second one would terminate the program.
    if (open_ && db_.InTransaction()) {
      try {
        db_.ExecuteScript("ROLLBACK TO tb_quick_edit; RELEASE tb_quick_edit");
      } catch (const dao::DaoError&) {
      }
    }
  }
  // A copy would release or roll back the same savepoint a second time.
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    // open_ falls only after the release succeeds; if it throws, the destructor still rolls back.
    db_.ExecuteScript("RELEASE tb_quick_edit");
    open_ = false;
  }

 private:
  dao::Database& db_;
  bool open_ = true;
};

std::string Upper(std::string_view text) {
  std::string s(text);
  // The unsigned char cast matters for bytes above 127: a negative char passed to toupper is
  // undefined behaviour.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "-" is the key box's "no key", stored as four bytes 255 as the other writers store it.
dao::Value KeyValue(const std::string& key) {
  return dao::Value::Blob(key == "-" ? std::string(4, '\xff') : Utf8ToCp1252(key));
}

}  // namespace

SongMarks ReadSongMarks(std::string_view flags) {
  SongMarks m;
  // Karaoke counts only in first place, the other two marks anywhere: "XK" gives no mark, "+,F"
  // gives Favourite and Mp3Plus.
  m.Karaoke = !flags.empty() && (flags[0] == 'K' || flags[0] == 'Y');
  m.Favourite = flags.find('F') != std::string_view::npos;
  m.Mp3Plus = flags.find('+') != std::string_view::npos;
  return m;
}

std::string SongMarksText(const SongMarks& marks) {
  std::string text;
  // The comma goes in only when a mark is already there, so F and + without K give "F,+" with no
  // leading comma.
  const auto add = [&](bool on, const char* mark) {
    if (!on) return;
    if (!text.empty()) text += ',';
    text += mark;
  };
  add(marks.Karaoke, "K");
  add(marks.Favourite, "F");
  add(marks.Mp3Plus, "+");
  return text;
}

std::optional<QuickEditRecord> LoadSongRecord(dao::Database& db, int64_t id) {
  dao::Recordset rs = db.OpenRecordset(
      "SELECT Title, Author, Interpreter, File, SongList, Karaoke, Extra1, Extra3, Media, TextFile "
      "FROM Songs WHERE ID = ?1",
      {dao::Value(id)});
  if (rs.Eof()) return std::nullopt;
  // The import leaves the columns it has nothing for NULL: they read as "not stored".
  const auto text = [&](const char* name) { return rs.Fields(name).TextOrEmpty(); };
  QuickEditRecord r;
  r.Title = text("Title");
  r.Author = text("Author");
  r.Interpreter = text("Interpreter");
  r.File = text("File");
  const dao::Value& list = rs.Fields("SongList");
  r.SongList = list.IsEmpty() ? 0 : static_cast<int32_t>(list.AsLong());
  r.Marks = ReadSongMarks(text("Karaoke"));
  r.Key = KeyText(rs.Fields("Extra1"));
  // KeyText's "-" becomes empty here so that a missing key follows the same "not stored" rule as
  // the other texts.
  if (r.Key == "-") r.Key.clear();
  r.Genre = text("Extra3");
  r.Media = text("Media");
  r.TextFile = text("TextFile");
  return r;
}

bool SaveQuickEditRecord(dao::Database& db, int64_t id, const QuickEditRecord& record, bool fileChosen) {
  std::vector<std::pair<const char*, dao::Value>> columns = {
      {"Title", dao::Value(record.Title)},
      {"Interpreter", dao::Value(record.Interpreter)},
      {"Author", dao::Value(record.Author)},
      {"SongList", dao::Value(int64_t{record.SongList})},
      {"Karaoke", dao::Value(SongMarksText(record.Marks))},
      {"Extra1", KeyValue(WithoutApostrophes(record.Key))},
      {"Extra3", dao::Value(WithoutApostrophes(record.Genre))},
      {"Media", dao::Value(record.Media)},
      {"TextFile", dao::Value(record.TextFile)}};
  if (fileChosen) columns.emplace_back("File", dao::Value(record.File));
  Transaction t(db);
  int64_t changed = 0;
  // Each column gets its own UPDATE, and only names from the fixed list above enter the SQL text.
  // The counts are summed, so an unknown id adds nothing and the result is false.
  for (const auto& [name, value] : columns)
    changed += db.Execute(std::string("UPDATE Songs SET ") + name + " = ?1 WHERE ID = ?2", {value, dao::Value(id)});
  t.Commit();
  return changed > 0;
}

void DeleteSongRecord(dao::Database& db, int64_t id) {
  Transaction t(db);
  db.Execute("DELETE FROM Songs WHERE ID = ?1", {dao::Value(id)});
  db.Execute("DELETE FROM Locatori WHERE ID_Song = ?1", {dao::Value(id)});
  t.Commit();
}

int64_t DuplicateSongRecord(dao::Database& db, int64_t id, int32_t list) {
  std::string names;
  for (const dao::FieldDef& f : db.TableDefs("Songs").Fields()) {
    // Leaving ID out lets SQLite assign a fresh one. The names come from the table itself, so a
    // column added to Songs later is copied without a change here.
    if (Upper(f.Name) == "ID") continue;
    if (!names.empty()) names += ", ";
    names += dao::QuoteIdentifier(f.Name);
  }
  Transaction t(db);
  // With no source row nothing is inserted, and the return of 0 ends the still open transaction by
  // rolling back.
  if (db.Execute("INSERT INTO Songs (" + names + ") SELECT " + names + " FROM Songs WHERE ID = ?1",
                 {dao::Value(id)}) == 0)
    return 0;
  // Must be read before the Locatori insert below, which would replace the last rowid.
  const int64_t newId = db.Scalar("SELECT last_insert_rowid()").AsLong();
  if (list != 0) db.Execute("UPDATE Songs SET SongList = ?1 WHERE ID = ?2", {dao::Value(int64_t{list}), dao::Value(newId)});
  if (db.TableExists("Locatori")) {
    std::string locators;
    for (const dao::FieldDef& f : db.TableDefs("Locatori").Fields()) {
      // Column names are case-insensitive in SQLite, so ID_Song and ID_SONG both have to match; a
      // miss would list the column twice.
      if (Upper(f.Name) == "ID_SONG") continue;
      locators += ", " + dao::QuoteIdentifier(f.Name);
    }
    db.Execute("INSERT INTO Locatori (ID_Song" + locators + ") SELECT ?2" + locators +
                   " FROM Locatori WHERE ID_Song = ?1",
               {dao::Value(id), dao::Value(newId)});
  }
  t.Commit();
  return newId;
}

std::string WithoutApostrophes(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != '\'') s += c;
  return s;
}

int32_t KeyTransposeValue(std::string_view text) {
  // Clamping comes before the cast, so a huge number cannot overflow the int: "20" gives 12 and
  // "12.4" also gives 12, while "2.5" rounds to 2 and "3.5" to 4.
  const double value = std::clamp(dbw::LeadingNumber(std::string(text)), -12.0, 12.0);
  return static_cast<int32_t>(std::nearbyint(value));  // the default rounding: halves to even
}

bool TextLinkAccepted(const std::string& path, uint64_t size) {
  // The length test keeps size() - 3 from wrapping round on shorter paths. Only the last three
  // characters are compared, in any case.
  const bool txt = path.size() >= 3 && Upper(path.substr(path.size() - 3)) == "TXT";
  return !txt || size < 65535;
}

}  // namespace tb
