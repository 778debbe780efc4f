#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace tb::video {

// The video export of the save window: a video song's own file converted by the system's
// ffmpeg, with the song's rendered sound. Every step runs ffmpeg by its argument vector and
// checks its exit status; the work files live in a private folder of TMP that goes with the
// run, and the result is written beside the target and renamed over it, so a stop or a
// failure leaves the old target whole. UI thread; the waits run its event loop.

// What the calling window shows of a run: a label text ("" leaves it) and a percentage.
using VideoConvertProgress = std::function<void(const std::string& label, int percent)>;

// hh:mm:ss.mmm; a negative ms is told in a dialog and gives "".
std::string FormatMsAsTimestamp(int32_t ms);

// Converts inputPath with the sound audioPath into outputPath (re-encoded by libxvid unless it
// is an MP4), at tempo (1 unchanged), cut from startMs to endMs (0: no cut). A second call
// while one runs is refused. True when outputPath was written; a failure is told in a
// dialog, a stop (StopRequested) only on the progress label.
bool ConvertVideoFile(const std::string& inputPath, const std::string& audioPath, const std::string& outputPath,
                      const VideoConvertProgress& progress, int32_t startMs, int32_t endMs, float tempo);

}  // namespace tb::video
