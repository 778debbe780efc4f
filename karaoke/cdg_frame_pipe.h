#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tb::karaoke {

// The FIFO "cdg_frames" in the work folder, read by the web monitor's stream: frames of
// 24-bit pixels (blue, green, red), top row first, no header between them.
std::string CdgFramePipePath();
bool IsCdgFramePipeOpen();
// 0 (and nothing changes) while the pipe is open; else the new pipe's handle, -1 on failure.
// Its buffer holds three frames of width x height.
int32_t CreateCdgFramePipe(int32_t width, int32_t height);
// Sends one frame of 4-byte pixels (blue, green, red, unused) as 3-byte ones; nothing when the
// pipe is not open, when no reader is there or the frame would not fit whole.
void WriteCdgFramePipe(const std::vector<uint8_t>& frame, int32_t width, int32_t height);
void CloseCdgFramePipe();

}  // namespace tb::karaoke
