// The database sync's upload side against the tools a user would reach for: the reply list's
// files hashed as the sending does, against md5sum over the same files; and a 100 MB upload
// through the store transfer, against curl -F to the same local server.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_main.h"
#include "core/md5_digest.h"
#include "core/store_client.h"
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
  state.counters["ratio_to_md5sum"] = ours / theirs;
  state.counters["ratio_limit"] = 1.2;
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
  state.counters["ratio_to_curl"] = ours / theirs;
  state.counters["ratio_limit"] = 1.2;
  server.stop();
  thread.join();
}
BENCHMARK(BM_UploadAgainstCurl)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return tb::bench::RunWithFigures(argc, argv, Scratch()); }
