#include "app/engine_wiring.h"

namespace tb {

void WireEngines() {
  // One line per interface: the slot's Set with the engine object that implements it.
}

}  // namespace tb
