// The syllabifier sybnew on a lyric text of 4,000 words against pyphen on the same text with
// the same dictionary, each timed as a whole process, in turn within one run: sybnew may take
// at most twice pyphen's wall time, and its slowest run half the sync window's limit of 3
// seconds. The two splits are compared as well. English, and German, whose patterns are the
// largest to load.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "bench/busy_cores.h"

namespace {

namespace fs = std::filesystem;
using tb::bench::Percentile;

constexpr int kWords = 4000;
constexpr int kWordsPerLine = 8;
constexpr int kRuns = 7;

constexpr double kSlowestMs = 1500;

struct Language {
  const char* dictionary;
  // pyphen does not read the German patterns' second level as libhyphen does and splits single
  // letters off some words ("her|z", "s|tern"): that split is shown, not required.
  bool pyphenAgrees;
  std::vector<const char*> syllables;
};

const Language kEnglish{"/usr/share/hyphen/hyph_en_US.dic", true,
                        {"can", "dle", "light", "mor", "ning", "sha", "dow", "ri", "ver", "to", "ge", "ther", "hea",
                         "ven", "won", "der", "ful", "lo", "ving", "me", "mo", "ry", "sum", "mer", "whis", "per",
                         "ing", "tra", "vel", "ler", "dan", "cing", "for", "e", "ver", "ti", "on"}};
// In the text's own ANSI page, as the sync editor writes it: "\xFC" is u umlaut.
const Language kGerman{"/usr/share/hyphen/hyph_de_DE.dic", false,
                       {"lie", "be", "son", "nen", "schein", "fr\xFCh", "ling", "mor", "gen", "zu", "sam", "men",
                        "hei", "mat", "stra", "\xDF" "e", "tan", "zen", "sin", "gen", "herz", "lich", "wal", "der",
                        "ber", "ge", "n\xE4", "he", "lied", "ter", "nacht", "stern"}};

// Words of two to four syllables drawn from the language's, so that most differ.
std::string LyricText(const Language& language) {
  const auto& kSyllables = language.syllables;
  const size_t kCount = kSyllables.size();
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  std::string text;
  for (int w = 0; w < kWords; ++w) {
    const int syllables = 2 + int(next() >> 16) % 3;
    for (int k = 0; k < syllables; ++k) text += kSyllables[(next() >> 16) % kCount];
    if (w + 1 < kWords) text += (w + 1) % kWordsPerLine == 0 ? "\n" : " ";
  }
  return text;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The wall time of one whole run of the command, in ms; negative when it failed.
double RunMs(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return status == 0 ? ms : -1;
}

void SybnewAgainstPyphen(benchmark::State& state, const Language& language) {
  const std::string kDictionary = language.dictionary;
  const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path dir = fs::temp_directory_path() / ("tb_syllabifier_bench_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::ofstream(dir / "input.txt", std::ios::binary) << LyricText(language) << "\r\n";
  }
  const std::string ours = "TB_HYPHEN_DICT=" + kDictionary + " '" + (here / "sybnew").string() + "' '" +
                           (dir / "input.txt").string() + "' '" + (dir / "ours.txt").string() + "' 2 517063";
  const std::string peer = "/usr/bin/python3 '" TB_SOURCE_DIR "/karaoke/testdata/pyphen_split.py' '" +
                           kDictionary + "' '" + (dir / "input.txt").string() + "' '" +
                           (dir / "peer.txt").string() + "'";
  std::vector<double> oursMs, peerMs;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      oursMs.push_back(RunMs(ours));
      peerMs.push_back(RunMs(peer));
    }
  }
  const double oursMedian = Percentile(oursMs, 0.5), peerMedian = Percentile(peerMs, 0.5);
  const bool same = Read(dir / "ours.txt") == Read(dir / "peer.txt");
  fs::remove_all(dir);
  state.counters["words"] = kWords;
  state.counters["sybnew_ms"] = oursMedian;
  state.counters["pyphen_ms"] = peerMedian;
  state.counters["ratio"] = peerMedian > 0 ? oursMedian / peerMedian : 0;
  state.counters["same_split"] = same ? 1 : 0;
  if (Percentile(oursMs, 0) < 0 || Percentile(peerMs, 0) < 0)
    state.SkipWithError("a run of sybnew or of pyphen failed");
  else if (!same && language.pyphenAgrees)
    state.SkipWithError("sybnew and pyphen split the text apart");
  else if (Percentile(oursMs, 1) > kSlowestMs)
    state.SkipWithError(("sybnew's slowest run took " + std::to_string(Percentile(oursMs, 1)) + " ms").c_str());
  else if (oursMedian > 2 * peerMedian)
    state.SkipWithError(("sybnew took " + std::to_string(oursMedian) + " ms, more than twice pyphen's " +
                         std::to_string(peerMedian) + " ms")
                            .c_str());
}
void BM_SybnewAgainstPyphenEnglish(benchmark::State& state) { SybnewAgainstPyphen(state, kEnglish); }
void BM_SybnewAgainstPyphenGerman(benchmark::State& state) { SybnewAgainstPyphen(state, kGerman); }
BENCHMARK(BM_SybnewAgainstPyphenEnglish)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SybnewAgainstPyphenGerman)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunBenchmarks(argc, argv); }
