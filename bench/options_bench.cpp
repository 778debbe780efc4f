// Reads and writes the options file of 488 rows, as every start, every ApplyOptions and
// every confirmed options window does.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/bench_main.h"
#include "core/named_paths.h"
#include "settings/default_settings.h"
#include "settings/options_file.h"
#include "settings/program_settings.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own holding a file of the defaults, removed at exit.
struct TempFolder {
  TempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "tboptbenchXXXXXX").string();
    dir = mkdtemp(tmpl.data());
    tb::Paths().OptionsFilePath = dir + "/tbopt.ini";
    tb::SetDefaultOptions(0);
    tb::SaveOptions();
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir;
};

void UseTempFolder() { static TempFolder folder; }

void BM_LoadOptions(benchmark::State& state) {
  UseTempFolder();
  for (auto _ : state) {
    tb::LoadOptions(9999, false);
    benchmark::DoNotOptimize(tb::Settings().TimerAccuracy);
  }
}
BENCHMARK(BM_LoadOptions);

void BM_SaveOptions(benchmark::State& state) {
  UseTempFolder();
  for (auto _ : state) tb::SaveOptions();
}
BENCHMARK(BM_SaveOptions);

void BM_FormatOptionsFile(benchmark::State& state) {
  UseTempFolder();
  for (auto _ : state) benchmark::DoNotOptimize(tb::FormatOptionsFile());
}
BENCHMARK(BM_FormatOptionsFile);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
