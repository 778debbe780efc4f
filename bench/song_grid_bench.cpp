// The song grid over a set list of 100,000 generated songs, against the 50 ms display tick:
// filling it must take under two ticks (100 ms), its first screenful from the database
// under one (50 ms), a type-ahead search under a fifth of one (10 ms), even when nothing
// matches and the walk covers the list twice.
#include <benchmark/benchmark.h>

#include <QObject>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/bench_main.h"
#include "bench/bench_songs.h"
#include "settings/default_settings.h"
#include "settings/program_settings.h"
#include "settings/song_list_layout.h"
#include "songs/grid_finders.h"
#include "songs/pushed_lists.h"
#include "songs/set_list_fill.h"
#include "songs/song_grid.h"
#include "songs/songs_events.h"

namespace {

// Set list 1 holds every song, in memory too; the grid in columns of five rows.
struct BenchList {
  tb::bench::SongDatabase db;
  BenchList() {
    tb::SetDefaultOptions(0);
    tb::Settings().MTTASKMidiEngine = 4;
    tb::SongGrid().SongGridRowsPerColumn = tb::Settings().RowsSlist;
    tb::SongGrid().SongGridColumnCount = *tb::BandColumnCount(tb::Settings().RowsSlist);
    struct : tb::SongListPreloader {
      void SetMainWindowEnabled(bool) override {}
      void ShowNotificationLabel() override {}
      void ShowPreloadProgress(const std::string&, int) override {}
      void EnableNotifyTimer() override {}
    } loader;
    loader.ResizePreloadedLists(tb::bench::kSongs);
    loader.LoadListFromDatabase(1);
    tb::AggiornaFilesPushed(1);
    tb::SongLists().ShownColumns = tb::FilesGrid().Cols();
  }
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

// From the call to the first screenful in the grid; past one tick on average the case fails.
// In the order of the IDs (0) and of the titles (2).
void BM_FirstPageFromDatabase(benchmark::State& state) {
  List();
  tb::FilesGrid().SetRedraw(false);
  tb::SongLists().SongListOrderCode[1] = uint8_t(state.range(0));
  QObject context;
  std::chrono::steady_clock::time_point start, page;
  QObject::connect(&tb::songs::Events(), &tb::songs::SongsEvents::GridFirstPageFilled, &context,
                   [&] { page = std::chrono::steady_clock::now(); });
  double toPage = 0, whole = 0;
  for (auto _ : state) {
    page = {};
    start = std::chrono::steady_clock::now();
    tb::AggiornaFilesDaDB(1);
    const auto end = std::chrono::steady_clock::now();
    if (page == std::chrono::steady_clock::time_point{}) {
      state.SkipWithError("the fill showed no first screenful");
      break;
    }
    toPage += std::chrono::duration<double>(page - start).count();
    whole += std::chrono::duration<double>(end - start).count();
  }
  const double runs = double(std::max<int64_t>(1, state.iterations()));
  state.counters["first_page_ms"] = toPage * 1000 / runs;
  state.counters["whole_ms"] = whole * 1000 / runs;
  state.counters["of_tick"] = toPage / runs / 0.050;
  tb::SongLists().SongListOrderCode[1] = 0;
  if (toPage / runs > 0.050) state.SkipWithError("the first screenful took more than one tick");
}
BENCHMARK(BM_FirstPageFromDatabase)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
