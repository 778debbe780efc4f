#pragma once
#include "platform/os/shared_library.h"
#include <rtmidi_c.h>

// RtMidi, for the MIDI inputs: mapped off the windows' thread while the loading window fades
// in (it brings libjack with it). Every call goes through the functions bound here; RtMidi's
// C interface catches RtMidi's errors and marks its handle not ok.
namespace tb {

#define TB_RTMIDI_FUNCTIONS(X)                                                                \
  X(rtmidi_in_create) X(rtmidi_in_free) X(rtmidi_get_port_count) X(rtmidi_get_port_name)      \
  X(rtmidi_open_port) X(rtmidi_close_port) X(rtmidi_in_set_callback) X(rtmidi_in_cancel_callback) \
  X(rtmidi_in_ignore_types)

struct RtMidiLibrary {
  TB_RTMIDI_FUNCTIONS(TB_LIBRARY_MEMBER)
};

// Bound at the first call, on any thread; nothing when librtmidi cannot be had.
const RtMidiLibrary* BoundRtMidi();

}  // namespace tb
