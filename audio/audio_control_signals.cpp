/*
 * Creates the signal object on first use; callers share that instance.
 */
#include "audio/audio_control_signals.h"

namespace tb::audio {

AudioControlSignals& AudioSignals() {
  static AudioControlSignals instance;
  return instance;
}

}  // namespace tb::audio
