/*
 * Fills the shared LocatorState for the current and the booked song from their Locatori rows, and
 * the current song's attachments from its .locimg text. Both loads go through ReadLocatorRow,
 * which writes straight into the given table. Database errors end here unreported and leave the
 * entries as they were, so the state has to be cleared before a load.
 */
#include "songdb/song_locators.h"

#include <mutex>
#include <string>
#include <vector>

#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"
#include "platform/dao/database.h"
#include "songdb/database_path.h"
#include "songdb/song_state.h"

namespace tb {
namespace {

// Reads the positions, names and start and end numbers; gives LocStruct ("" when it could
// not be read) and whether the column is missing.
std::string ReadLocatorRow(dao::Database& db, int32_t id, std::array<SongLocator, 12>& table,
                           uint8_t& start, uint8_t& end, bool& noLocStruct) {
  dao::Recordset rs = db.OpenRecordset("Select * from Locatori where ID_SONG = ?1", {dao::Value(id)});
  // Guards one field at a time: a DaoError costs that value and the reads after it go on.
  auto take = [&](auto&& f) {
    try {
      f();
    } catch (const dao::DaoError&) {
    }
  };
  for (int i = 1; i <= 10; ++i) {
    take([&] { table[i].Position = static_cast<int32_t>(rs.Fields("Loc" + std::to_string(i)).AsLong()); });
    take([&] { table[i].Name = rs.Fields("Name" + std::to_string(i)).AsText(); });
  }
  take([&] { start = static_cast<uint8_t>(rs.Fields("StartLoc").AsLong()); });
  take([&] { end = static_cast<uint8_t>(rs.Fields("EndLoc").AsLong()); });
  std::string locStruct;
  noLocStruct = false;
  try {
    locStruct = rs.Fields("LocStruct").AsText();
  } catch (const dao::DaoError& e) {
    // Item-not-found alone means the column is missing. On another error the caller must not
    // append a column that may already exist.
    noLocStruct = e.number == dao::kItemNotFound;
  }
  return locStruct;
}

// The comma-separated values of one attachment line; texts in double quotes.
std::vector<std::string> SplitLine(std::string_view line) {
  std::vector<std::string> values;
  std::string cur;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // Has to come before the plain quote case, or a doubled quote would end the text: "a ""b"",
    // c",2 gives the values a "b", c and 2.
    if (c == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"') cur.push_back('"'), ++i;
    else if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) values.push_back(std::move(cur)), cur.clear();
    else cur.push_back(c);
  }
  // The last value has no comma after it. An empty line therefore gives one empty value, not none.
  values.push_back(cur);
  // \r is in the trim set because lines are cut at \n, which leaves it on the last value of a CRLF
  // line.
  for (std::string& v : values) v = std::string(TrimSpaces(v, " ", " \r"));
  return values;
}

}  // namespace

void LoadSongLocators() {
  LocatorState& s = Locators();
  std::string locStruct;
  try {
    auto db = dao::Database::Open(GetDatabasePath(false));
    bool missing = false;
    locStruct = ReadLocatorRow(*db, CurrentSongSlot().Id, s.Current, s.StartLocator, s.EndLocator, missing);
    // The column is added after the row was read, so this load still goes on with an empty
    // LocStruct and "x" flags.
    if (missing) db->TableDefs("Locatori").Append(dao::CreateField("LocStruct", dao::kText, 255));
  } catch (const dao::DaoError&) {
  }
  // Two flags per locator come first, then in the 30-character form ten third flags. Locator 2 has
  // its flags at offsets 2, 3 and 21.
  if (locStruct.size() == 20 || locStruct.size() == 30) {
    for (size_t i = 1; i <= 10; ++i) {
      s.Current[i].Flag1 = locStruct.substr(2 * i - 2, 1);
      s.Current[i].Flag2 = locStruct.substr(2 * i - 1, 1);
      s.Current[i].Flag3 = locStruct.size() == 30 ? locStruct.substr(19 + i, 1) : "0";
    }
  } else {
    // Another length cannot be split into flags, so the first two become "x"; Flag3 is left alone.
    for (size_t i = 1; i <= 10; ++i) s.Current[i].Flag1 = s.Current[i].Flag2 = "x";
  }
  if (FileExists(LocatorImagesFile(CurrentSongSlot().Id))) LoadLocatorImages();
}

void LoadNextSongLocators() {
  LocatorState& s = Locators();
  try {
    auto db = dao::Database::Open(GetDatabasePath(false));
    bool missing = false;
    // The flags text and a missing column are ignored here; the table is altered by the current
    // song's load alone.
    ReadLocatorRow(*db, NextSongSlot().Id, s.Next, s.NextStartLocator, s.NextEndLocator, missing);
  } catch (const dao::DaoError&) {
  }
}

std::string LocatorImagesFile(int32_t id) {
  return Paths().StoreFolderPath + "/" + std::to_string(id) + ".locimg";
}

std::array<std::optional<LocatorAttachment>, 11> ParseLocatorImages(std::string_view text) {
  std::array<std::optional<LocatorAttachment>, 11> lines;
  size_t start = 0;
  // The index counts lines, including those skipped below, so a short line leaves its own locator
  // empty without moving the later ones up.
  for (size_t i = 1; i <= 10 && start < text.size(); ++i) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::vector<std::string> v = SplitLine(text.substr(start, end - start));
    start = end + 1;
    if (v.size() < 3) continue;
    LocatorAttachment& a = lines[i].emplace();
    a.Path = v[0];
    try {
      // Going through a number normalises the text, "+2" to "2"; stol throws when no number leads,
      // and KeyShift keeps its default.
      a.KeyShift = std::to_string(static_cast<int32_t>(std::stol(v[2])));
    } catch (...) {
    }
  }
  return lines;
}

void LoadLocatorImages() {
  std::string text;
  ReadTextFileQuiet(LocatorImagesFile(CurrentSongSlot().Id), text);
  const auto lines = ParseLocatorImages(text);
  LocatorState& s = Locators();
  for (size_t i = 1; i <= 10; ++i) {
    if (lines[i]) s.Attachments[i] = *lines[i];
  }
}

double LocatorStorageScale() {
  std::lock_guard lock(EngineMutex());
  const SongModel& m = Song();
  return m.SongKind == kMidiSong && !m.msTimeBase ? double{LoadState().MsPerTickFirstTempo} : 1.0;
}

}  // namespace tb
