/*
 * Looks up RtAudio's functions through one shared binding, and makes handles and error texts from
 * them. NewRtAudio gives an empty handle at whichever step fails, while RtAudioError uses the
 * table unchecked and so needs a handle from a successful binding.
 */
#include "platform/audio/rtaudio_library.h"

#include <algorithm>

#include "platform/audio/pulse_library.h"

namespace tb::audio {

const RtAudioLibrary* BoundRtAudio() {
  TB_BIND_LIBRARY_ONCE(RtAudioLibrary, "librtaudio.so.6", TB_RTAUDIO_FUNCTIONS);
}

RtAudioHandle NewRtAudio(rtaudio_api_t api) {
  const RtAudioLibrary* rt = BoundRtAudio();
  if (!rt) return {};
  const rtaudio_api_t* apis = rt->rtaudio_compiled_api();
  const rtaudio_api_t* end = apis + rt->rtaudio_get_num_compiled_apis();
  if (std::find(apis, end, api) == end) return {};
  RtAudioHandle audio(rt->rtaudio_create(api));
  if (!audio || rt->rtaudio_error(audio.get())) return {};
  rt->rtaudio_show_warnings(audio.get(), 0);
  return audio;
}

std::string RtAudioError(rtaudio_t audio) {
  if (BoundRtAudio()->rtaudio_error_type(audio) == RTAUDIO_NO_ERROR) return {};
  const char* why = BoundRtAudio()->rtaudio_error(audio);
  // An error without a text still gets one, because an empty result means success.
  return why && *why ? why : "RtAudio error";
}

void BindAudioLibraries() {
  BoundRtAudio();
  BoundPulse();
}

}  // namespace tb::audio
