#include "core/transfer_limits.h"

#include <atomic>

namespace tb {
namespace {

const TransferLimits kDefaults;
std::atomic<const TransferLimits*> gLimits{&kDefaults};

}  // namespace

const TransferLimits& CurrentTransferLimits() { return *gLimits.load(); }

void UseTransferLimits(const TransferLimits* limits) { gLimits.store(limits ? limits : &kDefaults); }

}  // namespace tb
