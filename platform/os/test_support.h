#pragma once
// For tests only: the system's own md5sum as a reference digest, and whether a process is gone.
#include <signal.h>

#include <cctype>
#include <cerrno>
#include <string>

#include "platform/os/process.h"

namespace tb::os::testing {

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

// The process is neither running nor waiting to be reaped any more.
inline bool Gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace tb::os::testing
