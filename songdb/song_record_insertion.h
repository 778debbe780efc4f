#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/dao_value.h"

namespace tb::dao {
class Database;
}

namespace tb {

// The import frame's choices that shape a new row.
struct ImportRecordOptions {
  int targetList = 1;                  // 1 to 40
  bool titleFromFileName = false;      // CheckNomeTitolo
  bool interpreterFromFolder = false;  // CheckFolderInt
  std::string mutedChannels;           // labelCH: "3,10", MID and KAR only
};

// Appends the classified file (SongFileInfo()) as a Songs row of the target list and gives
// its ID; Ordine is ID x 10, set with the insert in one step. A junk or empty title (or the
// title box) becomes the file name without its extension, also in SongFileInfo().
int64_t AddImportedSongRecord(dao::Database& db, const std::string& path, const std::string& fileName,
                              const ImportRecordOptions& options);

// The rows of one run of imported files, as AddImportedSongRecord writes them, several to one
// insert: running a statement costs SQLite about as much again as the row it writes. The rows
// keep their order; written counts the rows written.
class ImportedSongRows {
 public:
  ImportedSongRows(dao::Database& db, int64_t& written);
  // The classified file's row, written by the next Flush at the latest; rows held before it may
  // be written here, and fail as in Flush.
  void Add(const std::string& path, const std::string& fileName, const ImportRecordOptions& options);
  // Writes the rows held. Where an insert fails, the rows before the failing one are written as
  // one by one they would be, and the error goes on.
  void Flush();

 private:
  using Columns = std::vector<std::pair<std::string, dao::Value>>;
  static constexpr size_t kRowsPerInsert = 16;
  void Write(std::vector<Columns>::iterator first, std::vector<Columns>::iterator last);
  dao::Database& db_;
  int64_t& written_;
  const bool nullForMissing_;  // a missing tempo or author is Null in this table
  const bool triggers_;        // the table has triggers: its rows are written one by one
  std::vector<Columns> held_;  // rows of the same columns
};

// A web-video row whose tags the caller knows.
int64_t AddSongRecordFromTags(dao::Database& db, int targetList, const std::string& link, const std::string& title,
                              const std::string& artist, const std::string& author, const std::string& key);

// A row from explicit values, as an older database or a playlist gives them. Volume 100 and
// tempos of 0 keep the table's defaults; per-channel texts are byte-coded (empty: default).
struct SongDataRow {
  int64_t SongList = 0;
  std::string Title, Author, Interpreter, File, Karaoke, Type, ChOff;
  int64_t Tempo = 0, TempoP = 0, Transpose = 0, Ordine = 0, Volume = 100;
  std::string TrackPCG, TrackBANK, TrackVol, TrackRev, TrackCho, TrackMDL;
};
int64_t AddDataRow(dao::Database& db, const SongDataRow& row);

}  // namespace tb
