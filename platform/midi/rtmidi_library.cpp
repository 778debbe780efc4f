/*
 * Binds the functions TB_RTMIDI_FUNCTIONS lists from RtMidi's shared library.
 */
#include "platform/midi/rtmidi_library.h"

namespace tb {

const RtMidiLibrary* BoundRtMidi() { TB_BIND_LIBRARY_ONCE(RtMidiLibrary, "librtmidi.so.6", TB_RTMIDI_FUNCTIONS); }

}  // namespace tb
