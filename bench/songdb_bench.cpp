// Song database lookups on 100,000 generated songs, against the display tick: each must
// cost under a hundredth of 50 ms (500 us).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "core/named_paths.h"
#include "platform/dao/database.h"
#include "platform/os/special_folders.h"
#include "settings/user_folders.h"
#include "songdb/booked_song.h"
#include "songdb/database_controls.h"
#include "songdb/database_path.h"
#include "songdb/midi_song_params.h"
#include "songdb/song_load_test_engines.h"
#include "songdb/song_state.h"
#include "songdb/song_tables.h"

namespace {

constexpr int kSongs = 100000;

std::string SongPath(int i) { return "/home/user/Music/Karaoke/Artist " + std::to_string(i % 997) +
                                      "/Song number " + std::to_string(i) + ".kar"; }

// One database for the whole run, in a folder of its own.
struct BenchDatabase {
  std::string folder;
  BenchDatabase() {
    folder = std::filesystem::temp_directory_path() / ("tb_songdb_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder + "/res/db");
    std::filesystem::copy_file(tb::os::ProgramFolder() + "/res/db/schema.sql", folder + "/res/db/schema.sql");
    tb::os::SetProgramFolder(folder);
    tb::SetNamedPaths(folder + "/docs");
    tb::CreateDocumentFolders();
    tb::EnsureShippedDatabases();
    auto db = tb::dao::Database::Open(tb::GetDatabasePath(true));
    db->ExecuteScript("BEGIN");
    const tb::dao::Value codes = tb::dao::Value::Blob(std::string("\x51\x41\x01\x11\x22\x33\x44\x55\x66\x77\x21\x0b\x0c\x0d\x0e\x0f", 16));
    for (int i = 1; i <= kSongs; ++i) {
      db->Execute("INSERT INTO Songs (SongList, Title, Interpreter, File, Type, Tempo, TempoP, Transpose, ChOff, "
                  "TrackVol, TrackPan, TrackPCG, Ordine) VALUES (?1, ?2, ?3, ?4, 'KAR', 120, 126, 2, '4,10', ?5, ?5, ?5, ?6)",
                  {i % 40 + 1, "Title " + std::to_string(i), "Artist " + std::to_string(i % 997), SongPath(i),
                   codes, i * 10.0});
    }
    db->ExecuteScript("COMMIT");
  }
  ~BenchDatabase() { std::filesystem::remove_all(folder); }
};

BenchDatabase& Db() {
  static BenchDatabase db;
  return db;
}

void BM_SongIdByFilePath(benchmark::State& state) {
  Db();
  std::mt19937 rng(1);
  tb::dao::DataControl& data = tb::DbControls().MainwData1;
  data.DatabaseName = tb::GetDatabasePath(true);
  for (auto _ : state) {
    data.SetRecordSource("select ID from Songs where File = ?1", {tb::dao::Value(SongPath(rng() % kSongs + 1))});
    data.Refresh();
    benchmark::DoNotOptimize(data.GetRecordset()->Fields("ID").AsLong());
  }
}
BENCHMARK(BM_SongIdByFilePath)->Unit(benchmark::kMicrosecond);

void BM_SongFileById(benchmark::State& state) {
  Db();
  std::mt19937 rng(2);
  for (auto _ : state) benchmark::DoNotOptimize(tb::GetSongFileById(static_cast<int32_t>(rng() % kSongs + 1)));
}
BENCHMARK(BM_SongFileById)->Unit(benchmark::kMicrosecond);

void BM_LoadMidiSongParams(benchmark::State& state) {
  Db();
  std::mt19937 rng(3);
  // The reading is measured, not the players the values go to.
  tb::testing::QuietSongLoadEngines engines;
  tb::AudioPlayerSideSlot.Set(&engines);
  tb::SongLoadMutesSlot.Set(&engines);
  for (auto _ : state) {
    tb::CurrentSongSlot().Id = static_cast<int32_t>(rng() % kSongs + 1);
    tb::LoadMidiSongParams();
  }
  tb::AudioPlayerSideSlot.Set(nullptr);
  tb::SongLoadMutesSlot.Set(nullptr);
}
BENCHMARK(BM_LoadMidiSongParams)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
