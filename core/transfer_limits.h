#pragma once
#include <cstdint>

namespace tb {

// Bounds on what outside programs and servers may hand the program. A run or a transfer
// reads them when it begins.
struct TransferLimits {
  int64_t ConsoleOutputCap = int64_t{64} << 20;  // bytes of a console program's output kept
  int64_t HttpMemoryLimit = int64_t{64} << 20;   // bytes of an answer read into memory
  int64_t HttpFileLimit = int64_t{4} << 30;      // bytes of a download written to a file
  // A transfer slower than HttpLowSpeedLimit bytes a second for HttpLowSpeedTime seconds ends.
  int32_t HttpLowSpeedLimit = 1024;
  int32_t HttpLowSpeedTime = 30;
};

// The limits in force: those the program's settings registered, else the defaults above.
const TransferLimits& CurrentTransferLimits();
// The settings register their own limits once; nullptr goes back to the defaults.
void UseTransferLimits(const TransferLimits* limits);

}  // namespace tb
