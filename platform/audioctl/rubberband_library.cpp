#include "platform/audioctl/rubberband_library.h"

#include "platform/os/shared_library.h"

namespace tb::audioctl {

const RubberBandLibrary* BoundRubberBand() {
  static const RubberBandLibrary* const bound = []() -> const RubberBandLibrary* {
    static RubberBandLibrary r;
    static os::SharedLibrary library("librubberband.so.2");
    bool found = true;
#define TB_RUBBERBAND_FIND(name) found = found && library.Find(r.name, #name);
    TB_RUBBERBAND_FUNCTIONS(TB_RUBBERBAND_FIND)
#undef TB_RUBBERBAND_FIND
    return found ? &r : nullptr;
  }();
  return bound;
}

Stretcher NewStretcher(unsigned rate, RubberBandOptions options, double timeRatio, double pitchScale) {
  const RubberBandLibrary* rb = BoundRubberBand();
  if (!rb) return {};
  return Stretcher(rb->rubberband_new(rate, 2, options, timeRatio, pitchScale));
}

}  // namespace tb::audioctl
