#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tb::os {

// What the kernel tells of the first processor; empty name and 0 MHz where it is silent
// (many ARM kernels give neither).
struct CpuInfo {
  std::string name;  // "model name"
  double mhz = 0;    // "cpu MHz"
};
CpuInfo ReadCpuInfo();

// Total physical memory in bytes (MemTotal, else sysinfo); 0 when neither answers.
uint64_t TotalMemoryBytes();

// Processors online; 0 when unknown.
int ProcessorCount();

// Whether a machine name as uname gives it ("aarch64", "armv7l", "x86_64") is an ARM one.
bool IsArmMachine(std::string_view machine);
// Whether this machine is an ARM one, from the kernel's own machine name.
bool RunsOnArm();

// The pages under [begin, begin + bytes) taken from the system writable, what they hold kept
// (none is written): their first writes then take no fault. Nothing where the kernel cannot.
void TakeMemoryPages(const void* begin, size_t bytes);

// The calling thread, and the threads it starts from then on, take a processor only as far as
// threads of normal priority leave it: work of the start that no window waits for holds back
// no window on a busy machine, and runs at full speed on an idle one.
void RunBehindOtherWork();

// The folder read in place of /proc for cpuinfo and meminfo; tests point it at fixtures.
// An empty path goes back to /proc.
void SetProcFolder(std::string folder);

}  // namespace tb::os
