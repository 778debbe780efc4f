/*
 * Binds libpulse once; later calls share the same function table.
 */
#include "platform/audio/pulse_library.h"

namespace tb::audio {

const PulseLibrary* BoundPulse() { TB_BIND_LIBRARY_ONCE(PulseLibrary, "libpulse.so.0", TB_PULSE_FUNCTIONS); }

}  // namespace tb::audio
