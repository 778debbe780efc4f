// Saves killed half way, as a power cut or a crash ends them: the next start's sweep leaves
// nothing of them, wherever they were written, and the saved file stays whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include "testing/temp_folder.h"
#include "testing/file_bytes.h"
#include "core/error_log.h"
#include "core/named_paths.h"
#include "core/zip_archive.h"
#include "platform/archive/archive.h"
#include "platform/os/files.h"
#include "platform/os/temporary_files.h"
#include "platform/os/test_support.h"

namespace tb {
namespace {
namespace fs = std::filesystem;

std::string RandomBytes(size_t n) {
  std::mt19937 rng(11);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

uintmax_t Size(const fs::path& file) {
  std::error_code ec;
  return fs::file_size(file, ec);
}

bool HoldsOthers(const fs::path& folder, const std::set<std::string>& settled) {
  const std::set<std::string> now = Names(folder);
  return std::any_of(now.begin(), now.end(), [&](const std::string& n) { return !settled.contains(n); });
}

// Runs save over and over in a child and kills it as soon as halfWay() holds: a save is then
// under way. halfWay() again after the kill tells whether the kill left something behind.
bool KilledHalfWay(const std::function<void()>& save, const std::function<bool()>& halfWay,
                   const std::string& record) {
  const pid_t child = ::fork();
  if (child == 0) {
    os::RememberTemporaryFolders(record);
    for (;;) save();
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  bool seen = false;
  while (!(seen = halfWay()) && std::chrono::steady_clock::now() < deadline) {
    const timespec poll{0, 100'000};
    ::nanosleep(&poll, nullptr);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return seen;
}

TEST(KilledSave, TheNextSweepLeavesNothingAndTheFileStaysWhole) {
  const tb::testing::TempFolder user{"tb_killed_user"};
  const std::string record = user.Path("tempfolders.lst");
  const std::string song = RandomBytes(24 << 20);
  struct Case {
    const char* kind;
    const char* into;  // where the save writes, below the folder
    std::function<void(const fs::path& folder)> save;
    std::function<bool(const fs::path& target)> whole;
  };
  const auto zipHolds = [&](const fs::path& target) {
    archive::Archive a;
    return a.Open(target.string(), "") && a.Count() == 1 && a.Name(0, nullptr) == "song.mp3";
  };
  const Case cases[] = {
      {"rewrite", "", [&](const fs::path& f) { os::WriteFileAtomic((f / "saved").string(), song); },
       [&](const fs::path& t) { return tb::testing::ReadBytes(t) == song; }},
      {"libzip", "", [](const fs::path& f) {
         archive::Archive a;
         if (a.Create((f / "saved").string(), "") && a.Add((f / "song.mp3").string())) a.Write();
       }, zipHolds},
      {"ZIP writer", "", [](const fs::path& f) {
         cZipArchive zip;
         if (zip.AddFile((f / "song.mp3").string(), "song.mp3")) zip.CompressArchive((f / "saved").string());
       }, zipHolds},
      {"extraction", "out", [](const fs::path& f) {
         archive::Archive a;
         if (a.Open((f / "song.zip").string(), "")) a.Extract("song.mp3", "", (f / "out").string());
       }, [&](const fs::path& t) { return tb::testing::ReadBytes(t.parent_path() / "out" / "song.mp3") == song; }},
  };
  const std::set<std::string> settled = {"song.mp3", "song.zip", "out", "saved"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const tb::testing::TempFolder far{"tb_killed_far"};
    const fs::path folder = far.path();
    tb::testing::WriteBytes(folder / "song.mp3", song);
    {
      archive::Archive a;
      ASSERT_TRUE(a.Create((folder / "song.zip").string(), "") && a.Add((folder / "song.mp3").string()) &&
                  a.Write());
    }
    fs::create_directory(folder / "out");
    const fs::path watched = folder / c.into;
    ASSERT_TRUE(KilledHalfWay([&] { c.save(folder); }, [&] { return HoldsOthers(watched, settled); }, record));
    ASSERT_TRUE(HoldsOthers(watched, settled));

    // The folder is no known one: the record leads the sweep there.
    os::SweepLeftTemporaries(record, {});
    EXPECT_FALSE(HoldsOthers(watched, settled));
    // What a round completed before the kill is whole.
    if (fs::exists(folder / "saved") || fs::exists(folder / "out" / "song.mp3")) {
      EXPECT_TRUE(c.whole(folder / "saved"));
    }
  }
}

// The error log gains whole entries only, however a writer ends.
TEST(KilledSave, TheErrorLogIsNeverCutInAnEntry) {
  const tb::testing::TempFolder history{"tb_killed_history"};
  const std::string old = "12/03/2024 10:00:00 - Error: 5\r\n" + std::string(50, '-') + "\r\n";
  tb::testing::WriteBytes(history.Path("error_log.txt"), old);
  const std::string extra(16 << 20, 'x');
  // Killed as soon as the log or its folder changes: an entry is then being written.
  ASSERT_TRUE(KilledHalfWay(
      [&] {
        Paths().HistoryFolderPath = history.path();
        LogError({53, "File not found", "LoadFileGeneric", 2}, extra);
      },
      [&] { return HoldsOthers(history.path(), {"error_log.txt"}) || Size(history.Path("error_log.txt")) != old.size(); },
      ""));
  // What the kill left goes at the next start.
  os::SweepLeftTemporaries("", {history.path()});
  EXPECT_EQ(Names(history.path()), std::set<std::string>{"error_log.txt"});
  const std::string log = history.Read("error_log.txt");
  ASSERT_EQ(log.compare(0, old.size(), old), 0);
  // Every entry after the old one holds the whole ExtraInfo and ends with its line of dashes.
  const std::string tail = "ExtraInfo: " + extra + "\r\n" + std::string(50, '-') + "\r\n";
  size_t at = old.size();
  while (at < log.size()) {
    const size_t end = log.find(tail, at);
    ASSERT_NE(end, std::string::npos) << "an entry cut at " << at << " of " << log.size();
    at = end + tail.size();
  }
}

}  // namespace
}  // namespace tb
