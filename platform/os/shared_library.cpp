/*
 * Maps a library and looks up its symbols, keeping dlerror's text for a failure.
 */
#include "platform/os/shared_library.h"

#include <dlfcn.h>

namespace tb::os {

SharedLibrary::SharedLibrary(const std::string& soname) : handle_(::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) error_ = ::dlerror();
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  ::dlerror();
  void* symbol = ::dlsym(handle_, name);
  if (!symbol) {
    // dlerror returns null when the symbol exists but its value is null.
    const char* why = ::dlerror();
    error_ = why ? why : std::string(name) + " is null";
  }
  return symbol;
}

}  // namespace tb::os
