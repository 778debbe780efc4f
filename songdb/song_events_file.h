#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "midi/player_interfaces.h"
#include "songdb/song_state.h"

namespace tb {

// The song's events file (the song's path + ".tevn"): one line per event, "time,type,p1,p2,
// p3,p4,"text"", CR LF after each. A text's quotes are doubled and its line breaks written as
// CR LF within the quotes; an older file's text with lone quotes reads as it stands. The load
// replaces the list with the file's events; a line that cannot be read ends it with false, the
// events before it kept. The save replaces the file whole, or leaves it as it was.
bool LoadSongEvents(const std::string& path, std::vector<TimedSongEvent>& list);
bool SaveSongEvents(const std::string& path, const std::vector<TimedSongEvent>& list);
// The same on the current song's list.
bool LoadSongEvents(const std::string& path);
bool SaveSongEvents(const std::string& path);

// What the audio export applies: from each KEY CHANGE (type 3) to the next, its semitones;
// from each SONG VOLUMES (type 9) to the next, its two volumes. End -1: to the song's end.
struct KeyChangeSpan {
  int32_t Start = 0, End = -1, Amount = 0;
};
struct VolumeSpan {
  int32_t Start = 0, End = -1, Volume = 0, SecondVolume = 0;
};
std::vector<KeyChangeSpan> BuildKeyChangeList();
std::vector<VolumeSpan> BuildSongVolumeList();

// The events file as the song loaders reach it; the start-up registers it.
class SongEventsFile : public SongEventsLoader {
 public:
  bool LoadSongEvents(const std::string& path) override;
};

}  // namespace tb
