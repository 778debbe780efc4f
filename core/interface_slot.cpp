#include "core/interface_slot.h"

#include <mutex>

#include "core/interface_slot_reset.h"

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

void UnregisterAllInterfaces() {
  std::lock_guard lock(Slots().mutex);
  for (const auto& entry : Slots().entries) entry.pointer->store(nullptr);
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
