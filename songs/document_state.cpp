/*
 * Keeps the one program-wide record of the document songs, and sorts song files by type.
 * SongTypeOfPath gives the type that MediaKindOfType then looks up, so "/m/a.midi" becomes "MID"
 * and then kMidiSong.
 */
#include "songs/document_state.h"

#include <array>
#include <utility>

#include "core/numbered_kinds.h"
#include "core/program_reset.h"
#include "core/text_helpers.h"

namespace tb {

DocumentSongState& DocumentSongs() {
  static DocumentSongState state;
  return state;
}
const ProgramStateReset kDocumentSongsReset("DocumentSongs", [] { DocumentSongs().reset(); });

SongKind MediaKindOfType(const std::string& type) {
  static constexpr std::array<std::pair<const char*, SongKind>, 22> kKinds{{
      {"MID", kMidiSong}, {"KAR", kMidiSong}, {"MGV", kMidiSong},
      {"MP3", kAudioSong}, {"WMA", kAudioSong}, {"WAV", kAudioSong}, {"CDG", kAudioSong},
      {"ZIP", kAudioSong}, {"AGV", kAudioSong}, {"TMT", kAudioSong},
      {"MPG", kVideoSong}, {"AVI", kVideoSong}, {"FLV", kVideoSong}, {"MP4", kVideoSong},
      {"WMV", kVideoSong},
      {"TXT", kDocumentSong}, {"RTF", kDocumentSong}, {"PDF", kDocumentSong},
      {"JPG", kDocumentSong}, {"BMP", kDocumentSong}, {"GIF", kDocumentSong},
      {"YTB", kWebVideoSong},
  }};
  // The whole type must match, in any case: "mp3" is found, while ".mp3" or "MIDI" gives kNoSong.
  const std::string upper = AsciiUpper(type);
  for (const auto& [name, kind] : kKinds) {
    if (upper == name) return kind;
  }
  return kNoSong;
}

std::string SongTypeOfPath(const std::string& path) {
  // Without this, "a.midi" would yield "IDI", which the table doesn't hold. Paths under four
  // characters skip the test, as substr needs a valid start.
  if (path.size() >= 4 && AsciiUpper(path.substr(path.size() - 4)) == "MIDI") return "MID";
  return UpperLastThree(path);
}

}  // namespace tb
