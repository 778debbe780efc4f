/*
 * Holds the one signal object, built on the first ImportEventsHub() call.
 */
#include "songdb/import_events.h"

namespace tb::songdb {

ImportEvents::ImportEvents() = default;

ImportEvents& ImportEventsHub() {
  static ImportEvents events;
  return events;
}

}  // namespace tb::songdb
