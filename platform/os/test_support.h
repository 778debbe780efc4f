#pragma once
// For tests only: a private temporary folder, whole-file reads and writes, the system's own
// md5sum as a reference digest, and environment variables set for one test.
#include <signal.h>
#include <stdlib.h>
#include <time.h>

#include <cctype>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <fstream>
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

}  // namespace tb::os::testing
