// For benchmarks: the processor time of this process and of one run of a tool.
#pragma once
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <utility>

namespace tb::bench {

inline double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The processor time of one run of a command line, and its wall time.
inline std::pair<double, double> CommandRun(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  rusage before{}, after{};
  getrusage(RUSAGE_CHILDREN, &before);
  std::system(command.c_str());
  getrusage(RUSAGE_CHILDREN, &after);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  const double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
  return {cpu, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
}

// Runs a command line quietly, for making a benchmark's files; whether it succeeded.
inline bool Run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1 </dev/null").c_str()) == 0;
}

// The same for one run of the ffmpeg tool.
inline std::pair<double, double> ToolRun(const std::string& args) { return CommandRun("ffmpeg -nostdin -v error " + args); }

}  // namespace tb::bench
