#pragma once
// For tests only: a private temporary folder, whole-file reads and writes, the system's own
// md5sum as a reference digest, environment variables set for one test, and work run in a
// child process with its peak memory measured.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/os/process.h"

namespace tb::os::testing {

// Writes bytes as the whole file, creating it or cutting it to them.
inline void Write(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The whole file; empty when it cannot be read.
inline std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// A fresh folder of its own under the temporary folder, removed with all it holds at the end.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "tb_test") {
    std::string name = (std::filesystem::temp_directory_path() / prefix).string() + "_XXXXXX";
    if (!::mkdtemp(name.data())) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + name);
    }
    path_ = name;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string Path(std::string_view name) const { return path_ + "/" + std::string(name); }

  // Writes a file below the folder, with any folders on its way; gives its full path.
  std::string Write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = Path(name);
    std::filesystem::create_directories(file.parent_path());
    testing::Write(file, bytes);
    return file.string();
  }
  std::string Read(std::string_view name) const { return testing::Read(Path(name)); }

  // Entries directly in the folder: leftovers of a failed write show here.
  size_t EntryCount() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path_),
                                             std::filesystem::directory_iterator()));
  }

 private:
  std::string path_;
};

// The digest /usr/bin/md5sum gives for a file, upper-cased; a text that is no digest when the
// tool fails, so that a comparison with it fails too. The path reaches the tool as one
// argument: no shell sees it.
inline std::string Md5sumOf(const std::string& path) {
  ConsoleProcess md5sum;
  if (md5sum.Start({"/usr/bin/md5sum", "--", path}).error != 0) return "no md5sum";
  std::string out;
  char buffer[256];
  size_t got = 0;
  while (md5sum.Read(buffer, sizeof buffer, &got, 10000) == ConsoleProcess::ReadStatus::Data) {
    out.append(buffer, got);
  }
  md5sum.WaitForExit(10000);
  // A name with a backslash or a line break makes md5sum start its line with a backslash.
  const size_t start = !out.empty() && out[0] == '\\' ? 1 : 0;
  std::string hex = out.substr(start, 32);
  bool isHex = hex.size() == 32;
  for (char& c : hex) {
    isHex = isHex && std::isxdigit(static_cast<unsigned char>(c));
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return isHex ? hex : "md5sum failed: " + out;
}

// Sets (or, given nullptr, removes) an environment variable for its lifetime and then puts
// the old value back. Time zone rules are read again both times, for tests that set TZ.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    ::tzset();
  }
  ~EnvVar() {
    if (old_) ::setenv(name_.c_str(), old_->c_str(), 1); else ::unsetenv(name_.c_str());
    ::tzset();
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The process is neither running nor waiting to be reaped any more.
inline bool Gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// A kB figure of /proc/self/status ("VmRSS", "VmHWM"); -1 when it is not there.
inline int64_t StatusKb(std::string_view field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, field.size(), field) == 0 && line.size() > field.size() && line[field.size()] == ':') {
      return std::strtoll(line.c_str() + field.size() + 1, nullptr, 10);
    }
  }
  return -1;
}

// The thread sanitizer multiplies what a process holds and ends a forked child that starts a
// thread: a child's memory is measured only without it.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kChildRunsMeasured = false;
#else
inline constexpr bool kChildRunsMeasured = true;
#endif

// What work did in a child process of its own: whether it ended by itself, what it reported,
// and how far the child's resident memory rose above where it started, at its peak.
struct ChildRun {
  bool ended = false;
  std::string report;
  int64_t peakGrowthBytes = 0;
};

// Runs work in a forked child, so that a reader that hangs or floods memory takes only the
// child. The child ends with SIGALRM after watchdogSeconds: a generous bound that a healthy
// run never meets, not a measure of speed. The parent waits for the child's end.
inline ChildRun RunInChild(const std::function<std::string()>& work, unsigned watchdogSeconds = 120) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::alarm(watchdogSeconds);
    // The peak starts again from what the child holds now.
    std::ofstream("/proc/self/clear_refs") << "5";
    const int64_t startKb = std::max(StatusKb("VmRSS"), StatusKb("VmHWM"));
    std::string report;
    try {
      report = work();
    } catch (const std::exception& e) {
      report = std::string("exception: ") + e.what();
    }
    const std::string out = std::to_string((StatusKb("VmHWM") - startKb) * 1024) + "\n" + report;
    for (size_t done = 0; done < out.size();) {
      const ssize_t n = ::write(fds[1], out.data() + done, out.size() - done);
      if (n <= 0) break;
      done += size_t(n);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  ChildRun run;
  if (pid < 0) {
    ::close(fds[0]);
    return run;
  }
  std::string all;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    all.append(buffer, size_t(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  const size_t line = all.find('\n');
  if (line != std::string::npos) {
    run.peakGrowthBytes = std::strtoll(all.c_str(), nullptr, 10);
    run.report = all.substr(line + 1);
  }
  return run;
}

}  // namespace tb::os::testing
