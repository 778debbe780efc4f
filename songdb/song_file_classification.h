#pragma once
#include <string>

namespace tb::dao {
class Database;
}

namespace tb {

class Mp3TagsReadAhead;

// What the classification reads of the import windows.
struct ClassifyOptions {
  bool groove = false;            // the explorer panel's groove box: MGV and AGV types
  bool duplicateCheck = false;    // the import frame's duplicate box
  bool multitrackImport = false;  // the multitrack import runs: type TMT
  bool quickImport = false;       // the import frame's quick-import box: no audio tags
  dao::Database* database = nullptr;  // asked for duplicates
  Mp3TagsReadAhead* mp3ReadAhead = nullptr;  // a run's MP3 tags read ahead of it
};

// Classifies one song file into SongFileInfo(): its type code from the extension, what its
// reader finds, and "db" when a song of the same file name is stored. fromExternal (the
// media explorer): no wait label, no groove type, no duplicate query, no MP3+ probe.
void Check(const std::string& path, bool fromExternal, const ClassifyOptions& options);

}  // namespace tb
