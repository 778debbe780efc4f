// The song grid over a set list of 100,000 generated songs, against the 50 ms display tick:
// filling it must take under two ticks (100 ms), a type-ahead search under a fifth of one
// (10 ms), even when nothing matches and the walk covers the list twice.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dao/database.h"
#include "platform/os/special_folders.h"
#include "settings/default_settings.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"
#include "settings/user_folders.h"
#include "songdb/database_path.h"
#include "songdb/song_tables.h"
#include "songs/grid_finders.h"
#include "songs/pushed_lists.h"
#include "songs/set_list_fill.h"
#include "songs/song_grid.h"

namespace {

constexpr int kSongs = 100000;

// One database whose set list 1 holds every song, the grid in columns of five rows.
struct BenchList {
  std::string folder;
  BenchList() {
    folder = std::filesystem::temp_directory_path() / ("tb_song_grid_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder + "/res/db");
    std::filesystem::copy_file(tb::os::ProgramFolder() + "/res/db/schema.sql", folder + "/res/db/schema.sql");
    tb::os::SetProgramFolder(folder);
    tb::SetNamedPaths(folder + "/docs");
    tb::CreateDocumentFolders();
    tb::EnsureShippedDatabases();
    tb::SetDefaultOptions(0);
    tb::Settings().MTTASKMidiEngine = 4;
    tb::SongGrid().SongGridRowsPerColumn = tb::Settings().RowsSlist;
    tb::SongGrid().SongGridColumnCount = *tb::BandColumnCount(tb::Settings().RowsSlist);
    auto db = tb::dao::Database::Open(tb::GetDatabasePath(true));
    db->ExecuteScript("BEGIN");
    for (int i = 1; i <= kSongs; ++i) {
      db->Execute("INSERT INTO Songs (SongList, Title, Interpreter, File, Type, Karaoke, Tempo) "
                  "VALUES (1, ?1, ?2, ?3, ?4, ?5, 120)",
                  {"Song title number " + std::to_string(i), "Artist " + std::to_string(i % 997),
                   "/home/user/Music/Karaoke/Artist " + std::to_string(i % 997) + "/Song " + std::to_string(i) + ".kar",
                   i % 3 == 0 ? "MP3" : "KAR", i % 7 == 0 ? "K,F" : "K"});
    }
    db->ExecuteScript("COMMIT");
    struct : tb::SongListPreloader {
      void SetMainWindowEnabled(bool) override {}
      void ShowNotificationLabel() override {}
      void ShowPreloadProgress(const std::string&, int) override {}
      void EnableNotifyTimer() override {}
    } loader;
    loader.ResizePreloadedLists(kSongs);
    loader.LoadListFromDatabase(1);
    tb::AggiornaFilesPushed(1);
    tb::SongLists().ShownColumns = tb::FilesGrid().Cols();
  }
  ~BenchList() { std::filesystem::remove_all(folder); }
};

BenchList& List() {
  static BenchList list;
  return list;
}

// The list dispatcher switches the grid's redrawing off around every fill.
void BM_FillFromDatabase(benchmark::State& state) {
  List();
  tb::FilesGrid().SetRedraw(false);
  for (auto _ : state) {
    tb::AggiornaFilesDaDB(1);
    benchmark::DoNotOptimize(tb::FilesGrid().Cols());
  }
  state.counters["songs"] = double(tb::CountListedFiles());
}
BENCHMARK(BM_FillFromDatabase)->Unit(benchmark::kMillisecond);

void BM_FillFromMemory(benchmark::State& state) {
  List();
  tb::FilesGrid().SetRedraw(false);
  for (auto _ : state) {
    tb::AggiornaFilesPushed(1);
    benchmark::DoNotOptimize(tb::FilesGrid().Cols());
  }
  state.counters["songs"] = double(tb::CountListedFiles());
}
BENCHMARK(BM_FillFromMemory)->Unit(benchmark::kMillisecond);

// From the top, for a title near the end, and for one that is not there (two walks).
void BM_TypeAheadPrefix(benchmark::State& state) {
  List();
  const std::string typed = state.range(0) == 0 ? "songtitlenumber99999" : "zz";
  for (auto _ : state) benchmark::DoNotOptimize(tb::FindNextByTypedPrefix(typed, 0, 0));
}
BENCHMARK(BM_TypeAheadPrefix)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TypeAheadContaining(benchmark::State& state) {
  List();
  const std::string typed = state.range(0) == 0 ? "number99999" : "zz";
  for (auto _ : state) benchmark::DoNotOptimize(tb::FindNextContainingTypedText(typed, 0, 0));
}
BENCHMARK(BM_TypeAheadContaining)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TypeAheadKeyLetter(benchmark::State& state) {
  List();
  for (auto _ : state) benchmark::DoNotOptimize(tb::FindNextByKeyLetter('q', 0, 0));
}
BENCHMARK(BM_TypeAheadKeyLetter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
