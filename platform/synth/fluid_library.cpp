/*
 * Loads FluidSynth at run time into one shared function table.
 */
#include "platform/synth/fluid_library.h"

#include <string>

#include "platform/os/shared_library.h"

namespace tb::synth {

const FluidLibrary* BoundFluid() {
  // The macro itself supplies the return statement.
  TB_BIND_LIBRARY_ONCE(FluidLibrary, "libfluidsynth.so.3", TB_FLUID_FUNCTIONS);
}

}  // namespace tb::synth
