#include "video/monitor_recording.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/dialog_box.h"
#include "core/http_requests.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "core/ui_state.h"
#include "midi/output_router.h"
#include "midi/song_model.h"
#include "platform/os/process.h"
#include "settings/program_settings.h"
#include "video/ffmpeg_tool.h"

namespace tb::video {

InterfaceSlot<MonitorRecordingHost> MonitorRecordingHostSlot("MonitorRecordingHost");

namespace {

using Args = std::vector<std::string>;
using Clock = std::chrono::steady_clock;

constexpr int kStepLimitS = 120;
// The final merge ends with its output or a stop; this only keeps a hung tool from holding
// the window for ever.
constexpr int kFinalLimitS = 3600;
// How long a recorder may take to write its file after its last frame.
constexpr int kRecorderEndS = 60;
constexpr const char* kEncoderStarted = "buffer size:";

int64_t MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Lets the windows run for ms, over sooner when StopRequested is set; each runs on every turn
// and ends the wait by returning false. False when the wait did not last.
bool Pause(int64_t ms, const std::function<bool()>& each = {}) {
  const auto start = Clock::now();
  while (!StopRequested && MsSince(start) < ms) {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (each && !each()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return !StopRequested;
}

void Tell(const std::string& text) {
  DialogBox().Query(text, DialogBox().OKOnly(), InterfaceTexts().GetOr("warning_title", "Warning!"), 0);
}

// The player set up for the recording, and put back however the recording ends.
class RecordingRun {
 public:
  RecordingRun(MonitorRecordingHost& host, int speed) : host_(host), timerMs_(host.DisplayTimerInterval()) {
    Ui().VideoCaptureSpeed = speed;
    host_.SetDisplayTimerInterval(25);
    if (!Ui().DebugMode) host_.ShowMainWindow(false);
    host_.StopSong();
    RunFlags().VideoCaptureRunning = true;
    std::lock_guard lock(EngineMutex());
    Song().LoopStart = 0;
  }
  ~RecordingRun() {
    host_.ShowMainWindow(true);
    host_.StopSong();
    std::error_code ec;
    std::filesystem::remove(Paths().TempFolderPath + "/temp_audio.wav", ec);
    host_.SetDisplayTimerInterval(timerMs_);
    RunFlags().VideoCaptureRunning = false;
    Ui().VideoCaptureSpeed = 1;
  }
  RecordingRun(const RecordingRun&) = delete;
  RecordingRun& operator=(const RecordingRun&) = delete;

 private:
  MonitorRecordingHost& host_;
  int timerMs_;
};

// The system's ffmpeg as a recorder: its output read until its encoder has started, then
// drained; its end waited for on the event loop.
class Recorder {
 public:
  // "" when it started; else why not.
  std::string Start(const Args& arguments, bool framesOnInput) {
    Args argv{"ffmpeg"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    if (framesOnInput) tool_.PipeInput();
    return tool_.Start(argv).error == 0 ? "" : "ffmpeg cannot be started";
  }
  // Reads the tool's output until its encoder has started; true then. The rest is drained.
  bool WaitForEncoder(int64_t limitMs) {
    const auto start = Clock::now();
    std::string output;
    char buffer[4096];
    bool started = false;
    while (!started && !StopRequested && MsSince(start) < limitMs) {
      size_t got = 0;
      if (tool_.Read(buffer, sizeof buffer, &got, 20) == os::ConsoleProcess::ReadStatus::End) break;
      output.append(buffer, got);
      started = output.find(kEncoderStarted) != std::string::npos;
      if (QCoreApplication::instance()) QCoreApplication::processEvents();
    }
    tool_.ReleaseOutput();
    return started;
  }
  // "" once it ended by itself with status 0 within limitS; a stop or the limit ends it.
  std::string Finish(int limitS) {
    tool_.CloseInput();
    tool_.ReleaseOutput();
    Pause(int64_t(limitS) * 1000, [&] { return !tool_.HasExited(); });
    if (!tool_.HasExited()) {
      tool_.Terminate();
      tool_.WaitForExit(-1);
      return StopRequested ? "stopped" : "the recorder did not end";
    }
    return tool_.ExitStatus() == 0 ? "" : "the recorder failed (status " + std::to_string(tool_.ExitStatus()) + ")";
  }
  os::ConsoleProcess& Tool() { return tool_; }

 private:
  os::ConsoleProcess tool_;
};

// The monitor's own frames, at the capture rate, on the recorder's input: every frame due by
// now is written whole, the monitor as it is drawn now standing in for the ones it fell
// behind on.
class FrameFeed {
 public:
  FrameFeed(MonitorRecordingHost& host, QSize size, int fps) : host_(host), size_(size), fps_(fps) {}
  bool WriteDue(os::ConsoleProcess& tool, int64_t elapsedMs, int64_t last) {
    const int64_t due = std::min(last, elapsedMs * fps_ / 1000 + 1);
    if (written_ >= due) return true;
    QImage frame = host_.GrabMonitor().convertToFormat(QImage::Format_ARGB32);
    if (frame.isNull()) {  // the monitor went: black frames keep the picture's length
      frame = QImage(size_, QImage::Format_ARGB32);
      frame.fill(Qt::black);
    }
    if (frame.size() != size_) frame = frame.scaled(size_, Qt::IgnoreAspectRatio);
    for (; written_ < due; ++written_) {
      if (!tool.WriteInput(frame.constBits(), size_t(frame.sizeInBytes()))) return false;
    }
    return true;
  }

 private:
  MonitorRecordingHost& host_;
  QSize size_;
  int fps_;
  int64_t written_ = 0;
};

}  // namespace

bool RecordMonitorVideo(const MonitorRecording& r, const VideoConvertProgress& progress) {
  MonitorRecordingHost& host = MonitorRecordingHostSlot.Get();
  VideoToolTurn turn;
  if (!turn.Taken()) {
    Tell("Error while recording video : another video recording or conversion is running");
    return false;
  }
  const int speed = std::max(1, r.speed);
  host.ShowRecordingTitles();
  const int scaleW = r.scale.empty() ? r.cropW : 0, scaleH = r.scale.empty() ? r.cropH : 0;
  const int64_t durationS = r.lengthS / speed + 1;
  const int captureFps = r.fps * speed;
  RecordingRun run(host, speed);
  VideoWorkFolder work(Paths().TempFolderPath);
  const std::string vid1 = work.Path("temp_vid1.mp4"), vid2 = work.Path("temp_vid2.mp4"),
                    vid3 = work.Path("temp_vid3.mp4"), raw = work.Path("temp_raw.h264"),
                    audio = Paths().TempFolderPath + "/temp_audio.wav";

  const QRect area = host.MonitorArea();
  if (area.isEmpty()) {
    Tell("Error while recording video : window handle not found!");
    StopRequested = true;
    return false;
  }
  std::string failure = work.Made() ? "" : "no work folder can be made in " + Paths().TempFolderPath;
  std::string crop;
  if (failure.empty() && host.DisplayScale() != 1.0 &&
      DialogBox().Query(InterfaceTexts().GetOr("crop_video_question",
                                               "Element size is different from 100% on this PC. Crop video when acquire?"),
                        DialogBox().YesNo(), InterfaceTexts().GetOr("info_title", "Info"), 0) == 1) {
    crop = "crop=" + std::to_string(r.cropW) + ":" + std::to_string(r.cropH) + ":0:0";
  }
  // Warm-up: the first start of a song loads what its later starts find ready.
  host.PlaySong();
  host.StopSong();
  Pause(200);

  const std::string x11 = host.X11Display();
  const std::string size = std::to_string(area.width()) + "x" + std::to_string(area.height());
  const Args input = x11.empty()
                         ? Args{"-f", "rawvideo", "-pixel_format", "bgra", "-video_size", size, "-framerate",
                                std::to_string(captureFps), "-i", "-"}
                         : Args{"-f", "x11grab", "-framerate", std::to_string(captureFps), "-draw_mouse", "0",
                                "-video_size", size, "-i",
                                x11 + "+" + std::to_string(area.x()) + "," + std::to_string(area.y())};
  const Args encoder = r.fastEncoder ? Args{"-c:v", "libx264rgb", "-crf", "0", "-qp", "0", "-preset", "ultrafast"}
                                     : Args{"-c:v", "libx264", "-tune", "zerolatency", "-preset", "ultrafast"};
  // Crop and scale in one filter chain, crop first: a second filter option would replace the
  // first one.
  const auto command = [&](bool cropped, const Args& tail) {
    std::string filters = cropped ? crop : "";
    if (!r.scale.empty()) filters += (filters.empty() ? "scale=" : ",scale=") + r.scale;
    Args all{"-y"};
    all.insert(all.end(), input.begin(), input.end());
    if (!filters.empty()) all.insert(all.end(), {"-vf", filters});
    all.insert(all.end(), encoder.begin(), encoder.end());
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
  };

  // The grabber starts recording some time before its encoder reports that it has started:
  // two calibration runs of two seconds measure that time, and the song starts that long after
  // the recorder, less the lead. The monitor's own frames need none: the first frame written
  // is the song's start.
  int64_t preloadMs = 0;
  if (!x11.empty()) {
    for (const std::string* file : {&vid2, &vid3}) {
      if (!failure.empty()) break;
      Recorder calibration;
      const auto start = Clock::now();
      failure = calibration.Start(command(false, {"-t", "2", *file}), false);
      if (failure.empty() && !calibration.WaitForEncoder(10000) && !StopRequested) failure = "the grabber did not start";
      preloadMs = MsSince(start);
      if (failure.empty()) Pause(5000);
      if (failure.empty()) failure = calibration.Finish(10);
    }
  }

  Recorder recorder;
  if (failure.empty()) failure = recorder.Start(command(true, x11.empty() ? Args{vid1} : Args{"-t", std::to_string(durationS), vid1}), x11.empty());
  const int64_t lastFrame = durationS * captureFps;
  FrameFeed feed(host, area.size(), captureFps);
  std::string feedFailure;
  const auto writeFrames = [&](int64_t elapsedMs) {
    if (x11.empty() && feedFailure.empty() && !feed.WriteDue(recorder.Tool(), elapsedMs, lastFrame)) {
      feedFailure = "the recorder no longer takes frames";
    }
    return feedFailure.empty();
  };
  if (failure.empty()) {
    auto started = Clock::now();
    if (x11.empty()) {
      // The first frame waits for the recorder to read it, which it does once it has started:
      // the picture's time runs from there.
      writeFrames(0);
      started = Clock::now();
    } else {
      const int64_t leadMs = (speed > 1 ? 100 : 0) + Settings().vadly;
      Pause(preloadMs - leadMs);
    }
    if (!StopRequested && feedFailure.empty()) {
      host.PlaySong();
      const auto playing = Clock::now();
      if (x11.empty()) writeFrames(MsSince(started));
      int64_t shownPct = -1;  // at each whole five seconds
      Pause(durationS * 1000, [&] {
        const int64_t elapsed = MsSince(playing);
        if (elapsed / 5000 != shownPct) {
          shownPct = elapsed / 5000;
          const int pct = int(std::nearbyint(double(shownPct * 5000) / double(durationS * 1000) * 100.0));
          progress("Creating video ( " + std::to_string(pct) + "% )", pct);
        }
        return writeFrames(MsSince(started));
      });
      // The last frames of the picture's length.
      if (x11.empty() && !StopRequested) writeFrames(durationS * 1000 + 1000);
    }
    host.StopSong();
    failure = feedFailure.empty() ? recorder.Finish(kRecorderEndS) : feedFailure;
  }
  const auto step = [&](const std::string& label, int percent, const Args& args, int limitS) {
    if (!failure.empty()) return;
    progress(label, percent);
    failure = RunFfmpeg(args, limitS);
  };
  if (failure.empty() && speed < 2) {
    std::error_code ec;
    std::filesystem::rename(vid1, vid2, ec);
    if (ec) failure = "cannot move " + vid1;
  }
  if (speed >= 2) {
    step("Finalizing Video 1/3", 15, {"-y", "-i", vid1, "-map", "0:v", "-c:v", "copy", "-bsf:v", "h264_mp4toannexb", raw},
         kStepLimitS);
    // The raw stream carries no timing: the frames taken at the capture rate get the
    // video's rate, and the picture the song's real length.
    step("Finalizing Video 2/3", 55, {"-y", "-fflags", "+genpts", "-r", std::to_string(r.fps), "-i", raw, "-c:v", "copy", vid2},
         kStepLimitS);
  }
  VideoTargetBeside result(r.outputPath);
  if (failure.empty() && !result.Made()) failure = "cannot write beside " + r.outputPath;
  Args final{"-y", "-i", vid2, "-i", audio};
  if (r.aviOutput) {
    final.insert(final.end(), {"-c:v", "libxvid", "-r", "25", "-b:v", std::to_string(r.aviKbps) + "k", "-c:a", "libmp3lame",
                               "-b:a", "192k"});
  } else if (r.reframeFps != 0) {
    final.insert(final.end(), {"-c:v", "libx264", "-level", "3.0", "-pix_fmt", "yuv420p", "-vf",
                               "scale=" + std::to_string(scaleW) + ":" + std::to_string(scaleH), "-crf", "23", "-r",
                               std::to_string(r.reframeFps), "-c:a", "aac"});
  } else {
    final.insert(final.end(), {"-c:v", "copy", "-c:a", "aac"});
  }
  final.push_back(result.Path());
  step(r.aviOutput ? "Converting in AVI (this can take longer time) 3/3" : "Finalizing Video 3/3", 75, final, kFinalLimitS);
  if (failure.empty() && !result.Place()) failure = "cannot write " + r.outputPath;
  progress(failure == "stopped" || StopRequested ? "Video recording stopped" : "", 100);
  if (failure.empty()) return true;
  if (failure != "stopped" && !StopRequested) Tell("Error while recording video : " + failure);
  return false;
}

}  // namespace tb::video
