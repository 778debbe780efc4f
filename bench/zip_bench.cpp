// Compresses and extracts a generated folder of about 200 MB (text, random bytes, zeros) with
// cZipArchive and with Info-ZIP's zip/unzip, in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_main.h"
#include "core/zip_archive.h"

namespace {

namespace fs = std::filesystem;

// Built once per process, in a new folder each run: 80 MB of text, 60 MB of random bytes and 60 MB
// of zeros. The archives and the extracted files land beside src, so removing this one folder at
// the end of main takes them too.
const std::string& Root() {
  static const std::string root = [] {
    std::string tmpl = (fs::temp_directory_path() / "tbzipbenchXXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
    std::string dir = mkdtemp(tmpl.data());
    fs::create_directories(dir + "/src/text");
    fs::create_directories(dir + "/src/random");
    fs::create_directories(dir + "/src/zeros");
    // The fixed seed gives the same words and bytes in each run, which keeps the archive sizes
    // comparable between runs.
    std::mt19937 rng(42);
    const char* words[] = {"song ", "lyric ", "chord ", "verse ", "tempo ", "karaoke ", "\n"};
    for (int i = 0; i < 40; ++i) {  // 40 x 2 MB of text
      std::string text;
      while (text.size() < 2'000'000) text += words[rng() % 7];
      std::ofstream(dir + "/src/text/t" + std::to_string(i) + ".txt") << text;
    }
    for (int i = 0; i < 20; ++i) {  // 20 x 3 MB of random bytes
      std::string bytes(3'000'000, '\0');
      for (char& c : bytes) c = static_cast<char>(rng());
      std::ofstream(dir + "/src/random/r" + std::to_string(i) + ".bin", std::ios::binary) << bytes;
    }
    for (int i = 0; i < 10; ++i) {  // 10 x 6 MB of zeros
      std::ofstream(dir + "/src/zeros/z" + std::to_string(i) + ".dat", std::ios::binary)
          << std::string(6'000'000, '\0');
    }
    return dir;
  }();
  return root;
}

void Sh(benchmark::State& state, const std::string& command) {
  if (std::system(command.c_str()) != 0) state.SkipWithError(command.c_str());
}

// The last round's archive stays behind: its size becomes the counter, and BM_OursExtract reads
// it.
void BM_OursCompress(benchmark::State& state) {
  const std::string& root = Root();
  for (auto _ : state) {
    tb::cZipArchive zip;
    if (!zip.AddFromFolder(root + "/src/*.*", true) ||
        !zip.CompressArchive(root + "/ours.zip", "", 6, -2, -2)) {
      state.SkipWithError(zip.LastError().c_str());
    }
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(root + "/ours.zip")) / 1e6;
}

void BM_InfoZipCompress(benchmark::State& state) {
  const std::string& root = Root();
  for (auto _ : state) {
    // zip updates an archive that already exists, so the old one goes first and each round
    // compresses the whole folder anew.
    fs::remove(root + "/theirs.zip");
    // The cd holds only for this command's shell, and makes the stored names relative to src.
    Sh(state, "cd " + root + "/src && zip -q -r -6 ../theirs.zip .");
  }
  state.counters["MB"] = static_cast<double>(fs::file_size(root + "/theirs.zip")) / 1e6;
}

void BM_OursExtract(benchmark::State& state) {
  const std::string& root = Root();
  if (!fs::exists(root + "/ours.zip")) BM_OursCompress(state);
  for (auto _ : state) {
    tb::cZipArchive zip;
    if (!zip.OpenArchive(root + "/ours.zip") || !zip.Extract(root + "/out-ours/")) {
      state.SkipWithError(zip.LastError().c_str());
    }
  }
}

void BM_InfoZipExtract(benchmark::State& state) {
  const std::string& root = Root();
  for (auto _ : state) {
    // With -o unzip overwrites without asking, as from the second round on the files are already
    // there.
    Sh(state, "unzip -q -o " + root + "/theirs.zip -d " + root + "/out-theirs");
  }
}

// Cases run in the order registered, so theirs.zip is written before unzip needs it. Wall time is
// compared because the tools work in child processes, whose processor time the benchmark's own
// count would miss.
BENCHMARK(BM_OursCompress)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_InfoZipCompress)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OursExtract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_InfoZipExtract)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const int rc = tb::bench::RunBenchmarks(argc, argv);
  fs::remove_all(Root());
  return rc;
}
