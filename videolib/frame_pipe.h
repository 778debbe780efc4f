#pragma once
#include <cstdint>
#include <string>

#include "videolib/frame_buffer.h"

namespace tffplayer {

// The FIFO that hands every drawn frame to another process as raw 24-bit pictures (blue,
// green, red) of the pipe's size, with no header. Independent of the player: it may exist
// before FFPlayer_Init and outlives FFPlayer_Shutdown.
std::string FramePipePath();
// A positive handle, -1 when the FIFO cannot be made. A pipe made before is closed first.
intptr_t PipeCreate(int width, int height);
void PipeDestroy();
// Writes the frame, scaled to the pipe's size when it has another, as one whole frame; a frame
// the reader has no room for, or with no reader, is dropped.
void WriteFrameToPipe(const FrameBuffer& frame);

}  // namespace tffplayer
