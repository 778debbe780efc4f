#pragma once
#include <string>
#include <vector>

#include "platform/os/temporary_files.h"

namespace tb::video {

// Runs the system's ffmpeg with these arguments (never through a shell) and waits for its end
// on the UI thread's event loop, at most limitSeconds. "" when it ended by itself with status
// 0; else why not: it could not start, it failed (its status and last output line), it told
// that it could not write its output, it ran past its limit or StopRequested was set, in which
// two cases it is ended.
std::string RunFfmpeg(const std::vector<std::string>& arguments, int limitSeconds);

// One recording or conversion at a time: the work files and the tool's load are one run's.
// A second call comes from the event loop that the first one's waits run, so it cannot wait
// for the first to end: it is refused.
class VideoToolTurn {
 public:
  VideoToolTurn() : taken_(!busy_) { busy_ = true; }
  ~VideoToolTurn() {
    if (taken_) busy_ = false;
  }
  VideoToolTurn(const VideoToolTurn&) = delete;
  VideoToolTurn& operator=(const VideoToolTurn&) = delete;
  bool Taken() const { return taken_; }

 private:
  static inline bool busy_ = false;
  bool taken_;
};

// A private folder of TMP for one run's work files: it goes with all it holds however the
// run ends.
class VideoWorkFolder {
 public:
  explicit VideoWorkFolder(const std::string& inside);
  ~VideoWorkFolder();
  VideoWorkFolder(const VideoWorkFolder&) = delete;
  VideoWorkFolder& operator=(const VideoWorkFolder&) = delete;
  bool Made() const { return folder_.fd >= 0; }
  std::string Path(const std::string& name) const { return folder_.path + "/" + name; }

 private:
  os::TemporaryFile folder_;
};

// The result written beside its target and renamed over it only when whole; else it goes.
class VideoTargetBeside {
 public:
  explicit VideoTargetBeside(std::string target);
  ~VideoTargetBeside();
  VideoTargetBeside(const VideoTargetBeside&) = delete;
  VideoTargetBeside& operator=(const VideoTargetBeside&) = delete;
  bool Made() const { return file_.fd >= 0; }
  const std::string& Path() const { return file_.path; }
  bool Place();

 private:
  os::TemporaryFile file_;
  std::string target_;
};

}  // namespace tb::video
