/*
 * Builds the one shared DjEvents object on the first call.
 */
#include "audio/dj/dj_events.h"

namespace tb::dj {

DjEvents& Events() {
  static DjEvents events;
  return events;
}

}  // namespace tb::dj
