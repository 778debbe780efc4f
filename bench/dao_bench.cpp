// The case- and accent-folding LIKE against a song title of 255 characters, with patterns
// whose wildcards a naive matcher would try in every combination.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "platform/dao/text_fold.h"

namespace {

// A title the pattern almost matches everywhere and finally does not.
void BM_FoldedLikeWildcards(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  tb::dao::RegisterTextFolding(db);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "SELECT ?1 LIKE ?2", -1, &stmt, nullptr);
  const std::string title(255, 'a');
  std::string pattern;
  for (int i = 0; i < state.range(0); ++i) pattern += "%a";
  pattern += "%b";
  sqlite3_bind_text(stmt, 1, title.data(), static_cast<int>(title.size()), SQLITE_STATIC);
  sqlite3_bind_text(stmt, 2, pattern.data(), static_cast<int>(pattern.size()), SQLITE_STATIC);
  for (auto _ : state) {
    sqlite3_step(stmt);
    benchmark::DoNotOptimize(sqlite3_column_int(stmt, 0));
    sqlite3_reset(stmt);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}
BENCHMARK(BM_FoldedLikeWildcards)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
