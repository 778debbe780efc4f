// The song database the benchmarks measure against: 100,000 generated songs, every one in
// set list 1, with the per-song settings a MIDI song keeps.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/named_paths.h"
#include "platform/dao/database.h"
#include "platform/os/special_folders.h"
#include "settings/user_folders.h"
#include "songdb/database_path.h"
#include "songdb/song_tables.h"

namespace tb::bench {

constexpr int kSongs = 100000;

inline std::string SongPath(int i) {
  return "/home/user/Music/Karaoke/Artist " + std::to_string(i % 997) + "/Song number " + std::to_string(i) + ".kar";
}

// Songs 1 to kSongs: a third of them MP3, every seventh a favourite.
inline void InsertSongs(dao::Database& db) {
  db.ExecuteScript("BEGIN");
  const dao::Value codes = dao::Value::Blob(std::string("\x51\x41\x01\x11\x22\x33\x44\x55\x66\x77\x21\x0b\x0c\x0d\x0e\x0f", 16));
  for (int i = 1; i <= kSongs; ++i) {
    db.Execute("INSERT INTO Songs (SongList, Title, Interpreter, File, Type, Karaoke, Tempo, TempoP, Transpose, "
               "ChOff, TrackVol, TrackPan, TrackPCG, Ordine) "
               "VALUES (1, ?1, ?2, ?3, ?4, ?5, 120, 126, 2, '4,10', ?6, ?6, ?6, ?7)",
               {"Song title number " + std::to_string(i), "Artist " + std::to_string(i % 997), SongPath(i),
                i % 3 == 0 ? "MP3" : "KAR", i % 7 == 0 ? "K,F" : "K", codes, i * 10.0});
  }
  db.ExecuteScript("COMMIT");
}

// A program folder of its own holding the schema, the user folders under it and the
// working database with the songs; removed at the end of the run.
struct SongDatabase {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tb_bench_songs_" + std::to_string(::getpid()));
  SongDatabase() {
    std::filesystem::create_directories(folder / "res/db");
    std::filesystem::copy_file(os::ProgramFolder() + "/res/db/schema.sql", folder / "res/db/schema.sql");
    os::SetProgramFolder(folder.string());
    SetNamedPaths((folder / "docs").string());
    CreateDocumentFolders();
    EnsureShippedDatabases();
    InsertSongs(*dao::Database::Open(GetDatabasePath(true)));
  }
  ~SongDatabase() { std::filesystem::remove_all(folder); }
};

}  // namespace tb::bench
