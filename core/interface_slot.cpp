#include "core/interface_slot.h"

#include <mutex>

namespace tb {
namespace {

struct SlotList {
  std::mutex mutex;
  std::vector<detail::SlotEntry> entries;
};

SlotList& Slots() {
  static SlotList list;
  return list;
}

}  // namespace

void detail::AddSlot(SlotEntry entry) {
  std::lock_guard lock(Slots().mutex);
  Slots().entries.push_back(entry);
}

std::vector<std::string> UnregisteredInterfaces() {
  std::lock_guard lock(Slots().mutex);
  std::vector<std::string> names;
  for (const auto& entry : Slots().entries) {
    if (!entry.pointer->load()) names.emplace_back(entry.name);
  }
  return names;
}

}  // namespace tb
