#pragma once
#include <string>

#include "midi/player_interfaces.h"

namespace tb {

// The song's events file (the song's path + ".tevn"): one line per event, "time,type,p1,p2,
// p3,p4,"text"", CR LF after each. The load replaces the list with the file's events; a line
// that cannot be read ends it with false, the events before it kept.
bool LoadSongEvents(const std::string& path);
bool SaveSongEvents(const std::string& path);

// The events file as the song loaders reach it; the start-up registers it.
class SongEventsFile : public SongEventsLoader {
 public:
  bool LoadSongEvents(const std::string& path) override;
};

}  // namespace tb
