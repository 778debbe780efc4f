#pragma once
#include <memory>
#include <string>

#include "platform/os/shared_library.h"

namespace tb::os {

// One of the program's own libraries, file, looked for beside the program first.
std::unique_ptr<SharedLibrary> OpenProgramLibrary(const std::string& file);

}  // namespace tb::os
