#pragma once
#include <string>
#include <vector>

namespace tb::video {

// Runs the system's ffmpeg with these arguments (never through a shell) and waits for its end
// on the UI thread's event loop, at most limitSeconds. "" when it ended by itself with status
// 0; else why not: it could not start, it failed (its status and last output line), it ran
// past its limit or StopRequested was set, in which two cases it is ended.
std::string RunFfmpeg(const std::vector<std::string>& arguments, int limitSeconds);

}  // namespace tb::video
