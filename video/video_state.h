#pragma once
#include <cstdint>
#include <string>

struct FFPlayerSink;

namespace tb::video {

// The video module's state, one for the program's run.
struct VideoModuleState {
  uint8_t videoSoundPlayer = 0;  // the audio player (0 or 1) that carries the current video's sound
  bool videoLoading = false;     // a video song is being loaded
  bool reloadBeforePlay = false; // the stopped song was a video song: play loads it again
  bool videoFailed = false;      // a video load failed: no other loads this run
  std::string loadedVideoPath;
  int32_t startPosition = 0;     // ms from which the song starts
  int64_t loadTick = 0;          // tick of the load, for the start delay; 0 none pending
  int32_t VideoSoundPositionMs = 0;  // the last read position of the video's sound
  bool VideoPlayerReady = false;     // the video library was initialised by the last InitVideoPlayer
  bool VideoPlayerWanted = false;    // the library starts at its first use (it maps FFmpeg)
  FFPlayerSink* hwnd1 = nullptr;     // the windows the library was last given
  FFPlayerSink* hwnd2 = nullptr;
  void reset() { *this = VideoModuleState(); }
};

VideoModuleState& VideoState();

}  // namespace tb::video
