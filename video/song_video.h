#pragma once
#include <functional>
#include <string>

namespace tb::video {

// The background video of a MIDI or audio song: the picture behind its lyrics on the engine
// the flags select, its own sound silenced. Unless noStart, it starts at once ("AssLoopVid"
// loops it); else the song's start moves it to the song's start and starts it. A missing
// file or one the engine cannot open leaves the song without a picture, unreported.
void LoadSongVideo(const std::string& path, bool noStart);

// The sound of the video at sourcePath written to targetPath as a WAV file, through a file in
// the TMP folder and a copy beside the target that is renamed over it, so that a failure or
// a stop leaves an old target whole; toMp3: converted to MP3 at the export quality by the
// converter program instead, which replaces the target only once it has ended well. The event loop runs meanwhile; stopRequested is asked
// on each turn. A failure, a stop or a second export while one runs is reported; false then.
bool ExportSongVideo(const std::string& sourcePath, const std::string& targetPath, bool toMp3,
                     const std::function<bool()>& stopRequested);

}  // namespace tb::video
