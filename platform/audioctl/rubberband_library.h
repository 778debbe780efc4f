#pragma once
#include "platform/os/shared_library.h"
#include <rubberband/rubberband-c.h>

#include <memory>

// Rubber Band changes the tempo and key of what plays, which a start never does: it is mapped
// at the first stretch, and every call goes through the functions bound here.
namespace tb::audioctl {

#define TB_RUBBERBAND_FUNCTIONS(X)                                                                  \
  X(rubberband_new) X(rubberband_delete) X(rubberband_reset) X(rubberband_set_time_ratio)         \
  X(rubberband_set_pitch_scale) X(rubberband_get_preferred_start_pad) X(rubberband_get_start_delay) \
  X(rubberband_set_expected_input_duration) X(rubberband_study) X(rubberband_process)             \
  X(rubberband_available) X(rubberband_retrieve)

struct RubberBandLibrary {
  TB_RUBBERBAND_FUNCTIONS(TB_LIBRARY_MEMBER)
};

// Bound at the first call, on any thread; nothing when librubberband cannot be had.
const RubberBandLibrary* BoundRubberBand();

struct StretcherDelete {
  void operator()(RubberBandState state) const { BoundRubberBand()->rubberband_delete(state); }
};
using Stretcher = std::unique_ptr<RubberBandState_, StretcherDelete>;

// A stereo stretcher at `rate` with Rubber Band's options; empty without the library.
Stretcher NewStretcher(unsigned rate, RubberBandOptions options, double timeRatio, double pitchScale);

}  // namespace tb::audioctl
