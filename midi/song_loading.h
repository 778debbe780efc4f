#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// What a song load writes besides the song model.
struct SongLoadState {
  // From the opening of the file to the end of the labels.
  std::atomic<bool> LoadingSong{false};
  bool StopAfterSong = false;  // stop when this song ends
  bool MelodyOff = false;      // play the song without its melody
  bool CdgFound = false;       // a CD+G file lies beside the song
  bool SongEventsLoaded = false;
  float MsPerTickFirstTempo = 1.0f;
  float MsPerTickAverageTempo = 1.0f;
  std::string CurrentSongPath;
  void reset();
};
SongLoadState& LoadState();

// Makes the MIDI, KAR or MGV file the current song. quiet leaves out the song's stored
// settings and ends after the labels; eventsOnly neither stops the current song nor loads
// a second track and ends after the conversion. A call while a load runs is refused. UI thread.
// False when the file did not become the song: not there, unreadable, refused or failed.
bool LoadSong(const std::string& path, bool quiet, bool eventsOnly);

// The chord detector's command line for a song file: the program and its arguments, no shell,
// so a path with blanks or quotes goes whole.
std::vector<std::string> ChordDetectorArguments(const std::string& path);
// The count chords the detector left in the chord list become the song's: placed on the
// lyric lines, marked as detected and brought to the user's notation.
void TakeDetectedChords(int32_t count);

// The notice a load shows for a file that is not there: "Not found. -<path>", translated.
std::string NotFoundNotice(const std::string& path);

}  // namespace tb
