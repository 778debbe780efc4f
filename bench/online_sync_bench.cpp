// The database sync's upload side against the tools a user would reach for: the reply list's
// files hashed as the sending does, against md5sum over the same files; and a 100 MB upload
// through the store transfer, against curl -F to the same local server. Then the vendor's
// catalogue: its rebuild from a 100,000-line file against sqlite3 importing the same file, and
// the panel's queries on those rows against one display tick.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "bench/tool_run.h"
#include "core/md5_digest.h"
#include "core/store_client.h"
#include "platform/dao/database.h"
#include "platform/os/input_file.h"
#include "songdb/sync/catalogue_data.h"
#include "songdb/sync/sync_file_list.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Scratch() { return tb::bench::ScratchFolder("online_sync_bench_"); }

std::string WriteFile(const fs::path& path, size_t bytes, char seed) {
  std::string block(1 << 20, seed);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(seed + i * 31 + i / 4093);
  std::ofstream out(path, std::ios::binary);
  for (size_t done = 0; done < bytes; done += block.size()) out.write(block.data(), std::min(block.size(), bytes - done));
  return path.string();
}

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The ratio of our time to the tool's, as a figure and as a failed case past its limit.
void RatioWithin(benchmark::State& state, const std::string& tool, double ours, double theirs, double limit) {
  const double runs = double(std::max<int64_t>(1, state.iterations()));
  state.counters["ours_ms"] = ours * 1000 / runs;
  state.counters[tool + "_ms"] = theirs * 1000 / runs;
  state.counters["ratio_to_" + tool] = ours / theirs;
  state.counters["ratio_limit"] = limit;
  if (ours / theirs > limit)
    state.SkipWithError(
        ("ours took " + std::to_string(ours / runs) + " s, " + tool + " " + std::to_string(theirs / runs) + " s").c_str());
}

// 400 files of 1 MB whose online copies match: every file is hashed, none is sent.
void BM_FileListHashingAgainstMd5sum(benchmark::State& state) {
  const fs::path folder = Scratch() / "hashing";
  fs::create_directories(folder);
  std::vector<tb::SyncListFile> listed;
  std::string reply, names;
  tb::MD5Hash md5;
  for (int i = 0; i < 400; ++i) {
    const std::string path = WriteFile(folder / ("song" + std::to_string(i) + ".mp3"), 1 << 20, static_cast<char>(i));
    listed.push_back({path, "Rock_1A2B"});
    reply += path + "|Rock_1A2B|" + md5.HashFile(path) + "\r\n";
    names += " '" + path + "'";
  }
  tb::SyncSendContext context;
  context.listed = &listed;
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    if (tb::SendSyncFileList(reply, context) != "OK ") state.SkipWithError("the list was not worked through");
    ours += Seconds(start);
    start = std::chrono::steady_clock::now();
    if (std::system(("md5sum" + names + " > /dev/null").c_str()) != 0) state.SkipWithError("md5sum failed");
    theirs += Seconds(start);
  }
  RatioWithin(state, "md5sum", ours, theirs, 1.2);
}
BENCHMARK(BM_FileListHashingAgainstMd5sum)->Unit(benchmark::kMillisecond)->Iterations(5);

// One 100 MB file uploaded to a server on this machine that takes the whole form.
void BM_UploadAgainstCurl(benchmark::State& state) {
  httplib::Server server;
  std::atomic<size_t> received{0};
  server.Post("/wu020.php", [&](const httplib::Request& req, httplib::Response& res) {
    received = req.get_file_value("song").content.size();
    res.set_content("OK :1", "text/plain");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const std::string base = "http://127.0.0.1:" + std::to_string(port);
  const size_t size = size_t{100} << 20;
  const std::string file = WriteFile(Scratch() / "upload.bin", size, 'u');
  tb::StoreTransfer t;
  t.filePath = file;
  t.syncId = "0123ABCD-0042";
  t.accountCode = "42";
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    received = 0;
    auto start = std::chrono::steady_clock::now();
    if (tb::TransferStoreFile(base, t) != "OK :1" || received != size) state.SkipWithError("our upload failed");
    ours += Seconds(start);
    received = 0;
    start = std::chrono::steady_clock::now();
    const std::string curl = "curl -s -o /dev/null -F 'song=@" + file + "' '" + base + "/wu020.php?action=upload'";
    if (std::system(curl.c_str()) != 0 || received != size) state.SkipWithError("curl's upload failed");
    theirs += Seconds(start);
  }
  RatioWithin(state, "curl", ours, theirs, 1.2);
  server.stop();
  thread.join();
}
BENCHMARK(BM_UploadAgainstCurl)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr int kCatalogueLines = 100000;
constexpr double kTickSeconds = 0.050;

// A catalogue file as the vendor sends it: ten songs an artist, accented names among them.
const fs::path& CatalogueFile() {
  static const fs::path path = [] {
    const fs::path p = Scratch() / "catalogue.csv";
    std::ofstream out(p, std::ios::binary);
    for (int i = 0; i < kCatalogueLines; ++i) {
      const int artist = i / 10;
      out << artist << "|Artist " << artist << (artist % 7 == 0 ? " Beyonc\xC3\xA9" : " Band") << '|'
          << artist % 500 << "|http://example.com/a/" << artist << '|' << i << "|Song number " << i
          << (i % 13 == 0 ? " Caf\xC3\xA9" : " Love") << '|' << i % 1000 << "|http://example.com/s/" << i << "|s" << i
          << ".mp3,MP3,KAR,,\xC2\xA7s" << i << ".avi,AVI,KAR,,\r\n";
    }
    return p;
  }();
  return path;
}

// Wall time of both: the rebuild's writing and syncing count as much as its processor time.
void BM_CatalogueRebuildAgainstSqliteImport(benchmark::State& state) {
  const std::string file = CatalogueFile().string();
  const std::string ourDb = (Scratch() / "catalog.mdb").string(), theirDb = (Scratch() / "imported.db").string();
  const std::string import =
      "sqlite3 '" + theirDb + "' \"CREATE TABLE cSongs (idArtist INTEGER, nameArtist TEXT, rankArtist INTEGER, "
      "urlArtist TEXT(255), idSong INTEGER, titleSong TEXT, rankSong INTEGER, urlSong TEXT(255), FORMAT TEXT)\" "
      "'.mode csv' '.separator |' '.import " + file + " cSongs'";
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const std::optional<std::string> bytes = tb::os::ReadInputFile(file, size_t{256} << 20);
    const auto rows = bytes ? tb::ParseCatalogueFile(*bytes) : std::nullopt;
    if (!rows || rows->size() != size_t(kCatalogueLines)) state.SkipWithError("the catalogue file was not taken");
    else tb::RebuildCatalogue(ourDb, *rows);
    ours += Seconds(start);
    fs::remove(theirDb);
    theirs += tb::bench::CommandRun(import).second;
  }
  const tb::dao::Value wanted(int64_t{kCatalogueLines});
  if (!fs::exists(theirDb) || tb::dao::Database::Open(theirDb)->Scalar("SELECT count(*) FROM cSongs") != wanted)
    state.SkipWithError("sqlite3 did not import every line");
  RatioWithin(state, "sqlite3", ours, theirs, 2.0);
}
BENCHMARK(BM_CatalogueRebuildAgainstSqliteImport)->Unit(benchmark::kMillisecond)->Iterations(5);

// The panel's query on the whole catalogue, with its row count checked; within one tick.
void CatalogueQueryInATick(benchmark::State& state, const std::string& title, const std::string& artist,
                           const std::string& artistId, size_t wanted) {
  const std::string db = (Scratch() / "query.mdb").string();
  if (!fs::exists(db))
    tb::RebuildCatalogue(db, *tb::ParseCatalogueFile(*tb::os::ReadInputFile(CatalogueFile(), size_t{256} << 20)));
  size_t found = 0;
  tb::bench::MeasureAgainst(state, kTickSeconds, [&] {
    found = tb::LoadCatalogueQuery(db, tb::BuildCatalogueQuery(title, artist, {}, artistId)).value_or(std::vector<tb::CatalogueRow>{}).size();
  });
  if (found != wanted) state.SkipWithError(("the query found " + std::to_string(found) + " rows").c_str());
  else if (state.counters["of_budget"] > 1)
    state.SkipWithError(("the query took " + std::to_string(state.counters["of_budget"] * kTickSeconds * 1000) +
                         " ms, past the 50 ms tick")
                            .c_str());
}

void BM_CatalogueQueryByArtistInATick(benchmark::State& state) { CatalogueQueryInATick(state, "", "", "4242", 10); }
BENCHMARK(BM_CatalogueQueryByArtistInATick)->Unit(benchmark::kMillisecond);

// Title and artist typed, accents folded: every row's title goes through the pattern match.
void BM_CatalogueQueryByTextInATick(benchmark::State& state) {
  CatalogueQueryInATick(state, "cafe", "beyonce", "", 1099);
}
BENCHMARK(BM_CatalogueQueryByTextInATick)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunWithFigures(argc, argv, Scratch()); }
