#pragma once
// The texts the remote control sends that are built from more than one value: song-list
// pages, the list-names line and the four-line lyric group.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tb::remote {

inline constexpr int kRemoteSongLists = 43;
inline constexpr size_t kPageItems = 256;

// Every "|" made a blank, so a value cannot open a new field.
std::string BarsToBlanks(std::string_view text);

struct RemoteListEntry {
  std::string title;     // UTF-8
  std::string fileType;  // the three-character type, "MID", "MP3"...
};

// The page lines of song list n ("SNGL|" flag "|" n "|" name "|" count, then the items),
// in page order; entries with an empty title and type still count. total is the count of
// listed entries the flags are judged against. An empty list gives no page.
std::vector<std::string> BuildRemoteSongListPages(int listNumber, std::string_view listName,
                                                  const std::vector<RemoteListEntry>& entries,
                                                  size_t total);

// "SNGL|9|||43" and the 43 names.
std::string BuildRemoteListNames(const std::vector<std::string>& names);

struct RemoteLyricGroup {
  std::array<std::string, 4> lines;
  std::array<std::string, 4> chords;
};

// The group for current-line index b: lyric lines from lines, chord texts of the four
// screen slots from slotChords.
RemoteLyricGroup PrepareRemoteLyricLines(long b, const std::vector<std::string>& lines,
                                         const std::array<std::string, 4>& slotChords);

// What the phone shows of the song's lyrics and chords now, read in one pass under the
// engine mutex (the clock thread steps them).
struct RemoteLyricsNow {
  int volume = 0;  // the MIDI song's master volume, else audioVolume
  bool lyricSong = false;  // a MIDI or audio song: the lines below are its own
  std::string line, nextLine, sung;
  RemoteLyricGroup group;
  std::array<std::string, 3> chords;  // the next three chord names, bars as blanks
};
RemoteLyricsNow ReadRemoteLyrics(int audioVolume);

}  // namespace tb::remote
