/*
 * Asks the kernel about processor, memory and machine type, and adjusts memory pages and thread
 * priority. The two /proc readers get their path from ProcFile, split each line with SplitField
 * and parse numbers strictly, so malformed text counts as no answer. Memory size falls back to a
 * system call.
 */
#include "platform/os/machine.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <mutex>
#include <string_view>

namespace tb::os {
namespace {

// Guards procOverride. ProcFile builds its path under the lock and returns a string of its own, so
// a later change cannot touch it.
std::mutex procMutex;
std::string procOverride;

std::string ProcFile(const char* name) {
  std::lock_guard lock(procMutex);
  return (procOverride.empty() ? std::string("/proc") : procOverride) + "/" + name;
}

std::string_view Trim(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) {
    v.remove_suffix(1);
  }
  return v;
}

// "key<tabs> : value" lines; false for any other shape.
bool SplitField(std::string_view line, std::string_view& key, std::string_view& value) {
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return false;
  key = Trim(line.substr(0, colon));
  value = Trim(line.substr(colon + 1));
  return true;
}

}  // namespace

CpuInfo ReadCpuInfo() {
  CpuInfo info;
  std::ifstream in(ProcFile("cpuinfo"));
  std::string line;
  bool haveName = false, haveMhz = false;
  int processors = 0;
  while (std::getline(in, line)) {
    std::string_view key, value;
    if (!SplitField(line, key, value)) continue;
    if (key == "processor" && ++processors > 1) break;  // only the first one is asked for
    if (key == "model name" && !haveName) {
      info.name = std::string(value);
      haveName = true;
    } else if (key == "cpu MHz" && !haveMhz) {
      double mhz = 0;
      // from_chars heeds no locale, so the point in "1992.004" is read the same everywhere. The
      // number must fill the whole value and be above zero, else mhz stays 0.
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), mhz);
      if (ec == std::errc() && end == value.data() + value.size() && mhz > 0) info.mhz = mhz;
      haveMhz = true;
    }
  }
  return info;
}

uint64_t TotalMemoryBytes() {
  std::ifstream in(ProcFile("meminfo"));
  std::string line;
  while (std::getline(in, line)) {
    std::string_view key, value;
    if (!SplitField(line, key, value) || key != "MemTotal") continue;
    uint64_t kib = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), kib);
    // For "16777216 kB" the parse stops at " kB", which trims to "kB". Another unit or a bad
    // number leaves the loop for sysinfo.
    if (ec == std::errc() && Trim(std::string_view(end, value.data() + value.size() - end)) == "kB") {
      return kib * 1024;
    }
    break;
  }
  struct sysinfo si {};
  if (::sysinfo(&si) != 0) return 0;
  // totalram counts units of mem_unit bytes; a unit of 0 is taken as one byte.
  return static_cast<uint64_t>(si.totalram) * (si.mem_unit == 0 ? 1 : si.mem_unit);
}

int ProcessorCount() {
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 0;
}

bool IsArmMachine(std::string_view machine) {
  return machine.starts_with("arm") || machine.starts_with("aarch64");
}

bool RunsOnArm() {
  utsname name{};
  if (::uname(&name) == 0) return IsArmMachine(name.machine);
  // Where the kernel does not say, the target this was built for.
#if defined(__aarch64__) || defined(__arm__)
  return true;
#else
  return false;
#endif
}

void SetProcFolder(std::string folder) {
  std::lock_guard lock(procMutex);
  procOverride = std::move(folder);
}

void TakeMemoryPages(const void* begin, size_t bytes) {
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  // madvise wants a start on a page boundary. Page sizes are powers of two, so the mask rounds
  // down: with 4096, 0x1234 becomes 0x1000. The end stays, so the length grows by what the start
  // moved.
  const auto first = reinterpret_cast<uintptr_t>(begin) & ~(page - 1);
  const auto end = reinterpret_cast<uintptr_t>(begin) + bytes;
  ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

// 19 is the weakest priority, and an unprivileged thread usually cannot raise itself again, so
// this suits a thread set aside for such work.
void RunBehindOtherWork() {
  // Linux gives each thread a nice value of its own, which the threads it starts inherit.
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 19);
}

}  // namespace tb::os
