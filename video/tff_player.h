#pragma once
#include <cstdint>
#include <string>

struct FFPlayerSink;

namespace tb::video {

// The program's wrappers of the video library (bound at its first call, see
// platform/video/tff_player_library.h). A library that cannot be bound raises
// VideoLibraryMissing to the caller, except where said.
bool VideoPlayerReady();
// Ready, after starting the library and giving it its settings when PrepareVideoOutputs left
// it for its first use.
bool StartWantedVideoPlayer();
// Shuts a ready library down, then initialises it; false, and not ready, when the library or
// FFmpeg cannot be had (no error raised).
bool InitVideoPlayer();
void ShutdownVideoPlayer();
// Opens nothing yet: the library opens the file when playback starts.
bool LoadVideoPlayerFile(const std::string& path, FFPlayerSink* hwnd1, FFPlayerSink* hwnd2, bool autoDraw);
// A window that goes: the library draws into it no more.
void ReleaseVideoWindow(FFPlayerSink* hwnd);
// The loaded video draws into hwnd2 as its second window from now on, its frame at once.
void SetVideoPlayerMonitorWindow(FFPlayerSink* hwnd2);
// A window of the paused video that changed its size gets the frame again at the new size: a
// paused video sends no other frame.
void RedrawPausedVideoWindow(FFPlayerSink* hwnd);
void StopVideoPlayer();
void PauseVideoPlayer();
void ResumeVideoPlayer();
void PlayVideoPlayer();
void VideoDllSeek(double seconds);
void VideoDllSetSpeed(double speed);
void SetVideoPlayerLoop(bool loop);
int32_t GetVideoPlayerState();
void SetVideoPlayerAutoDraw(bool auto1, bool auto2, bool osd1, bool osd2);
// Hands the library the picture's lead over its sound, less "Delayed": the picture is held
// back or catches up at its next frame. Not while a fade runs, the picture is not playing,
// the sound has not started or is in its last 500 ms.
void SyncVideoPlayerToAudio();
// "tffres", "Ratio Video", "tfffps" and "tffsq" to the library.
void ApplyVideoDllSettings();
// The library's frame FIFO for the web monitor's stream; -1 when the library is not running.
int64_t CreateVideoFramePipe(int32_t width, int32_t height);
void DestroyVideoFramePipe();
std::string VideoFramePipePath();

}  // namespace tb::video
