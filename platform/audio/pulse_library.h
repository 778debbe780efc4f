#pragma once
#include "platform/os/shared_library.h"
#include <pulse/pulseaudio.h>

// libpulse, for our own playback stream and the latency the server times it at. It is mapped
// with RtAudio while the loading window fades in; every call goes through the functions
// bound here, the stream's write callback too (an indirect call, no lock).
namespace tb::audio {

#define TB_PULSE_FUNCTIONS(X)                                                                            \
  X(pa_context_connect) X(pa_context_disconnect) X(pa_context_errno) X(pa_context_get_state)            \
  X(pa_context_new) X(pa_context_set_state_callback) X(pa_context_unref) X(pa_stream_begin_write)       \
  X(pa_stream_cancel_write) X(pa_stream_connect_playback) X(pa_stream_disconnect)                       \
  X(pa_stream_get_device_name) X(pa_stream_get_latency) X(pa_stream_get_state) X(pa_stream_new)         \
  X(pa_stream_set_state_callback)                                                                       \
  X(pa_stream_set_write_callback) X(pa_stream_unref) X(pa_stream_write) X(pa_strerror)                  \
  X(pa_threaded_mainloop_free) X(pa_threaded_mainloop_get_api) X(pa_threaded_mainloop_lock)             \
  X(pa_threaded_mainloop_new) X(pa_threaded_mainloop_signal) X(pa_threaded_mainloop_start)              \
  X(pa_threaded_mainloop_stop) X(pa_threaded_mainloop_unlock) X(pa_threaded_mainloop_wait)

struct PulseLibrary {
  TB_PULSE_FUNCTIONS(TB_LIBRARY_MEMBER)
};

// Bound at the first call, on any thread; nothing when libpulse cannot be had.
const PulseLibrary* BoundPulse();

}  // namespace tb::audio
