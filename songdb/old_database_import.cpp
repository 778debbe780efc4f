#include "songdb/old_database_import.h"

#include <cfenv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "core/cp1252.h"
#include "core/dialog_box.h"
#include "core/file_dialogs.h"
#include "core/named_paths.h"
#include "core/text_helpers.h"
#include "platform/dao/database.h"
#include "platform/dao/database_files.h"
#include "platform/dao/jet_reader.h"
#include "songdb/chosen_files_import.h"
#include "songdb/database_controls.h"
#include "songdb/database_files.h"
#include "songdb/database_path.h"
#include "songdb/midi_file_info.h"
#include "songdb/song_file_info.h"
#include "songdb/song_record_insertion.h"
#include "songdb/song_tables.h"
#include "songdb/songdb_events.h"

namespace tb {
namespace {

using E = SongFileInfoRecord;

const std::string kUnset16(16, '\xFF'), kUnset32(32, '\xFF');

// A failure of one row: the import stops and the working database stays as it was.
[[noreturn]] void Fail(int number, const std::string& why) { throw dao::DaoError(number, why); }

const std::string& At(const dao::JetTable& t, const std::vector<std::string>& row, size_t position) {
  if (position >= row.size() || position >= t.columns.size()) Fail(dao::kItemNotFound, "Item not found in this collection.");
  return row[position];
}

// A text of the source as UTF-8, and a byte-coded one (per-channel values) as its bytes.
std::string TextOf(const dao::JetTable& t, const std::string& value) { return t.textBytes ? Cp1252ToUtf8(value) : value; }
std::string BytesOf(const dao::JetTable& t, const std::string& value) { return t.textBytes ? value : Utf8ToCp1252(value); }

// Whether a whole number of the value fits 64 bits.
bool FitsWhole(double value) { return std::isfinite(value) && std::fabs(value) < 9.2e18; }

int64_t Whole(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !FitsWhole(value)) Fail(dao::kTypeMismatch, "Type mismatch: '" + text + "'");
  std::fesetround(FE_TONEAREST);
  return static_cast<int64_t>(std::nearbyint(value));
}

// The number at the start of the text, 0 for none.
int64_t Leading(const std::string& text) {
  const double value = std::strtod(text.c_str(), nullptr);
  std::fesetround(FE_TONEAREST);
  return FitsWhole(value) ? static_cast<int64_t>(std::nearbyint(value)) : 0;
}

std::string MaskList(int64_t mask) {
  std::string list;
  for (int channel = 1; channel <= 16; ++channel) {
    if (mask & (int64_t{1} << (channel - 1))) list += (list.empty() ? "" : ",") + std::to_string(channel);
  }
  return list;
}

// Per-channel bytes of the 4.x layout, one per channel, in the current coding.
std::string Coded(const std::string& bytes, size_t channels, int (*code)(int)) {
  if (bytes.empty()) return std::string(channels, '\xFF');
  std::string out(channels, '\xFF');
  for (size_t n = 0; n < channels && n < bytes.size(); ++n) out[n] = char(code(static_cast<unsigned char>(bytes[n])));
  return out;
}
int ProgramCode(int c) { return c <= 127 ? c + 1 : 255; }
int VolumeCode(int c) {
  if (c == 255) return 255;
  std::fesetround(FE_TONEAREST);
  return std::clamp(static_cast<int>(std::nearbyint(c * 0.58)), 1, 100);
}
int DynamicsCode(int c) { return c == 255 ? 255 : c < 36 ? 1 : std::clamp(c - 35, 1, 127); }

int ListOf4x(int64_t n) {
  if (n >= 0 && n <= 39) return int(10 * (n % 4) + n / 4 + 1);
  if (n == 40) return 0;
  Fail(dao::kTypeMismatch, "List " + std::to_string(n) + " out of range");
}

std::string UpperLastFour(const std::string& path) { return AsciiUpper(path.substr(path.size() - std::min<size_t>(path.size(), 4))); }

std::string FailureText(OldDatabaseFamily family, int number) {
  return (family == OldDatabaseFamily::V55 ? "Failed or damaged database- Error #" : "Failed - Error #") + std::to_string(number);
}

}  // namespace

OldDatabaseFamily OldDatabaseFamilyOf(const std::string& path) {
  const std::string e4 = UpperLastFour(path);
  if (e4 == "TB45" || e4 == "TB46" || e4 == "TB47") return OldDatabaseFamily::Pro4x;
  if (e4 == "5PDB" || e4 == "B5DB") return OldDatabaseFamily::V50;
  if (e4 == "5PRO") return OldDatabaseFamily::V55;
  return OldDatabaseFamily::None;
}

void ImportTblSongs(dao::Database& target, const dao::JetTable& t, bool skipPcg) {
  for (const std::vector<std::string>& row : t.rows) {
    const std::string file = TextOf(t, At(t, row, 3));
    const int64_t flags = Whole(At(t, row, 7));
    SongFileInfo().reset();
    CheckFromTb47(file, (flags & 8) ? "Y" : "N");
    SongDataRow r;
    r.SongList = ListOf4x(Whole(At(t, row, 1)));
    r.Ordine = Whole(At(t, row, 2));
    r.File = file;
    r.Title = TextOf(t, At(t, row, 4));
    r.Interpreter = TextOf(t, At(t, row, 5));
    r.Author = TextOf(t, At(t, row, 6));
    r.ChOff = MaskList(Whole(At(t, row, 8)));
    r.Transpose = Whole(At(t, row, 9));
    r.Tempo = Whole(At(t, row, 12));
    r.TempoP = r.Tempo + Whole(At(t, row, 11));
    r.Karaoke = SongFileInfo()[E::kKaraoke];
    r.Type = SongFileInfo()[E::kType];
    r.TrackPCG = r.TrackVol = r.TrackRev = r.TrackCho = r.TrackMDL = kUnset16;
    r.TrackBANK = kUnset32;
    if (!skipPcg) {
      const std::string sounds = BytesOf(t, row.size() > 15 ? row[15] : "");
      if (!sounds.empty()) {
        for (size_t n = 0; n < 16; ++n) {
          const auto byte = [&](size_t at) { return at < sounds.size() ? static_cast<unsigned char>(sounds[at]) : 255; };
          r.TrackPCG[n] = char(ProgramCode(byte(3 * n + 2)));
          r.TrackBANK[n] = char(ProgramCode(byte(3 * n)));
          r.TrackBANK[16 + n] = char(ProgramCode(byte(3 * n + 1)));
        }
      }
      r.TrackVol = Coded(BytesOf(t, row.size() > 16 ? row[16] : ""), 16, VolumeCode);
      r.TrackMDL = Coded(BytesOf(t, row.size() > 21 ? row[21] : ""), 16, DynamicsCode);
    }
    AddDataRow(target, r);
  }
}

void ImportOldSongsTable(dao::Database& target, const dao::JetTable& t) {
  const auto field = [&](const std::vector<std::string>& row, const char* name, bool required) -> std::string {
    const int at = t.IndexOf(name);
    if (at < 0 || size_t(at) >= row.size()) {
      if (required) Fail(dao::kItemNotFound, std::string("Item not found in this collection: ") + name);
      return {};
    }
    return TextOf(t, row[size_t(at)]);
  };
  for (const std::vector<std::string>& row : t.rows) {
    SongDataRow r;
    r.SongList = Whole(field(row, "SongList", true));
    r.Title = field(row, "Title", true);
    r.Interpreter = field(row, "Interpreter", false);
    r.Author = field(row, "Author", false);
    r.ChOff = field(row, "ChOff", false);
    r.File = field(row, "File", true);
    r.Karaoke = field(row, "Karaoke", false) == "Y" ? "Y" : "N";
    r.Type = field(row, "Type", true);
    r.Tempo = Leading(field(row, "Tempo", false));
    const std::string tempoP = field(row, "TempoP", false);
    r.TempoP = tempoP.empty() ? r.Tempo : Leading(tempoP);
    if ((r.Type == "MID" || r.Type == "KAR") && r.Tempo == 0) r.Tempo = r.TempoP = 120;
    r.Transpose = Leading(field(row, "Transpose", false));
    r.Ordine = Whole(field(row, "ID", true));
    r.TrackPCG = r.TrackVol = r.TrackRev = r.TrackCho = r.TrackMDL = kUnset16;
    r.TrackBANK = kUnset32;
    AddDataRow(target, r);
  }
}

void CopyRowsByName(dao::Database& target, const std::string& table, const dao::JetTable& rows, bool keepId) {
  std::vector<std::pair<size_t, dao::FieldDef>> copied;
  for (const dao::FieldDef& f : target.TableDefs(table).Fields()) {
    const int at = rows.IndexOf(f.Name);
    if (at >= 0 && (keepId || AsciiLower(f.Name) != "id")) copied.emplace_back(size_t(at), f);
  }
  if (copied.empty()) return;
  std::string names, marks;
  for (size_t i = 0; i < copied.size(); ++i) {
    names += (i ? "," : "") + copied[i].second.Name;
    marks += (i ? ",?" : "?") + std::to_string(i + 1);
  }
  const std::string sql = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
  for (const std::vector<std::string>& row : rows.rows) {
    std::vector<dao::Value> values;
    for (const auto& [at, f] : copied) {
      const std::string& text = at < row.size() ? row[at] : std::string();
      if (text.empty()) values.emplace_back();
      else if (f.Type == dao::kBinary) values.push_back(dao::Value::Blob(BytesOf(rows, text)));
      else values.emplace_back(TextOf(rows, text));
    }
    target.Execute(sql, values);
  }
}

DatabaseImportReport ImportOlderVersionDatabase(const std::string& path, bool skipPcg) {
  const OldDatabaseFamily family = OldDatabaseFamilyOf(path);
  if (family == OldDatabaseFamily::None) return {};
  const std::string working = GetDatabasePath(true);
  const std::string copy = working + ".import";
  DatabaseImportReport report;
  std::error_code ec;
  try {
    const dao::JetReader source(path);
    dao::CopyDatabaseFile(working, copy);
    {
      const std::shared_ptr<dao::Database> db = dao::Database::Open(copy);
      db->Execute("BEGIN");
      db->Execute("DELETE FROM Songs");
      db->Execute("DELETE FROM Locatori");
      if (family == OldDatabaseFamily::Pro4x) ImportTblSongs(*db, source.ReadTable("tblSongs"), skipPcg);
      if (family == OldDatabaseFamily::V50) ImportOldSongsTable(*db, source.ReadTable("Songs"));
      if (family == OldDatabaseFamily::V55) {
        CopyRowsByName(*db, "Songs", source.ReadTable("Songs"), true);
        const int number = !source.HasTable("Locatori") ? dao::kTableNotFound
                           : source.ReadTable("Locatori").rows.empty() ? dao::kNoCurrentRecord : 0;
        if (number == dao::kNoCurrentRecord) {
          report = {true, "No markers table found in this collection - exit code #3021", DbText("Warning!")};
        } else if (number) {
          report = {true, FailureText(family, number), DbText("Error!")};
        } else {
          CopyRowsByName(*db, "Locatori", source.ReadTable("Locatori"), true);
        }
      }
      db->Execute("COMMIT");
    }
    ReleaseWorkingCopy();
    dao::CopyDatabaseFile(copy, working);
    report.changed = true;
  } catch (const dao::DaoError& error) {
    report = {false, FailureText(family, error.number), DbText("Error!")};
  }
  std::filesystem::remove(copy, ec);
  BindBothToWorkingCopy();
  emit songdb::Events().ListRefreshRequested();
  return report;
}

std::optional<int> ParseListAnswer(const std::string& answer) {
  const size_t first = answer.find_first_not_of(' '), last = answer.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  int value = 0;
  for (size_t i = first; i <= last; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(answer[i])) || value > 1000) return std::nullopt;
    value = value * 10 + (answer[i] - '0');
  }
  return value;
}

DatabaseImportReport MergeDatabaseList(const std::string& path, int songList) {
  const std::string failed = "No records found or failed  -num.#";
  try {
    const std::shared_ptr<dao::Database> db = DbControls().Data1.HasDatabase() ? DbControls().Data1.GetDatabase()
                                                                              : dao::Database::Open(GetDatabasePath(true));
    emit songdb::Events().MousePauseRequested();
    // Every row or none: a failure takes back what was appended.
    const auto atomically = [&db](const std::function<int64_t()>& append) {
      db->Execute("SAVEPOINT merge_songs");
      try {
        if (append() == 0) Fail(dao::kNoCurrentRecord, "No current record.");
        db->Execute("RELEASE merge_songs");
      } catch (...) {
        db->Execute("ROLLBACK TO merge_songs");
        db->Execute("RELEASE merge_songs");
        throw;
      }
    };
    if (dao::IsValidDatabaseFile(path)) {
      CheckSongDatabaseFile(path);
      std::string names;
      {
        const std::shared_ptr<dao::Database> other = dao::Database::Open(path, true);
        for (const dao::FieldDef& f : db->TableDefs("Songs").Fields()) {
          if (AsciiLower(f.Name) != "id" && other->TableDefs("Songs").HasField(f.Name)) names += (names.empty() ? "" : ",") + f.Name;
        }
      }
      db->Execute("ATTACH DATABASE ?1 AS other", {dao::Value(path)});
      try {
        atomically([&] {
          return db->Execute("INSERT INTO main.Songs (" + names + ") SELECT " + names + " FROM other.Songs" +
                                 (songList >= 1 ? " WHERE SongList = ?1 ORDER BY ID" : " ORDER BY ID"),
                             songList >= 1 ? std::vector<dao::Value>{dao::Value(int64_t{songList})} : std::vector<dao::Value>{});
        });
      } catch (...) {
        db->Execute("DETACH DATABASE other");
        throw;
      }
      db->Execute("DETACH DATABASE other");
    } else {
      dao::JetTable songs = dao::JetReader(path).ReadTable("Songs");
      if (songList >= 1) {
        const int at = songs.IndexOf("SongList");
        std::erase_if(songs.rows, [&](const std::vector<std::string>& r) {
          return at < 0 || size_t(at) >= r.size() || r[size_t(at)] != std::to_string(songList);
        });
      }
      atomically([&] {
        CopyRowsByName(*db, "Songs", songs, false);
        return int64_t(songs.rows.size());
      });
    }
    emit songdb::Events().ListRefreshRequested();
    emit songdb::Events().MouseReadyRequested();
    return {true, "", ""};
  } catch (const dao::DaoError& error) {
    emit songdb::Events().ListRefreshRequested();
    emit songdb::Events().MouseReadyRequested();
    return {false, failed + std::to_string(error.number), DbText("Info")};
  }
}

namespace dbw {

void ImportFrom47_Click() {
  DialogBoxService& box = DialogBox();
  if (box.QueryEx(nullptr,
                  DbText("Import a database from a previous version of tamboro? ") + "\r\n" +
                      DbText(" NB. Pro 4.5, 4.6, 4.7, 5.0, 5.5 ") + "\r\n" + DbText(" and Home 5.0 ") + "\r\n" +
                      DbText(" versions are supported The current database will be overwritten"),
                  DbText("Info"), box.YesNo(), 0, false) != 1) {
    return;
  }
  if (box.QueryEx(nullptr, DbText("It is recommended to back up the current database") + "\r\n" +
                               DbText("Do you want to save the current database now?"),
                  DbText("Info"), box.YesNo(), 0, false) == 1) {
    salvaDB();
  }
  const int skip = box.Query(DbText("Skip the import of ProgramChange and Volumes (Recommended) ") + "\r\n" +
                                 DbText(" Choose NO to import the ProgramChange and the Volumes of the tracks in the database"),
                             box.YesNo(), DbText("Warning!"), 0);
  const std::optional<std::string> path = FileDialogSlot.Get().ShowOpenDialog(
      nullptr, Paths().DatabaseFolderPath + "/tb5.tb5pro",
      "Tamboro 5.5 Database  (*.tb5pro)|*.tb5pro|Tamboro 4.5/4.6/4.7 Database  (*.tb45;*.tb46;*.tb47)|"
      "*.tb45;*.tb46;*.tb47|Tamboro 5.0.0 Database  (*.tb5pdb)|*.tb5pdb|Tamboro Home 5 Database  (*.tb5db)|*.tb5db");
  if (!path || path->empty()) return;
  // Esc on the channel question keeps the channel settings unset, as Yes does.
  const DatabaseImportReport report = ImportOlderVersionDatabase(*path, skip != 2);
  if (!report.text.empty()) box.QueryEx(nullptr, report.text, report.title, box.OKOnly(), 1, false);
}

void PopDBadd_Click(int index) {
  DialogBoxService& box = DialogBox();
  const std::optional<std::string> path =
      FileDialogSlot.Get().ShowOpenDialog(nullptr, Paths().DatabaseFolderPath + "/Select a DB", kDatabaseFileFilter);
  if (path && *path == GetDatabasePath(false)) {
    box.QueryEx(nullptr, "Cancelled / Cannot merge with internal DATABASE!", DbText("Info"), box.OKOnly(), 1, false);
    return;
  }
  int list = 0;
  if (index == 1) {
    for (;;) {
      const std::string answer =
          box.InputQueryEx(nullptr, "Songlist 1..40", DbText("Import a Songlist (concatenate from a database)"),
                           std::to_string(RememberedImportChoices().ImportTargetList), box.OKCancel(), 0, true);
      const std::optional<int> number = ParseListAnswer(answer);
      if (number == 10) {
        box.QueryEx(nullptr, DbText("List F10 is reserved. ") + "\r\n" + DbText(" Choose another list"), DbText("Info"),
                    box.OKOnly(), 1, false);
        continue;
      }
      if (!number || *number < 1 || *number > 40) return;
      list = *number;
      break;
    }
  }
  std::error_code ec;
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return;
  const DatabaseImportReport report = MergeDatabaseList(*path, list);
  if (!report.text.empty()) box.Query(report.text, box.OKOnly(), report.title, 1);
}

}  // namespace dbw
}  // namespace tb
