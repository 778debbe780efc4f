/*
 * Creates the shared event object on first use and registers std::string for queued signals.
 */
#include "karaoke/karaoke_events.h"

#include <QMetaType>

namespace tb::karaoke {

KaraokeEvents::KaraokeEvents() { qRegisterMetaType<std::string>("std::string"); }

KaraokeEvents& Events() {
  static KaraokeEvents events;
  return events;
}

}  // namespace tb::karaoke
