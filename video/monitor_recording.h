#pragma once
#include <QImage>
#include <QRect>

#include <cstdint>
#include <string>

#include "core/interface_slot.h"
#include "video/video_convert.h"

namespace tb::video {

// What the monitor recording needs of the windows: the main window it hides and whose play
// button and display timer it uses, and the audience monitor ("Karaoke Monitor") it records.
class MonitorRecordingHost {
 public:
  virtual ~MonitorRecordingHost() = default;
  virtual void ShowMainWindow(bool shown) = 0;
  // "STOP" as the next title; the next song's interpreter and author emptied.
  virtual void ShowRecordingTitles() = 0;
  virtual int DisplayTimerInterval() const = 0;
  virtual void SetDisplayTimerInterval(int ms) = 0;
  // The main window's play command, and the player's one stop.
  virtual void PlaySong() = 0;
  virtual void StopSong() = 0;
  // The monitor's inner area on the screen in device pixels; empty when no monitor is shown.
  virtual QRect MonitorArea() const = 0;
  // The X11 display that shows the monitor ("" on Wayland and offscreen: its frames are
  // then taken from the monitor itself).
  virtual std::string X11Display() const = 0;
  // One frame of the monitor as it is drawn, in device pixels.
  virtual QImage GrabMonitor() = 0;
  // Device pixels per pixel of the monitor's screen.
  virtual double DisplayScale() const = 0;
  // Puts the shown monitor at geometry (its inner area in pixels), kept whole on its screen
  // (a size cut to it is cut to an even one, which the encoders need), and above the other
  // windows; gives the geometry it had, empty when no monitor is shown.
  virtual QRect PlaceMonitor(const QRect& geometry) = 0;
};
extern InterfaceSlot<MonitorRecordingHost> MonitorRecordingHostSlot;

struct MonitorRecording {
  int32_t lengthS = 0;      // the song's length in whole seconds
  std::string outputPath;
  int32_t speed = 1;        // the song runs this many times faster while it is recorded
  int32_t fps = 25;         // of the finished video
  std::string scale;        // "width:height", "" for none
  bool aviOutput = false;
  int32_t aviKbps = 0;
  bool fastEncoder = false;  // lossless RGB, larger files
  int32_t cropW = 0, cropH = 0;
  int32_t reframeFps = 0;   // re-encoded at this rate; 0: copied
};

// Records the monitor while the loaded song plays at the recording's speed, re-times the
// picture to real time and merges it with the song's sound, which the caller rendered into
// TMP's "temp_audio.wav", into outputPath (written beside it and renamed over it). The
// system's ffmpeg grabs the monitor's area on X11, else takes the monitor's own frames on
// its standard input. Each step checks ffmpeg's status; a failure is told in a dialog, a stop
// (StopRequested) only on the progress. However it ends, the main window, its display timer
// and the recording flags are put back and the work files and "temp_audio.wav" are deleted.
// True when outputPath was written.
bool RecordMonitorVideo(const MonitorRecording& recording, const VideoConvertProgress& progress);

}  // namespace tb::video
