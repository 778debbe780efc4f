#include "core/program_reset.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace tb {
namespace {

struct ResetList {
  std::mutex mutex;
  std::map<std::pair<ResetStage, std::string>, void (*)()> resets;
};

ResetList& Resets() {
  static ResetList list;
  return list;
}

}  // namespace

ProgramStateReset::ProgramStateReset(const char* name, void (*reset)(), ResetStage stage) {
  std::lock_guard lock(Resets().mutex);
  if (!Resets().resets.emplace(std::pair(stage, std::string(name)), reset).second) {
    throw std::logic_error(std::string("program state reset registered twice: ") + name);
  }
}

void ResetProgramState() {
  std::map<std::pair<ResetStage, std::string>, void (*)()> resets;
  {
    std::lock_guard lock(Resets().mutex);
    resets = Resets().resets;
  }
  for (const auto& [key, reset] : resets) reset();
}

}  // namespace tb
