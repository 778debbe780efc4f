#include "platform/synth/fluid_library.h"

#include <string>

#include "platform/os/shared_library.h"

namespace tb::synth {

const FluidLibrary* BoundFluid() {
  static const FluidLibrary* const bound = []() -> const FluidLibrary* {
    static FluidLibrary f;
    static os::SharedLibrary library("libfluidsynth.so.3");
    bool found = true;
#define TB_FLUID_FIND(name) found = found && library.Find(f.name, #name);
    TB_FLUID_FUNCTIONS(TB_FLUID_FIND)
#undef TB_FLUID_FIND
    return found ? &f : nullptr;
  }();
  return bound;
}

}  // namespace tb::synth
