/*
 * Runs the whole download against a local HTTP server and checks the result code, the unpacked
 * files, the background list and the leftover archive. Each test builds a ZIP with MakeZip, which
 * Serve stores in served_; the server's handler reads that string at request time, so a test can
 * change the answer between two downloads. The fixture points the temp, user and exported-songs
 * folders at temporary ones, and audio runs on the null-output base fixture.
 */
#include "background/backtrack_download.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <map>

#include "audio/audio_test_fixture.h"
#include "background/backtrack_list.h"
#include "background/backtrack_player.h"
#include "core/named_paths.h"
#include "platform/net/local_test_server.h"
#include "settings/program_settings.h"
#include "testing/temp_folder.h"

namespace tb {
namespace {

namespace fs = std::filesystem;

struct Entry {
  std::string name, bytes;
  bool link = false;
};

// A ZIP of the entries, made with the library itself so that any name can be stored.
std::string MakeZip(const std::string& path, const std::vector<Entry>& entries) {
  int error = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const Entry& e : entries) {
    // The last argument 0 leaves the buffer with the caller: libzip reads e.bytes only in
    // zip_close, so the entries must outlive that call.
    zip_source_t* source = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
    const zip_int64_t index = zip_file_add(z, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    // The upper 16 bits of the attributes carry the Unix file mode, hence the shift; the entry's
    // bytes then serve as the link's target.
    if (e.link) zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
  }
  // The archive reaches the disk here, so it can be read back only afterwards.
  zip_close(z);
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FreeBacktracks : public testing::NullOutputAudioTest {
 protected:
  void SetUp() override {
    NullOutputAudioTest::SetUp();
    Paths().TempFolderPath = tmp_.path();
    Paths().ExportedSongsPath = exported_.path();
    Paths().UserFolderPath = tmp_.path();
    server_.server.Get("/_download/medley.zip", [this](const httplib::Request&, httplib::Response& res) {
      // An empty served_ stands for a failed transfer: the 404 makes the download return -1.
      if (served_.empty()) {
        res.status = 404;
      } else {
        res.set_content(served_, "application/zip");
      }
    });
    server_.Start();
    Settings().OnlineAddresses.BacktrackServer = server_.Url("");
  }
  void Serve(const std::vector<Entry>& entries) { served_ = MakeZip(tmp_.Path("made.zip"), entries); }
  std::map<std::string, std::string> Folder() {
    std::map<std::string, std::string> files;
    // Before the first successful unpacking the folder may not exist, and directory_iterator would
    // throw on it.
    if (!fs::exists(BacktrackDownloadFolder())) return files;
    for (const auto& f : fs::directory_iterator(BacktrackDownloadFolder())) {
      std::ifstream in(f.path(), std::ios::binary);
      files[f.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const FileEntry& e : BacktrackList()) titles.push_back(e.Title);
    return titles;
  }

  testing::TempFolder tmp_{"tb_bk_tmp"}, exported_{"tb_bk_exported"};
  net::testing::LocalTestServer server_;
  std::string served_;
};

TEST_F(FreeBacktracks, TheArchiveFillsTheFolderByBaseNameAndTheListOnce) {
  // "songs/" is a directory entry and must yield no file, so three entries give two files.
  Serve({{"songs/one.mp3", "first"}, {"two.wav", "second"}, {"songs/", ""}});
  const BacktrackDownloadResult result = DownloadFreeBacktracks();
  EXPECT_EQ(result.code, 0) << result.error;
  EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{"one.mp3", "first"}, {"two.wav", "second"}}));
  std::vector<std::string> titles = Titles();
  std::sort(titles.begin(), titles.end());
  EXPECT_EQ(titles, (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(fs::exists(tmp_.Path("medley.zip")));
  // A second download adds nothing twice.
  EXPECT_EQ(DownloadFreeBacktracks().code, 0);
  EXPECT_EQ(BacktrackList().size(), 2u);
}

TEST_F(FreeBacktracks, AFailedTransferABadArchiveOrAHostileNameLeavesListAndFiles) {
  Serve({{"kept.mp3", "old"}});
  ASSERT_EQ(DownloadFreeBacktracks().code, 0);
  const auto before = Folder();
  const size_t listed = BacktrackList().size();
  // Expected codes: -1 when nothing was downloaded, 1 when the bytes are no ZIP, 3 when an entry
  // is refused for its name or for being a link.
  const struct {
    const char* what;
    std::vector<Entry> entries;
    bool notZip;
    int32_t code;
  } cases[] = {
      {"failed transfer", {}, false, -1},
      {"not a zip", {}, true, 1},
      {"climbs out", {{"fine.mp3", "a"}, {"../escape.mp3", "b"}}, false, 3},
      {"climbs out inside", {{"a/../../escape.mp3", "b"}}, false, 3},
      {"absolute", {{"/tmp/escape.mp3", "b"}}, false, 3},
      {"link", {{"fine.mp3", "a"}, {"link.mp3", "/etc/passwd", true}}, false, 3},
  };
  for (const auto& c : cases) {
    // Cleared for each case, so one with no entries and notZip false gets the 404.
    served_.clear();
    if (c.notZip) served_ = "PK this is not an archive";
    else if (!c.entries.empty()) Serve(c.entries);
    EXPECT_EQ(DownloadFreeBacktracks().code, c.code) << c.what;
    // In two cases "fine.mp3" comes before the refused entry and still must not appear: one bad
    // entry rejects the whole archive.
    EXPECT_EQ(Folder(), before) << c.what;
    EXPECT_EQ(BacktrackList().size(), listed) << c.what;
    EXPECT_FALSE(fs::exists(tmp_.Path("medley.zip"))) << c.what;
  }
  EXPECT_FALSE(fs::exists(fs::path(tmp_.path()).parent_path() / "escape.mp3"));
}

TEST_F(FreeBacktracks, OnlyAnHttpsServerOrThisMachineIsAsked) {
  Serve({{"one.mp3", "first"}});
  for (const std::string base : {"", "http://example.com", "ftp://127.0.0.1", "https:///no-host"}) {
    Settings().OnlineAddresses.BacktrackServer = base;
    EXPECT_EQ(DownloadFreeBacktracks().code, -1) << base;
  }
  // The local server saw no request, so the addresses were turned down before any transfer.
  EXPECT_TRUE(server_.Targets().empty());
  EXPECT_TRUE(BacktrackList().empty());
}

TEST_F(FreeBacktracks, TheBackgroundStopsOnlyForAnArchiveThatUnpacks) {
  // Set by hand; no song has to play to see whether the unpacking's callback clears it.
  Backtrack().Active = true;
  served_ = "no zip";
  DownloadFreeBacktracks();
  EXPECT_TRUE(Backtrack().Active);
  Serve({{"one.mp3", "first"}});
  EXPECT_EQ(DownloadFreeBacktracks().code, 0);
  EXPECT_FALSE(Backtrack().Active);
}

}  // namespace
}  // namespace tb
