#include "core/transfer_limits.h"

#include <mutex>

namespace tb {
namespace {

std::mutex gMutex;
TransferLimits gLimits;

}  // namespace

void SetTransferLimits(const TransferLimits& limits) {
  std::lock_guard lock(gMutex);
  gLimits = limits;
}

TransferLimits CurrentTransferLimits() {
  std::lock_guard lock(gMutex);
  return gLimits;
}

}  // namespace tb
