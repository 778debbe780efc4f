#pragma once
#include <cstdint>
#include <string>

namespace tb::audio {

// The latency PulseAudio reports for this process's playback stream of the application
// `appName`: the stream's buffer plus the sink's latency, microseconds; -1 when no server
// answers or no such stream plays. Blocks up to about a second for the server.
int64_t PulsePlaybackLatencyUs(const std::string& appName);

}  // namespace tb::audio
