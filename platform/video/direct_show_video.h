#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct FFPlayerSink;

namespace tb::video {

// The picture engine that places a video window inside each picture, the main window's and
// the monitor's, over the video library: each "graph" is a window of ours inside its picture
// that the library draws into, and an open flag. The library draws the picture only; the
// video's sound plays on the audio control. UI thread only.

struct DirectShowPlacement {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const DirectShowPlacement&) const = default;
};

// The options an open reads.
struct DirectShowOptions {
  bool onlyExtVideo = false;     // "onlyEXTvideo": no picture on the main window
  bool noSecondVideo = false;    // "Non nint 2nd video": no picture on the monitor
  bool ratioVideo = true;        // "Ratio Video": keep the video's aspect ratio
  bool monitorShown = false;
};

// A video of videoWidth x videoHeight inside a picture of that inner size: the band from 12 %
// of its height, 76 % high, at the video's aspect ratio, centred.
DirectShowPlacement FitDirectShowWindow(int videoWidth, int videoHeight, int pictureWidth, int pictureHeight);

// notify is called, queued by the caller's watcher, as the end of the clip's message; only
// the main graph has it. False, everything released, when the file has no picture to render.
bool OpenDirectShowVideo(const std::string& path, FFPlayerSink* mainPicture, FFPlayerSink* monitorPicture,
                         std::function<void()> notify, bool openMain, bool openMonitor, const DirectShowOptions& options);
// positionMs >= 0 also moves the asked graphs there.
void PlayDirectShow(bool main, bool monitor, int32_t positionMs);
void StopDirectShow(bool main, bool monitor);
void RunDirectShow(bool main, bool monitor);
void ReleaseDirectShow();
// Only while the main graph is open.
void SeekDirectShow(int32_t positionMs, bool main, bool monitor);
// 0 stopped, 1 paused, 2 running.
int32_t GetDirectShowState();
void SetDirectShowRate(float rate);
bool DirectShowMainOpen();
bool DirectShowMonitorOpen();
// The placement of a graph's video window inside its picture.
DirectShowPlacement DirectShowWindowPlacement(bool monitor);

// The watcher's reading of the player's state: a running clip that went idle unasked is the
// end of the clip, queued as an event of the main graph; true when so (notify is then due).
bool NoteDirectShowPlayerState();
// Drains the events; at the end of the clip a looping background video restarts at 0.
void HandleDirectShowEvents(bool loopBackground);

}  // namespace tb::video
