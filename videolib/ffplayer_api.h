#pragma once
#include <string>

namespace tffplayer {

// FFPlayer_Init with FFmpeg looked for first in folder (FFPlayer_Init gives "tfflibs" beside
// the library): 1 when the player is ready, 0 when FFmpeg cannot be bound.
int InitPlayer(const std::string& ffmpegFolder);
// The redraw timer's period in ms; 0 while no timer runs.
int RedrawTimerPeriod();

}  // namespace tffplayer
