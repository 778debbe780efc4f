#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tb {

// What lyrics a file carries, from its raw bytes. MIDI: 0 none or missing, 1 lyric meta
// events, 2 text meta events, 3 controller-sync lyrics.
uint8_t GetMidiLyricsKind(const std::string& path);
// Audio: 0 none or missing, 1 SYLT frame, 2 Lyrics3 v2 tag, 3 linked lyrics file in the store
// folder, 4 own sync block, 5 side sync file in the store folder, 6 multitrack sync file.
uint8_t GetAudioLyricsKind(const std::string& path);
// The same for a file a reader has read already (the import's MP3 reader), from what it found
// in the file's bytes; the store folder, the side file and the multitrack sync file are looked
// at as above.
struct AudioLyricsMarks {
  bool ownSyncBlock = false;  // "<TB5SYNCT>"
  bool syltFrame = false;
  bool lyrics3 = false;  // a Lyrics3 v2 tag of more than 50 bytes
};
uint8_t GetAudioLyricsKind(const std::string& path, const AudioLyricsMarks& marks);
// A song's files in the store folder: its linked lyrics file and its side sync file. Safe on
// any thread. A listing of the store folder looked at since lookedSince is taken as it stands
// (by default the folder is looked at again).
struct StoreLyricsFiles {
  bool linked = false;                 // the name with ".ttl"
  std::optional<std::string> sideSync;  // the name with ".ttx", when there is one
};
StoreLyricsFiles FindStoreLyricsFiles(const std::string& storeFolder, const std::string& path,
                                      std::chrono::steady_clock::time_point lookedSince = std::chrono::steady_clock::time_point::max());
// The same as above with the store folder looked at already.
uint8_t GetAudioLyricsKind(const std::string& path, const AudioLyricsMarks& marks, const StoreLyricsFiles& store);

}  // namespace tb
