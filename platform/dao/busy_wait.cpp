#include "platform/dao/busy_wait.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tb::dao {
namespace {

constexpr int kStepMs = 5;
constexpr int kLongestMs = 3000;

// True when a process other than this one holds a lock on a file of the connection.
bool HeldByAnotherProcess(sqlite3* db) {
  std::vector<std::pair<dev_t, ino_t>> files;
  for (int i = 0; const char* name = sqlite3_db_name(db, i); ++i) {
    const char* file = sqlite3_db_filename(db, name);
    struct stat st {};
    if (file && *file && ::stat(file, &st) == 0) files.emplace_back(st.st_dev, st.st_ino);
  }
  if (files.empty()) return false;
  // SQLite's locks are POSIX record locks, which the system lists with their holder; a lock of
  // this process never stands in the way of its own connections' and is passed over.
  // "1: POSIX  ADVISORY  WRITE 16916 fe:00:10952826 1073741824 1073742335", a waiter with "->".
  std::ifstream locks("/proc/locks");
  const pid_t self = ::getpid();
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, where;
    long pid = 0;
    if (!(fields >> number >> kind >> mode >> access >> pid >> where) || kind != "POSIX" || pid == self) continue;
    unsigned devMajor = 0, devMinor = 0;
    unsigned long inode = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%lu", &devMajor, &devMinor, &inode) != 3) continue;
    for (const auto& [dev, ino] : files) {
      if (ino == inode && major(dev) == devMajor && minor(dev) == devMinor) return true;
    }
  }
  return false;
}

// Qt's loop runs on the process's first thread.
bool OnWindowThread() { return ::gettid() == ::getpid(); }

int WaitWhileBusy(void* arg, int count) {
  if (count * kStepMs >= kLongestMs) return 0;
  if (OnWindowThread() && HeldByAnotherProcess(static_cast<sqlite3*>(arg))) return 0;
  sqlite3_sleep(kStepMs);
  return 1;
}

}  // namespace

void WaitWhenBusy(sqlite3* db) { sqlite3_busy_handler(db, WaitWhileBusy, db); }

}  // namespace tb::dao
