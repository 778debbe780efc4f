// The case- and accent-folding LIKE against a song title of 255 characters, with patterns
// whose wildcards a naive matcher would try in every combination.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "bench/bench_main.h"
#include "platform/dao/text_fold.h"

namespace {

// One statement "SELECT title LIKE pattern" on a connection with the folding LIKE.
class FoldedLike {
 public:
  FoldedLike(const std::string& title, const std::string& pattern) : title_(title), pattern_(pattern) {
    sqlite3_open(":memory:", &db_);
    tb::dao::RegisterTextFolding(db_);
    sqlite3_prepare_v2(db_, "SELECT ?1 LIKE ?2", -1, &stmt_, nullptr);
    sqlite3_bind_text(stmt_, 1, title_.data(), static_cast<int>(title_.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt_, 2, pattern_.data(), static_cast<int>(pattern_.size()), SQLITE_STATIC);
  }
  ~FoldedLike() {
    sqlite3_finalize(stmt_);
    sqlite3_close(db_);
  }
  int Run() {
    sqlite3_step(stmt_);
    const int r = sqlite3_column_int(stmt_, 0);
    sqlite3_reset(stmt_);
    return r;
  }

 private:
  std::string title_, pattern_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

// "%a%a...%b": a title the pattern almost matches everywhere and finally does not.
void BM_FoldedLikeWildcards(benchmark::State& state) {
  std::string pattern;
  for (int i = 0; i < state.range(0); ++i) pattern += "%a";
  FoldedLike like(std::string(255, 'a'), pattern + "%b");
  for (auto _ : state) benchmark::DoNotOptimize(like.Run());
}
BENCHMARK(BM_FoldedLikeWildcards)->DenseRange(1, 4)->Arg(12)->Unit(benchmark::kMicrosecond);

// "%aaa...ab": every step back after the "%" retries the long run, the longest work any
// pattern of that length can cost.
void BM_FoldedLikeLongRunAfterWildcard(benchmark::State& state) {
  FoldedLike like(std::string(255, 'a'), "%" + std::string(state.range(0), 'a') + "b");
  for (auto _ : state) benchmark::DoNotOptimize(like.Run());
}
BENCHMARK(BM_FoldedLikeLongRunAfterWildcard)->Arg(16)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
