// Songs into the database, against peers on the same files: 1,000 generated MP3 files and
// 1,000 MIDI files imported (classified, read, a row each, one commit) must go at least twice
// as fast as one /usr/bin/python3 process reading their tags with mutagen (mido for MIDI);
// ffprobe's time per file is shown beside. The MP3s go at least at TagLib's rate on the same
// files ("taglib_ratio", ours over a 20-line program on libtag, each round beside the
// other's, min / median / max of 3 rounds). Merging 100,000 songs must take no more than
// twice what the sqlite3 tool takes to ATTACH the other file and INSERT ... SELECT them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_main.h"
#include "bench/bench_songs.h"
#include "platform/dao/database.h"
#include "platform/dao/database_files.h"
#include "songdb/chosen_files_import.h"
#include "songdb/database_controls.h"
#include "songdb/old_database_import.h"

namespace {

namespace fs = std::filesystem;
constexpr int kFiles = 1000;

tb::bench::SongDatabase& Db() {
  static tb::bench::SongDatabase db;
  return db;
}

fs::path Folder(const char* name) { return Db().folder / name; }

double Seconds(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system((command + " >/dev/null 2>&1 </dev/null").c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The songs of one kind: MP3 files of ten tag sets (by the FFmpeg tool, copied to n), MIDI
// files written here.
std::string MakeSongs(const char* kind) {
  const fs::path folder = Folder(kind);
  if (fs::exists(folder)) return folder.string();
  fs::create_directories(folder);
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = (folder / ("song" + std::to_string(i) + "." + kind)).string();
    if (std::string(kind) == "mp3") {
      if (i >= 10) {
        fs::copy_file(folder / ("song" + std::to_string(i % 10) + ".mp3"), name);
        continue;
      }
      Seconds("ffmpeg -hide_banner -loglevel error -f lavfi -i sine=duration=0.5 -id3v2_version 3 -metadata title=Song" +
              std::to_string(i) + " -metadata artist=Band -metadata TBPM=" + std::to_string(80 + i) +
              " -metadata TKEY=Am -y '" + name + "'");
    } else {
      const std::string title = "Song " + std::to_string(i);
      std::string track = std::string("\x00\xFF\x03", 3) + char(title.size()) + title +
                          std::string("\x00\xFF\x51\x03\x07\xA1\x20\x00\xFF\x59\x02\x01\x00", 13);
      for (int n = 0; n < 200; ++n) track += std::string("\x00\x90\x3C\x40\x60\x80\x3C\x00", 8);
      track += std::string("\x00\xFF\x2F\x00", 4);
      const uint32_t size = uint32_t(track.size());
      std::ofstream(name, std::ios::binary) << std::string("MThd\0\0\0\6\0\0\0\1\1\xE0MTrk", 18)
                                            << char(size >> 24) << char(size >> 16) << char(size >> 8) << char(size)
                                            << track;
    }
  }
  return folder.string();
}

// A peer's script, run by the shell with the folder as its argument.
double RunScript(const char* name, const std::string& text, const std::string& folder) {
  const fs::path script = Db().folder / name;
  std::ofstream(script) << text;
  return Seconds(std::string(name).ends_with(".py") ? "/usr/bin/python3 '" + script.string() + "' '" + folder + "'"
                                                     : "bash '" + script.string() + "' '" + folder + "'");
}

// TagLib's files a second over the folder's songs; a negative value when it failed.
double TagLibRate(const std::string& folder) {
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return -1;
  self[n] = 0;
  const std::string anchor = (fs::path(self).parent_path() / "taglib_anchor").string();
  FILE* out = ::popen(("'" + anchor + "' '" + folder + "' " + std::to_string(kFiles)).c_str(), "r");
  if (!out) return -1;
  double rate = -1;
  if (std::fscanf(out, "%lf", &rate) != 1) rate = -1;
  return ::pclose(out) == 0 ? rate : -1;
}

void BM_ImportFiles(benchmark::State& state, const char* kind, const std::string& peer) {
  const bool mp3 = std::string(kind) == "mp3";
  std::vector<double> ours, taglib;
  const std::string folder = MakeSongs(kind);
  std::string list = "MULTI";
  for (int i = 0; i < kFiles; ++i) list += std::string(1, '\0') + folder + "/song" + std::to_string(i) + "." + kind;
  const std::shared_ptr<tb::dao::Database> db = tb::dao::Database::Open(tb::GetDatabasePath(true));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    tb::ChosenFilesImport run;
    run.targetList = 2;
    run.choices.CheckCheck = false;  // every tag read
    run.OpenCommonDialog(list);
    run.InsertingFile(*db, false);
    state.PauseTiming();
    ours.push_back(kFiles / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (run.ImportedCount != kFiles) state.SkipWithError("not every file was imported");
    db->Execute("DELETE FROM Songs WHERE SongList = 2");
    if (mp3) taglib.push_back(TagLibRate(folder));
    state.ResumeTiming();
  }
  state.counters["files_per_s"] = benchmark::Counter(double(kFiles), benchmark::Counter::kIsIterationInvariantRate);
  tb::bench::MinMedianMax(state, std::string("import ") + kind, "ours_files_per_s", ours);
  if (mp3) {
    if (*std::min_element(taglib.begin(), taglib.end()) <= 0) {
      state.SkipWithError("the TagLib anchor could not read the files");
      return;
    }
    tb::bench::MinMedianMax(state, std::string("import ") + kind, "taglib_files_per_s", taglib);
    std::sort(ours.begin(), ours.end());
    std::sort(taglib.begin(), taglib.end());
    const double ratio = ours[ours.size() / 2] / taglib[taglib.size() / 2];
    state.counters["taglib_ratio"] = ratio;
    tb::bench::Figures()["import mp3 taglib_ratio"] = ratio;
    if (ratio < 1) state.SkipWithError("MP3 tags read slower than TagLib reads them");
  }
  const double python = RunScript("peer.py", peer, folder);
  if (python > 0) state.counters["python_files_per_s"] = kFiles / python;
  // ffprobe starts once per file: 100 of them give its time per file.
  const double ffprobe = RunScript("probe.sh", std::string("for i in $(seq 0 99); do ffprobe -v error -show_format \"$1/song$i.") +
                                                   kind + "\"; done\n", folder);
  if (ffprobe > 0) state.counters["ffprobe_ms_per_file"] = ffprobe * 10;
}

const std::string kMutagen =
    "import sys, os, mutagen\n"
    "for n in sorted(os.listdir(sys.argv[1])):\n"
    "    t = mutagen.File(os.path.join(sys.argv[1], n)).tags\n"
    "    [t.get(k) for k in ('TIT2', 'TPE1', 'TCOM', 'TCON', 'TKEY', 'TBPM')]\n";
const std::string kMido =
    "import sys, os, mido\n"
    "for n in sorted(os.listdir(sys.argv[1])):\n"
    "    m = mido.MidiFile(os.path.join(sys.argv[1], n))\n"
    "    [(e.type, getattr(e, 'name', None)) for t in m.tracks for e in t if e.is_meta]\n";

void BM_ImportMp3(benchmark::State& state) { BM_ImportFiles(state, "mp3", kMutagen); }
// Wall-clock time, as the peers' times are.
BENCHMARK(BM_ImportMp3)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ImportMidi(benchmark::State& state) { BM_ImportFiles(state, "mid", kMido); }
BENCHMARK(BM_ImportMidi)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Merge100000Songs(benchmark::State& state) {
  Db();
  const std::string working = tb::GetDatabasePath(true);
  const std::string other = (Db().folder / "other.tb6pro").string();
  const std::string empty = (Db().folder / "empty.tb6pro").string();
  if (!fs::exists(other)) {
    tb::dao::CopyDatabaseFile(working, other);
    tb::dao::CopyDatabaseFile(working, empty);
    tb::dao::Database::Open(empty)->Execute("DELETE FROM Songs");
  }
  double sqlite = 0;
  for (auto _ : state) {
    state.PauseTiming();
    tb::ReleaseWorkingCopy();
    tb::dao::CopyDatabaseFile(empty, working);
    state.ResumeTiming();
    const tb::DatabaseImportReport report = tb::MergeDatabaseList(other, 0);
    state.PauseTiming();
    if (!report.changed) state.SkipWithError(report.text.c_str());
    tb::ReleaseWorkingCopy();
    tb::dao::CopyDatabaseFile(empty, working);
    std::string names;
    for (const tb::dao::FieldDef& f : tb::dao::Database::Open(working)->TableDefs("Songs").Fields()) {
      if (f.Name != "ID") names += (names.empty() ? "" : ",") + f.Name;
    }
    sqlite += Seconds("sqlite3 '" + working + "' \"ATTACH '" + other +
                      "' AS o; BEGIN; INSERT INTO Songs (" + names + ") SELECT " + names + " FROM o.Songs; COMMIT;\"");
    state.ResumeTiming();
  }
  state.counters["sqlite3_ms"] = sqlite * 1000 / double(state.iterations());
}
BENCHMARK(BM_Merge100000Songs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  const int rc = tb::bench::RunBenchmarks(argc, argv);
  for (const auto& [name, value] : tb::bench::Figures()) std::printf("%s: %.3f\n", name.c_str(), value);
  return rc;
}
