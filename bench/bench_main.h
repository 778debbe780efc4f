// The benchmarks' common entry: runs the benchmarks the command line chose and ends with 1
// when one of them could not run; each such benchmark has said why.
#pragma once
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tb::bench {

// The display the command line asked for, noting the benchmarks that stopped with an error.
class FailureNotingReporter : public benchmark::BenchmarkReporter {
 public:
  FailureNotingReporter() : shown_(benchmark::CreateDefaultDisplayReporter()) {}
  bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) failed.push_back(run.benchmark_name() + ": " + run.error_message);
    }
    shown_->ReportRuns(runs);
  }
  void Finalize() override { shown_->Finalize(); }

  std::vector<std::string> failed;

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> shown_;
};

// Times run once per iteration; "of_budget" is the mean run over the budget.
template <typename Run>
void MeasureAgainst(benchmark::State& state, double budgetSeconds, Run run) {
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["of_budget"] = total / double(state.iterations()) / budgetSeconds;
}

inline int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  FailureNotingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const std::string& f : reporter.failed) std::fprintf(stderr, "could not run %s\n", f.c_str());
  return reporter.failed.empty() ? 0 : 1;
}

// The figures a benchmark program prints after its runs, by name.
inline std::map<std::string, double>& Figures() {
  static std::map<std::string, double> figures;
  return figures;
}

// The min / median / max of a benchmark's rounds as its counters and as figures printed at
// the end (under "run name"), which a benchmark that stops past its goal still shows.
inline void MinMedianMax(benchmark::State& state, const std::string& run, const std::string& name, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  const std::pair<const char*, double> parts[] = {{"_min", v.front()}, {"_median", v[v.size() / 2]}, {"_max", v.back()}};
  for (const auto& [suffix, value] : parts) {
    state.counters[name + suffix] = value;
    Figures()[run + " " + name + suffix] = value;
  }
}

// This run's scratch folder, made at the first call; RunWithFigures removes it.
inline const std::filesystem::path& ScratchFolder(const std::string& prefix) {
  static const std::filesystem::path dir = [&] {
    std::filesystem::path d = std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// RunBenchmarks, then the figures printed and the scratch folder removed.
inline int RunWithFigures(int argc, char** argv, const std::filesystem::path& scratch) {
  const int rc = RunBenchmarks(argc, argv);
  for (const auto& [name, value] : Figures()) std::printf("%s: %.3f\n", name.c_str(), value);
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return rc;
}

}  // namespace tb::bench
