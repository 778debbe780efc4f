#include "platform/audioctl/rubberband_library.h"

#include "platform/os/shared_library.h"

namespace tb::audioctl {

const RubberBandLibrary* BoundRubberBand() {
  TB_BIND_LIBRARY_ONCE(RubberBandLibrary, "librubberband.so.2", TB_RUBBERBAND_FUNCTIONS);
}

Stretcher NewStretcher(unsigned rate, RubberBandOptions options, double timeRatio, double pitchScale) {
  const RubberBandLibrary* rb = BoundRubberBand();
  if (!rb) return {};
  return Stretcher(rb->rubberband_new(rate, 2, options, timeRatio, pitchScale));
}

}  // namespace tb::audioctl
