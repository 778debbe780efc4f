#pragma once
// A user folder tree and a program folder of the harness's own, for the readers of the
// settings files.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/named_paths.h"
#include "fuzz/fuzz_support.h"
#include "platform/os/special_folders.h"
#include "settings/user_folders.h"

namespace tb::fuzz {

inline void UseScratchFolders() {
  static const bool done = [] {
    const std::string docs = ScratchPath("docs");
    const std::string program = ScratchPath("program");
    std::filesystem::create_directories(docs);
    std::filesystem::create_directories(program);
    ::setenv("HOME", docs.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    SetNamedPaths(docs);
    CreateDocumentFolders();
    os::SetProgramFolder(program);
    return true;
  }();
  (void)done;
}

}  // namespace tb::fuzz
