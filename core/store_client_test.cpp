#include "core/store_client.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "core/named_paths.h"
#include "platform/net/local_test_server.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

// What the store service saw of each request.
struct Seen {
  std::string action, codice, id, folder, version;
  bool hasSong = false, songIsFile = false;
  std::string song;  // the file's bytes, or the field's text
};

class StoreClient : public ::testing::Test {
 protected:
  void SetUp() override {
    service.server.Post("/wu020.php", [this](const httplib::Request& req, httplib::Response& res) {
      Seen s;
      s.action = req.get_param_value("action");
      s.codice = req.get_header_value("codice");
      s.id = req.get_header_value("id");
      s.version = req.get_header_value("version");
      s.folder = req.get_header_value("folder");
      s.hasSong = req.has_file("song");
      if (s.hasSong) {
        const auto f = req.get_file_value("song");
        s.songIsFile = !f.filename.empty();
        s.song = f.content;
      }
      std::lock_guard lock(mutex);
      seen.push_back(s);
      res.set_content("OK 12.5", "text/plain");
    });
    service.Start();
  }
  StoreTransfer Request(const std::string& path, const std::string& action) {
    StoreTransfer t;
    t.filePath = path;
    t.action = action;
    t.syncId = "ABCDEFGHIJKLM";
    t.accountCode = "4711";
    t.progress = [this](int64_t, int64_t) {
      ++progressCalls;
      return true;
    };
    return t;
  }

  net::testing::LocalTestServer service;
  tb::testing::TempFolder folder;
  std::mutex mutex;
  std::vector<Seen> seen;
  int progressCalls = 0;
};

TEST_F(StoreClient, UploadsStreamTheFileWithTheHeaderPieces) {
  for (size_t size : {size_t{500000}, size_t{500001}}) {
    progressCalls = 0;
    const std::string bytes = net::testing::Pattern(size);
    const std::string path = folder.Write("song.mid", bytes);
    StoreTransfer t = Request(path, "");
    if (size > kQuietUploadBytes) t.folder = "_store";
    EXPECT_EQ(TransferStoreFile(service.Url(""), t), "OK 12.5");
    std::lock_guard lock(mutex);
    const Seen& s = seen.back();
    EXPECT_EQ(s.action, "upload");
    EXPECT_TRUE(s.songIsFile);
    EXPECT_EQ(s.song, bytes);
    EXPECT_EQ(s.version, "20240301");
    EXPECT_EQ(s.codice, "4711");
    EXPECT_EQ(s.id, "ABCDEFGHIJKLM");
    EXPECT_EQ(s.folder, t.folder);
    // Only the larger file shows its progress.
    EXPECT_EQ(progressCalls > 0, size > kQuietUploadBytes) << size;
  }
}

TEST_F(StoreClient, ActionsAndMissingFiles) {
  EXPECT_EQ(TransferStoreFile(service.Url(""), Request(folder.Path("gone.mid"), "")), "NF :");
  EXPECT_TRUE(seen.empty());  // nothing left for a missing upload
  EXPECT_EQ(TransferStoreFile(service.Url(""), Request(folder.Path("gone.txt"), "list")), "OK 12.5");
  EXPECT_EQ(TransferStoreFile(service.Url(""), Request("", "used")), "OK 12.5");
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].action, "list");
  EXPECT_TRUE(seen[0].hasSong && !seen[0].songIsFile);
  EXPECT_EQ(seen[0].song, folder.Path("gone.txt"));
  EXPECT_EQ(seen[1].action, "used");
  EXPECT_FALSE(seen[1].hasSong);
}

TEST_F(StoreClient, CodesGoOnlyOverHttpsAndWithoutLineBreaks) {
  const std::string path = folder.Write("song.mid", "MThd");
  EXPECT_NE(TransferStoreFile("http://store.example", Request(path, "")).rfind("Error", 0), std::string::npos);
  EXPECT_NE(TransferStoreFile("http://127.evil.example", Request(path, "")).rfind("Error", 0), std::string::npos);
  EXPECT_NE(TransferStoreFile("", Request(path, "")).rfind("Error", 0), std::string::npos);
  StoreTransfer broken = Request(path, "");
  broken.folder = "x\r\nevil: 1";
  EXPECT_NE(TransferStoreFile(service.Url(""), broken).rfind("Error", 0), std::string::npos);
  EXPECT_TRUE(seen.empty());
  EXPECT_NE(TransferStoreFile("http://127.0.0.1:" + std::to_string(net::testing::ClosedPort()), Request(path, "")),
            "OK 12.5");
}

TEST_F(StoreClient, AFailingServiceOrAStopIsNoSuccess) {
  service.server.Post("/broken/wu020.php", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("OK 1", "text/plain");
  });
  const std::string path = folder.Write("song.mid", net::testing::Pattern(600000));
  const std::string failed = TransferStoreFile(service.Url("/broken"), Request(path, ""));
  EXPECT_FALSE(failed.empty());
  EXPECT_NE(failed.rfind("OK", 0), 0u) << failed;

  std::atomic<bool> stop{true};
  StoreTransfer stopped = Request(path, "");
  stopped.stop = &stop;
  EXPECT_NE(TransferStoreFile(service.Url(""), stopped).rfind("OK", 0), 0u);
  std::atomic<int> calls{0};
  StoreTransfer refused = Request(path, "");
  refused.progress = [&](int64_t, int64_t) { return ++calls < 2; };
  EXPECT_NE(TransferStoreFile(service.Url(""), refused).rfind("OK", 0), 0u) << "the progress said stop";
}

// 7z's exit status for its words, each quoted for the shell (the test's own paths).
int Run7z(const std::vector<std::string>& words) {
  std::string command = "7z";
  for (const std::string& w : words) command += " '" + w + "'";
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StoreClient, StoreSideFilesZipWithThePassword) {
  Paths().StoreFolderPath = folder.Path("STORE");
  Paths().TempFolderPath = folder.Path("TMP");
  folder.Write("TMP/keep", "");
  EXPECT_EQ(ZipStoreFiles("k7#Tq2Mv!9Rz"), "");  // no STORE folder yet
  folder.Write("STORE/a.tcl", "chords");
  folder.Write("STORE/b.TTL", "lyrics");
  folder.Write("STORE/c.txt", "not a side file");
  folder.Write("STORE/sub/d.ttx", "below");
  const std::string zip = ZipStoreFiles("k7#Tq2Mv!9Rz");
  ASSERT_EQ(zip, folder.Path("TMP/temp_store.zip"));
  EXPECT_EQ(Run7z({"x", "-y", "-pk7#Tq2Mv!9Rz", "-o" + folder.Path("out"), zip}), 0);
  EXPECT_EQ(folder.Read("out/a.tcl"), "chords");
  EXPECT_EQ(folder.Read("out/b.TTL"), "lyrics");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("out/c.txt")) || std::filesystem::exists(folder.Path("out/d.ttx")));
  EXPECT_NE(Run7z({"t", "-pwrong", zip}), 0);
  FILE* listing = popen(("7z l -slt -pk7#Tq2Mv!9Rz '" + zip + "'").c_str(), "r");
  std::string methods;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, listing)) > 0;) methods.append(buffer, n);
  pclose(listing);
  EXPECT_NE(methods.find("Method = AES-256"), std::string::npos) << methods;
  std::filesystem::remove_all(folder.Path("STORE"));
  folder.Write("STORE/c.txt", "");
  EXPECT_EQ(ZipStoreFiles("k7#Tq2Mv!9Rz"), "");
  EXPECT_FALSE(std::filesystem::exists(zip));  // the earlier one goes too
}

TEST_F(StoreClient, SongListSettingsZipWithoutAPassword) {
  Paths().TempFolderPath = folder.Path("TMP");
  folder.Write("TMP/compat/b.tls", "old");
  folder.Write("TMP/temp_tls.zip", "an earlier run's");
  EXPECT_EQ(ZipSongListFiles(), "");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("TMP/temp_tls.zip")));
  folder.Write("TMP/a.TLS", "new");
  ASSERT_EQ(ZipSongListFiles(), folder.Path("TMP/temp_tls.zip"));
  ASSERT_EQ(ZipSongListCompatFiles(), folder.Path("TMP/temp_tls_compat.zip"));
  EXPECT_EQ(Run7z({"x", "-y", "-o" + folder.Path("out"), folder.Path("TMP/temp_tls.zip")}), 0);
  EXPECT_EQ(folder.Read("out/a.TLS"), "new");
  EXPECT_EQ(Run7z({"x", "-y", "-o" + folder.Path("old"), folder.Path("TMP/temp_tls_compat.zip")}), 0);
  EXPECT_EQ(folder.Read("old/b.tls"), "old");
}

}  // namespace
}  // namespace tb
