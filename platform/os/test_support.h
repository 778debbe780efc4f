#pragma once
// For tests only: a program run to its end, the system's own md5sum as a reference digest,
// whether a process is gone, and work run in a child process with its peak memory measured.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

#include <cctype>
#include <cerrno>
#include <string>

#include "platform/os/process.h"

namespace tb::os::testing {

// What a program wrote (standard output and error in one) and its exit code. The exit code
// is -1 when it could not start, a signal ended it or it had not ended within timeoutMs, when
// it is ended with whatever it started.
struct ProgramRun {
  int exitCode = -1;
  std::string output;
};
inline ProgramRun RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
                             int timeoutMs = 60000) {
  ProgramRun run;
  ConsoleProcess program;
  if (program.Start(argv, environment).error != 0) return run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  const auto left = [&] {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<int64_t>(0, ms.count()));
  };
  char buffer[4096];
  size_t got = 0;
  for (ConsoleProcess::ReadStatus status; (status = program.Read(buffer, sizeof buffer, &got, left())) !=
                                          ConsoleProcess::ReadStatus::End;) {
    if (status == ConsoleProcess::ReadStatus::Data) run.output.append(buffer, got);
    if (status == ConsoleProcess::ReadStatus::TimedOut && left() == 0) break;
  }
  if (program.WaitForExit(left()))
    run.exitCode = program.ExitStatus();
  else
    program.Terminate();
  return run;
}

// The digest /usr/bin/md5sum gives for a file, upper-cased; a text that is no digest when the
// tool fails, so that a comparison with it fails too. The path reaches the tool as one
// argument: no shell sees it.
inline std::string Md5sumOf(const std::string& path) {
  const ProgramRun md5sum = RunProgram({"/usr/bin/md5sum", "--", path}, {}, 10000);
  const std::string& out = md5sum.output;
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
