// Opens damaged and padded songs as the song load opens them: containers of 1 GiB that are
// nothing but a header and padding (WAV, AVI, FLV, MPG), a ZIP song without its central
// directory, a TXT song of one line of lone UTF-16 surrogates. Each open must end within a
// second and grow the memory by no more than 64 MB; one that does not stops its benchmark
// with an error. The files are sparse: they take no room on the disk.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/bench_main.h"
#include "core/file_helpers.h"
#include "core/zip_archive.h"
#include "platform/audioctl/media_decoder.h"
#include "songs/music_stand.h"

namespace {

namespace fs = std::filesystem;

constexpr double kLongestOpenSeconds = 1.0;
constexpr long kLargestGrowthKb = 64 * 1024;

const fs::path& Scratch() { return tb::bench::ScratchFolder("tb_bad_songs_"); }

// A header, then zeros up to 1 GiB.
std::string Padded(const std::string& name, const std::string& header) {
  const std::string path = (Scratch() / name).string();
  if (!fs::exists(path)) {
    std::ofstream(path, std::ios::binary) << header;
    fs::resize_file(path, std::uintmax_t(1) << 30);
  }
  return path;
}

long PeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Measure(benchmark::State& state, const std::function<void()>& open) {
  double longest = 0;
  long growth = 0;
  for (auto _ : state) {
    const long before = PeakKb();
    const auto start = std::chrono::steady_clock::now();
    open();
    longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    growth = std::max(growth, PeakKb() - before);
  }
  state.counters["longest_s"] = longest;
  state.counters["growth_MB"] = double(growth) / 1024;
  if (longest > kLongestOpenSeconds) state.SkipWithError("an open held the caller past a second");
  if (growth > kLargestGrowthKb) state.SkipWithError("an open grew the memory past 64 MB");
}

void OpenMedia(benchmark::State& state, const std::string& name, const std::string& header) {
  const std::string path = Padded(name, header);
  Measure(state, [&] {
    tb::audioctl::MediaDecoder decoder;
    benchmark::DoNotOptimize(decoder.Open(path, 44100));
  });
}

void BM_PaddedWav(benchmark::State& state) { OpenMedia(state, "padded.wav", std::string("RIFF\xF0\xFF\xFF\xFFWAVE", 12)); }
void BM_PaddedAvi(benchmark::State& state) {
  OpenMedia(state, "padded.avi", std::string("RIFF\xF0\xFF\xFF\xFF" "AVI LIST\xF0\xFF\xFF\x0Fhdrl", 24));
}
void BM_PaddedFlv(benchmark::State& state) { OpenMedia(state, "padded.flv", std::string("FLV\x01\x05\0\0\0\x09\0\0\0\0", 13)); }
void BM_PaddedMpg(benchmark::State& state) {
  OpenMedia(state, "padded.mpg", std::string("\0\0\x01\xBA\x44\0\x04\0\x04\x01\x01\x89\xC3\xF8", 14));
}

void BM_ZipWithoutCentralDirectory(benchmark::State& state) {
  // One local header, then junk: the scan looks for the next signature.
  const std::string path = Padded("nodirectory.zip", std::string("PK\x03\x04\x14\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0a", 31));
  Measure(state, [&] {
    tb::cZipArchive zip;
    benchmark::DoNotOptimize(zip.OpenArchive(path));
  });
}

void BM_TextOfLoneSurrogates(benchmark::State& state) {
  const std::string path = (Scratch() / "surrogates.txt").string();
  if (!fs::exists(path)) {
    std::string text;
    for (int i = 0; i < 200000; ++i) text += "\xED\xA0\x80";
    std::ofstream(path, std::ios::binary) << text;
  }
  Measure(state, [&] {
    // As the music stand shows it: read, its lines bounded, laid out at the box's width.
    std::string text;
    tb::ReadTextFile(path, text);
    QTextDocument document;
    document.setPlainText(QString::fromStdString(tb::BoundedStandLines(std::move(text))));
    document.setTextWidth(800);
    benchmark::DoNotOptimize(document.documentLayout()->documentSize());
  });
}

BENCHMARK(BM_PaddedWav)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PaddedAvi)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PaddedFlv)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PaddedMpg)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ZipWithoutCentralDirectory)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TextOfLoneSurrogates)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return tb::bench::RunWithFigures(argc, argv, Scratch());
}
