#pragma once
// For tests only: the settings of a new settings set.
#include "settings/default_settings.h"
#include "settings/interface_pictures.h"
#include "settings/program_settings.h"

namespace tb::testing {

// Every setting at the default of its options row (a full reset), nothing listed.
inline void UseDefaultSettings() {
  Settings().reset();
  SetDefaultOptions(0);
  RandomImageList().clear();
}

}  // namespace tb::testing
