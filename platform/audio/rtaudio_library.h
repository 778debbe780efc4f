#pragma once
#include "platform/os/shared_library.h"
#include <rtaudio_c.h>

#include <memory>
#include <string>

// RtAudio (JACK, ALSA and the recording inputs) with libjack and libsndfile behind it: some
// fifteen libraries a start does not need. It is mapped off the windows' thread while the
// loading window fades in, and every call goes through the functions bound here. RtAudio's C
// interface catches RtAudio's errors and keeps the last one on its handle.
namespace tb::audio {

#define TB_RTAUDIO_FUNCTIONS(X)                                                                       \
  X(rtaudio_create) X(rtaudio_destroy) X(rtaudio_error) X(rtaudio_error_type) X(rtaudio_compiled_api) \
  X(rtaudio_get_num_compiled_apis) X(rtaudio_show_warnings) X(rtaudio_device_count)                  \
  X(rtaudio_get_device_info) X(rtaudio_open_stream) X(rtaudio_close_stream) X(rtaudio_start_stream)  \
  X(rtaudio_stop_stream) X(rtaudio_abort_stream) X(rtaudio_is_stream_open)                           \
  X(rtaudio_is_stream_running) X(rtaudio_get_stream_latency)

struct RtAudioLibrary {
  TB_RTAUDIO_FUNCTIONS(TB_LIBRARY_MEMBER)
};

// Bound at the first call, on any thread; nothing when librtaudio cannot be had.
const RtAudioLibrary* BoundRtAudio();

struct RtAudioDelete {
  void operator()(rtaudio_t audio) const { BoundRtAudio()->rtaudio_destroy(audio); }
};
using RtAudioHandle = std::unique_ptr<struct rtaudio, RtAudioDelete>;

// RtAudio on `api`, its warnings kept quiet; empty without the library, when the API is not
// built into it or when RtAudio cannot start it.
RtAudioHandle NewRtAudio(rtaudio_api_t api);
// Why the last call on `audio` failed; empty when it did not.
std::string RtAudioError(rtaudio_t audio);

// Binds the sound libraries (RtAudio and libpulse), so that the first device opened finds
// them mapped.
void BindAudioLibraries();

}  // namespace tb::audio
