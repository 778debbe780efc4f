#pragma once
#include <chrono>
#include <string>

namespace tb {

class Mp3TagsReadAhead;

// The audio reader's quick import: no tags read, the file not opened (the import frame's
// quick-import box).
struct AudioReadOptions {
  bool quickImport = false;
  bool forceTags = false;  // tags read all the same (the database window's re-read)
  Mp3TagsReadAhead* readAhead = nullptr;  // where an MP3 may have been read already
};

// The song's companions: its CD+G file, and LRC or SRT lyrics beside it.
struct AudioCompanions {
  bool cdg = false;
  bool lyrics = false;
};
// A listing of the folder looked at since lookedSince is taken as it stands (by default the
// folder is looked at again).
AudioCompanions FindAudioCompanions(const std::string& path,
                                    std::chrono::steady_clock::time_point lookedSince = std::chrono::steady_clock::time_point::max());

// MP3, WAV, WMA and CDG files: tags, TKEY and TBPM, companions (CD+G, LRC, SRT), lyric data
// and the MP3+ second track, into SongFileInfo(). "ok" only when FFmpeg, which plays the
// song, can open it; fromExternal skips the MP3+ probe.
void ReadAudioFileInfo(const std::string& path, const AudioReadOptions& options, bool fromExternal);
// Video files carry nothing the database uses.
void ReadVideoFileInfo();
// A multitrack archive's header record: title, artist, author, genre, the lyrics flag and the
// first of its four words. Only the header entry is unpacked, into TMP/tmtmp.
void ReadMultitrackFileInfo(const std::string& path);

}  // namespace tb
