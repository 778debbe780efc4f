#pragma once
#include <cstdint>
#include <string>

#include "karaoke/video_control.h"
#include "video/video_windows.h"

struct FFPlayerSink;

namespace tb::video {

class FfPlayerControl;

// The FFmpeg control engine ("Tbffmode" off): the control draws the picture into the main
// window's video picture, the monitor copies its frames, the sound plays on the audio
// control. The picture leads after a seek: the sound is moved to where it landed. UI thread.

// 64-bit microsecond values carried as two 32-bit halves, low half first.
void SplitInt64(int64_t value, int32_t* low, int32_t* high);
int64_t JoinInt64(int32_t low, int32_t high);
double Int64MicrosToSeconds(int32_t low, int32_t high);

struct FfVideoModuleState {
  bool FfVideoOpen = false;
  bool FfVideoLoop = false;  // the loop request of the last play
};
FfVideoModuleState& FfVideoState();

// The control (FFPlayer1 of its host), made at the first use.
FfPlayerControl& FfPlayer();

void OpenFfVideo(const std::string& path, FFPlayerSink* window);
void PlayFfVideo(bool loop);
void ResumeFfVideo();
void PauseFfVideo();
void CloseFfVideo();
// -1 with no video open; else the play state, 0 while it plays.
int32_t IsFfVideoPaused();
void SeekFfVideo(int32_t positionMs);
// Moves the video's sound to the picture's position, in ms, which it returns (0 when none).
int32_t SyncAudioToFfVideo();
// The next open plays the picture at ratio.
void SetFfVideoRate(float ratio);
// The filter text for a tempo ratio: " setpts=F*PTS", F = 1/ratio.
std::string FfVideoRateFilter(float ratio);

// The host's handlers of the control's events.
void OnFfFrameEvent();
void OnFfStateEvent(int32_t state);

// The engine as the transport sees it.
VideoEngine& FfControlEngine();
// The frames the monitor's video copy tick shows.
VideoFrameSource& FfVideoFrames();

}  // namespace tb::video
