// The song database window's tools on the 100,000 generated songs, against the display tick
// (50 ms): one field set over the whole query within four ticks, a title conversion of a full
// page (18,000 rows) within four, the duplicate query within two, the per-list counts within
// one; and 1,000 song files copied and verified within 1.5 times what cp takes for the same
// files in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_main.h"
#include "bench/bench_songs.h"
#include "core/dialog_box.h"
#include "songdb/database_controls.h"
#include "songdb/database_grid.h"
#include "songdb/database_window_options.h"
#include "songdb/duplicate_finder.h"
#include "songdb/field_text_conversions.h"
#include "songdb/set_list_moves.h"
#include "songdb/song_files.h"
#include "songdb/split_merge_tools.h"

namespace {

constexpr double kTickMs = 50;

tb::bench::SongDatabase& Db() {
  static tb::bench::SongDatabase db;
  return db;
}

// The user's yes to every question the tools ask.
class YesBox : public tb::DialogBoxView {
 public:
  YesBox() { tb::SetDialogBoxView(this); }
  ~YesBox() override { tb::SetDialogBoxView(nullptr); }
  int QueryEx(void*, const std::string&, const std::string&, const std::string&, int, bool) override { return 1; }
  tb::InputAnswer InputQueryEx(void*, const std::string&, const std::string&, const std::string& input, const std::string&,
                           int, bool) override {
    return {1, input};
  }
  bool LastFlashing() const override { return false; }
};

struct Grid {
  Grid() {
    Db();
    std::string name;
    tb::dbw::DBOpzioniDefault(name);
    tb::DbControls().Data1.DatabaseName = tb::GetDatabasePath(true);
    grid.RefreshList("");
  }
  YesBox yes;
  tb::dbw::DatabaseGrid grid{tb::DbControls().Data1};
};

// A step measured against a number of display ticks: "of_budget" at most 1 is within them.
template <typename Step>
void InTicks(benchmark::State& state, double ticks, Step step) {
  tb::bench::MeasureAgainst(state, ticks * kTickMs / 1000, step);
}

void BM_SetOneFieldOverTheWholeQuery(benchmark::State& state) {
  Grid g;
  static int n = 0;  // every run writes values the records do not hold yet
  InTicks(state, 4, [&] {
    g.grid.State().WholeGridSelected = true;
    if (!tb::dbw::MultiAggiornaCampo(g.grid, "Genre " + std::to_string(++n), "EXTRA3", nullptr))
      state.SkipWithError("nothing was written");
  });
}
BENCHMARK(BM_SetOneFieldOverTheWholeQuery)->Unit(benchmark::kMillisecond);

void BM_TitleConversionOfAPage(benchmark::State& state) {
  Grid g;
  if (g.grid.Model().Rows() != 18001) state.SkipWithError("the page does not hold 18,000 rows");
  static uint8_t mode = 0;  // every run goes on from the texts the last one left
  InTicks(state, 4, [&] {
    g.grid.State().WholeGridSelected = true;
    tb::dbw::TitleToUppercase(g.grid, mode, nullptr);  // upper case, then first capitals, in turn
    mode = mode == 0 ? 1 : 0;
  });
}
BENCHMARK(BM_TitleConversionOfAPage)->Unit(benchmark::kMillisecond);

void BM_DuplicateQuery(benchmark::State& state) {
  Grid g;
  InTicks(state, 2, [&] { tb::dbw::Check_Duplicati(g.grid, {"Title", "ID", 0}); });
}
BENCHMARK(BM_DuplicateQuery)->Unit(benchmark::kMillisecond);

void BM_PerListCounts(benchmark::State& state) {
  Db();
  InTicks(state, 1, [] { tb::CountSonglistItem(); });
  if (tb::SongListCounts()[1] != tb::bench::kSongs) state.SkipWithError("list 1 was not counted");
}
BENCHMARK(BM_PerListCounts)->Unit(benchmark::kMillisecond);

// 1,000 song files of 256 KB copied, verified and synced as the copy frame does, against cp
// copying the same files.
void BM_VerifiedCopyAgainstCp(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path root = Db().folder / "copies";
  const fs::path from = root / "from", ours = root / "ours", theirs = root / "cp";
  fs::create_directories(from);
  const std::string bytes(256 * 1024, '\x5a');
  for (int i = 0; i < 1000; ++i) std::ofstream(from / ("song " + std::to_string(i) + ".mp3"), std::ios::binary) << bytes;
  double oursSeconds = 0, cpSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(ours);
    fs::remove_all(theirs);
    fs::create_directories(ours);
    fs::create_directories(theirs);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    tb::VerifiedCopies copies;
    for (const auto& entry : fs::directory_iterator(from)) {
      if (!copies.Copy(entry.path().string(), (ours / entry.path().filename()).string()))
        state.SkipWithError("a copy failed");
    }
    if (!copies.Sync()) state.SkipWithError("the copies were not synced");
    const auto mid = std::chrono::steady_clock::now();
    state.PauseTiming();
    const auto cpStart = std::chrono::steady_clock::now();
    if (std::system(("cp " + from.string() + "/*.mp3 " + theirs.string()).c_str()) != 0) state.SkipWithError("cp failed");
    cpSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - cpStart).count();
    state.ResumeTiming();
    oursSeconds += std::chrono::duration<double>(mid - start).count();
  }
  state.counters["ratio_to_cp"] = oursSeconds / cpSeconds;
  state.counters["ratio_limit"] = 1.5;
  fs::remove_all(root);
}
BENCHMARK(BM_VerifiedCopyAgainstCp)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
