#include "platform/video/tff_player_library.h"

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/os/shared_library.h"
#include "platform/os/special_folders.h"

namespace tb::video {
namespace {

struct Binding {
  TffPlayerExports exports;
  std::string error;  // why the library cannot be had; empty once it was bound
};

Binding Bind() {
  Binding b;
  const std::string beside = os::ProgramFolder() + "/" + kTffPlayerFile;
  // A mapped library stays mapped; a failed one maps nothing.
  auto library = std::make_shared<os::SharedLibrary>(std::filesystem::exists(beside) ? beside : kTffPlayerFile);
  static std::vector<std::shared_ptr<os::SharedLibrary>> kept;
  kept.push_back(library);
#define TB_TFF_FIND(name)                                              \
  if (b.error.empty() && !library->Find(b.exports.name, #name)) \
    b.error = std::string("The video library cannot be loaded: ") + library->Error();
  TB_TFF_EXPORTS(TB_TFF_FIND)
#undef TB_TFF_FIND
  return b;
}

const TffPlayerExports* replacement = nullptr;

}  // namespace

void SetTffPlayer(const TffPlayerExports* exports) { replacement = exports; }

const TffPlayerExports& TffPlayer() {
  if (replacement) return *replacement;
  // Called on the UI thread only. A library that was missing is looked for again at the next call.
  static Binding binding{{}, "not bound"};
  if (!binding.error.empty()) binding = Bind();
  if (!binding.error.empty()) throw VideoLibraryMissing(binding.error);
  return binding.exports;
}

}  // namespace tb::video
