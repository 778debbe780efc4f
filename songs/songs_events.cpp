#include "songs/songs_events.h"

namespace tb::songs {

SongsEvents::SongsEvents() = default;

SongsEvents& Events() {
  static SongsEvents* events = new SongsEvents;  // lives as long as the program
  return *events;
}

}  // namespace tb::songs
