#pragma once
#include <cstdint>

namespace tb {

// The numbers below are stored in settings, lists and song files; their values never change.

// The media kind of the loaded song, and of the booked one.
enum SongKind : uint8_t {
  kNoSong = 0,
  kMidiSong = 1,
  kAudioSong = 2,     // MP3, WAV, WMA, CD+G with MP3, multitrack
  kVideoSong = 3,
  kDocumentSong = 4,  // text, picture or PDF
  kWebVideoSong = 5,
};

// The 46 song-list slots the grid shows, one at a time.
enum ListSlot : uint8_t {
  kNoListSlot = 0,
  kFirstSetList = 1,       // set lists 1 to 9 and 11 to 40 of the song database
  kBookingListSlot = 10,   // the F10 booking list
  kLastSetList = 40,
  kFolderList1Slot = 41,   // "DefaultFolder", F11
  kFolderList2Slot = 42,   // "DefaultFolder2", F12
  kWholeDatabaseSlot = 43,
  kDemoSongsSlot = 44,
  kWebVideoListSlot = 45,
  kListSlotCount = 46,
};

// The main window's display modes ("Modalita Karaoke").
enum KaraokeMode : uint8_t {
  kClassicMode = 0,
  kModernFourLinesMode = 1,
  kMusicStandMode = 2,
  kMusicStandChordsMode = 3,
  kNoKaraokeMode = 4,
  kMusicStandSixLinesMode = 5,
  kTwoLinesMusicianMode = 6,
  kScrollingKaraokeMode = 7,  // drawn on the lyric view
  kTwoLinesKaraokeMode = 8,
  kLineByLineMode = 9,
};

// The karaoke monitor's display modes ("KaraokeMonitorMode").
enum MonitorMode : uint8_t {
  kMonitorScrollingMode = 1,
  kMonitorClassicMode = 2,
  kMonitorFourLinesMode = 3,
  kMonitorMusicStandMode = 4,
  kMonitorZoomMode = 5,
  kMonitorNoKaraokeMode = 6,
  kMonitorLineByLineMode = 7,
};

// The players of the audio control. The 16 tracks of a multitrack song play on 0, 1, 3 to 12,
// 15, 16, 19 and 20.
enum AudioPlayerNumber : int16_t {
  kSongPlayerA = 0,  // the two song players alternate
  kSongPlayerB = 1,
  kCuePlayer = 2,    // pre-listen, on the second audio device
  kFirstPadPlayer = 3,
  kLastPadPlayer = 12,
  kSynthStreamA = 13,  // the SoundFont streams
  kSynthStreamB = 14,
  kMetronomePlayer = 15,
  kSecondTrackPlayer = 17,
  kBackgroundPlayer = 18,
};

}  // namespace tb
