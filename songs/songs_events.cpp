/*
 * Holds the one event object that song code raises its signals on, and registers their argument
 * types so queued connections can carry them.
 */
#include "songs/songs_events.h"

#include <QMetaType>

namespace tb::songs {

SongsEvents::SongsEvents() {
  qRegisterMetaType<std::string>("std::string");
  qRegisterMetaType<int32_t>("int32_t");
  qRegisterMetaType<Caption>("tb::songs::Caption");
  qRegisterMetaType<Stand>("tb::songs::Stand");
  qRegisterMetaType<StandText>("tb::songs::StandText");
}

SongsEvents& Events() {
  static SongsEvents events;
  return events;
}

}  // namespace tb::songs
