// The media explorer on a generated tree of 100,000 files, each against its yardstick in the
// same run: a sub-folder scan into the grid against `find` listing the same tree and
// patterns (counter "x find", at most 2; the tree walk of the other scan setting is shown
// beside it), a keyword search against `find -iname` with the
// same words (at most 2), the index of 100,000 paths back into the grid against two display
// ticks of 50 ms, and the saved edits applied to 100,000 rows against one tick.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_main.h"
#include "core/folder_scans.h"
#include "songs/disk_search.h"
#include "songs/media_grid_model.h"
#include "songs/media_index_file.h"
#include "songs/media_saved_edits.h"

namespace {

namespace fs = std::filesystem;

// Builds a tree of small folders on disk once, then times the explorer's ways of filling its grid
// from it and from generated index and edit files. The three scan benchmarks time their own work
// and a find command one after the other in each iteration and report the ratio of the two sums.
// The index and saved-edits benchmarks prepare their files before the loop and report their mean
// time in display ticks. The grid is emptied or refilled at the start of a pass where rows are
// loaded, so passes do not add up.
constexpr int kFolders = 1000, kFilesPerFolder = 100;
constexpr const char* kPattern = "*.mid;*.midi;*.kar;*.mp3;*.wav;*.avi;*.mp4";
constexpr const char* kFindTypes =
    "\\( -iname '*.mid' -o -iname '*.midi' -o -iname '*.kar' -o -iname '*.mp3' -o -iname '*.wav' -o -iname '*.avi' "
    "-o -iname '*.mp4' \\)";

// 1000 folders in two levels, 100 files each, of every kind and case.
const std::string& Tree() {
  // Built on the first call and kept for the process; the tree stays on disk for later runs as
  // well.
  static const std::string root = [] {
    const std::string r = (fs::temp_directory_path() / "tb_media_explorer_bench").string();
    // The marker is written after the last file, so a build that was cut short is done again
    // instead of being taken as complete.
    if (fs::exists(r + "/done")) return r;
    const char* ext[] = {"mid", "KAR", "mp3", "Wav", "txt", "pdf", "MIDI", "avi", "jpg", "doc"};
    for (int f = 0; f < kFolders; ++f) {
      // Folder 123, file 45 becomes "group 2/artist 123/song 12345.pdf". Six of the ten endings
      // match the patterns, which makes 60,000 matching files.
      const std::string folder = r + "/group " + std::to_string(f / 50) + "/artist " + std::to_string(f);
      fs::create_directories(folder);
      for (int i = 0; i < kFilesPerFolder; ++i)
        std::ofstream(folder + "/song " + std::to_string(f * kFilesPerFolder + i) + "." + ext[i % 10]);
    }
    std::ofstream(r + "/done");
    return r;
  }();
  return root;
}

// Takes the rows the scans report and passes them straight to a grid; progress messages are
// dropped.
struct GridRows : tb::FolderScanExplorer {
  tb::MediaGridModel grid;
  void ADD_ROW(const std::string& n, const std::string& p, const std::string& t, bool now, int row) override {
    grid.AddRow(n, p, t, now, row);
  }
  void SET_ROWS(int n) override { grid.SetDataRows(n); }
  void ANALIZED_PERC(const std::string&) override {}
};

// Wall time of the whole command, including the start of the shell. The quotes keep a path with
// spaces in one piece, and -1 reports a non-zero exit.
double FindSeconds(const std::string& args) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(("find '" + Tree() + "' " + args + " > /dev/null").c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <typename F>
double Seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The scan as the explorer runs it by default (searchApi on): the disk search without words.
void BM_SubfolderScanIntoTheGrid(benchmark::State& state) {
  GridRows rows;
  // Both sums are kept apart from the library's own clock, which is not paused for find; the
  // printed real time therefore covers both sides, while the ratio does not mix them.
  double ours = 0, peer = 0;
  for (auto _ : state) {
    ours += Seconds([&] {
      rows.grid.SetRedraw(false);
      rows.grid.ResetRows();
      std::vector<std::string> found = tb::SearchFilesOnDisk(Tree(), "", kPattern, true, true, &rows);
      rows.grid.FillRowsFromList(found, rows.grid.Rows() - 1);
      rows.grid.TrimTrailingRow();
      rows.grid.SortRows(1, true);
      rows.grid.SetRedraw(true);
    });
    peer += FindSeconds("-type f " + std::string(kFindTypes));
  }
  state.counters["rows"] = rows.grid.Rows() - 1;
  // A ratio of totals, not a mean of ratios: 600 ms against 300 ms over the three passes gives 2.
  state.counters["x find"] = ours / peer;
}
BENCHMARK(BM_SubfolderScanIntoTheGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same scan through the folder-tree walk (searchApi off).
void BM_TreeWalkIntoTheGrid(benchmark::State& state) {
  GridRows rows;
  // The walk is not handed an explorer as an argument, so its rows reach the grid through this
  // global one.
  tb::SetFolderScanExplorer(&rows);
  double ours = 0, peer = 0;
  for (auto _ : state) {
    ours += Seconds([&] {
      rows.grid.SetRedraw(false);
      rows.grid.ResetRows();
      // The row counter is global too and has to go back to 0 together with the grid.
      tb::FolderScans().ExplorerRows = 0;
      std::string folder = Tree(), pattern = kPattern;
      tb::ListFilesInFolder(folder, pattern, true, false);
      tb::ScanFolderTree(Tree(), pattern, true, tb::kScanSubfolders, false, false, 0);
      rows.grid.TrimTrailingRow();
      rows.grid.SortRows(1, true);
      rows.grid.SetRedraw(true);
    });
    peer += FindSeconds("-type f " + std::string(kFindTypes));
  }
  // The pointer is taken back before the rows it points to are destroyed.
  tb::SetFolderScanExplorer(nullptr);
  state.counters["rows"] = rows.grid.Rows() - 1;
  state.counters["x find"] = ours / peer;
}
BENCHMARK(BM_TreeWalkIntoTheGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KeywordSearchIntoTheGrid(benchmark::State& state) {
  GridRows rows;
  double ours = 0, peer = 0;
  size_t hits = 0;
  for (auto _ : state) {
    ours += Seconds([&] {
      rows.grid.SetRedraw(false);
      rows.grid.ResetRows();
      std::vector<std::string> found = tb::SearchFilesOnDisk(Tree(), "song 7", kPattern, true, false, &rows);
      // One entry of the list is not counted as a hit, so the list must hold at least one; with
      // none, the unsigned subtraction would wrap.
      hits = found.size() - 1;
      rows.grid.FillRowsFromList(found, rows.grid.Rows() - 1);
      rows.grid.SetRedraw(true);
    });
    // find joins its tests with "and", and -iname looks at the file's own name, so a 7 in a
    // folder's name alone does not count.
    peer += FindSeconds("-type f -iname '*song*' -iname '*7*' " + std::string(kFindTypes));
  }
  state.counters["hits"] = double(hits);
  state.counters["x find"] = ours / peer;
}
BENCHMARK(BM_KeywordSearchIntoTheGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

// The lines are the row count, the root, 100,000 paths and an empty last line. Path 12345 lies in
// "group 2/artist 123" as in the tree, but all of them end in .mid, so many name no file on disk.
tb::MediaIndexLines IndexOf100000() {
  // The count is one more than the number of paths, as the grid's row number is.
  tb::MediaIndexLines lines{"100001", Tree()};
  for (int i = 0; i < kFolders * kFilesPerFolder; ++i)
    lines.push_back(Tree() + "/group " + std::to_string(i / 5000) + "/artist " + std::to_string(i / 100) + "/song " +
                    std::to_string(i) + ".mid");
  lines.emplace_back();
  return lines;
}

void BM_IndexBackIntoTheGrid(benchmark::State& state) {
  const std::string file = (fs::temp_directory_path() / "tb_media_explorer_bench.idx").string();
  // Written once before the loop; reading the file back is part of the timed work.
  tb::WriteMediaIndexFile(file, IndexOf100000());
  tb::MediaGridModel grid;
  for (auto _ : state) {
    grid.SetRedraw(false);
    const auto index = tb::ReadMediaIndexFile(file);
    grid.FillFromPaths(index->paths, index->rows);
    grid.SortRows(1, true);
    grid.SetRedraw(true);
  }
  state.counters["rows"] = grid.Rows() - 1;
  // The run's seconds over iterations / 20, which is the mean in ticks of 50 ms: 75 ms gives 1.5.
  state.counters["ticks"] = benchmark::Counter(double(state.iterations()) / 20.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  fs::remove(file);
}
BENCHMARK(BM_IndexBackIntoTheGrid)->Unit(benchmark::kMillisecond);

void BM_SavedEditsOn100000Rows(benchmark::State& state) {
  const std::string file = (fs::temp_directory_path() / "tb_media_explorer_bench.tmsvs").string();
  fs::remove(file);
  const tb::MediaIndexLines lines = IndexOf100000();
  // Cuts off the count and the root in front and the empty line at the end.
  std::vector<std::string> paths(lines.begin() + 2, lines.end() - 1);
  std::string bytes;
  // Every tenth path gets an edit, which makes 10,000 records for 100,000 rows.
  for (size_t i = 0; i < paths.size(); i += 10) bytes += tb::SavedEditBytes({tb::SavedEditKey(paths[i]), "note", 2});
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the table loads it.
  std::ofstream(file, std::ios::binary) << bytes;
  tb::SavedEditsTable edits(file);
  edits.LoadSavedEdits();
  tb::MediaGridModel grid;
  // Loading the edits and filling the grid stay outside the loop; only applying the edits is
  // timed, from the second pass on to rows that already carry them.
  grid.FillFromPaths(paths, int(paths.size()) + 1);
  for (auto _ : state) {
    grid.SetRedraw(false);
    grid.ApplySavedEdits(edits);
    grid.SetRedraw(true);
  }
  state.counters["records"] = double(edits.Records().size());
  state.counters["ticks"] = benchmark::Counter(double(state.iterations()) / 20.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  fs::remove(file);
}
BENCHMARK(BM_SavedEditsOn100000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Tree();  // made once before any clock runs
  return tb::bench::RunBenchmarks(argc, argv);
}
