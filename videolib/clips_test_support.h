#pragma once
// For tests: small video clips made by the ffmpeg tool, and what ffmpeg itself decodes of them.
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "testing/temp_folder.h"
#include "videolib/ffplayer.h"

namespace tffplayer::testing {

inline std::string Run(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// Clips of lavfi's test picture with a tone, made once per test binary.
class Clips {
 public:
  static Clips& Get() {
    static Clips clips;
    return clips;
  }
  // name: e.g. "h264.mp4"; made with the given video options at size, rate and length.
  std::string Make(const std::string& name, const std::string& videoOptions, const std::string& size = "320x240",
                   int rate = 25, double seconds = 2.0, const std::string& source = "testsrc2",
                   const std::string& filters = "") {
    std::lock_guard lock(mutex_);
    const std::string path = folder_.Path(name);
    if (std::ifstream(path).good()) return path;
    std::ostringstream cmd;
    cmd << "ffmpeg -nostdin -v error -y -f lavfi -i " << source << "=size=" << size << ":rate=" << rate
        << ":duration=" << seconds << filters << " -f lavfi -i sine=frequency=440:duration=" << seconds << " " << videoOptions
        << " -shortest '" << path << "' 2>&1";
    Run(cmd.str());
    return path;
  }
  std::string Path(const std::string& name) const { return folder_.Path(name); }

 private:
  tb::testing::TempFolder folder_{"tff_clips"};
  std::mutex mutex_;
};

// ffmpeg's frames of a clip decoded as the player decodes, scaled to width x height at the
// nearest pixel, as RGB32 pictures; and ffprobe's frame times.
inline std::vector<QImage> ReferenceFrames(const std::string& clip, int width, int height) {
  const std::string raw = clip + "." + std::to_string(width) + "x" + std::to_string(height) + ".raw";
  Run("ffmpeg -nostdin -v error -y -skip_loop_filter nokey -idct simple -i '" + clip + "' -an -fps_mode passthrough -sws_flags neighbor -vf scale=" +
      std::to_string(width) + ":" + std::to_string(height) + " -f rawvideo -pix_fmt bgr24 '" + raw + "'");
  std::ifstream in(raw, std::ios::binary);
  std::vector<QImage> frames;
  std::vector<char> bytes(size_t(width) * height * 3);
  while (in.read(bytes.data(), std::streamsize(bytes.size()))) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < width; ++x) {
        const auto* px = reinterpret_cast<const uint8_t*>(bytes.data()) + (size_t(y) * width + x) * 3;
        row[x] = qRgb(px[2], px[1], px[0]);
      }
    }
    frames.push_back(image);
  }
  return frames;
}

inline std::vector<double> FrameTimes(const std::string& clip) {
  std::istringstream in(Run("ffprobe -v error -select_streams v:0 -show_entries frame=pts_time -of default=nw=1:nk=1 '" + clip + "'"));
  std::vector<double> times;
  for (double t; in >> t;) times.push_back(t);
  return times;
}

// A window for the player: records what it was handed, from whichever thread.
class TestSink {
 public:
  struct Shown {
    QImage picture;  // null: painted black
    QRect rect;
    double position;
  };
  TestSink(int width, int height) : width_(width), height_(height) {
    sink_.magic = FFPLAYER_SINK_MAGIC;
    sink_.host = this;
    sink_.clientSize = [](FFPlayerSink* s, int* w, int* h) {
      auto* self = static_cast<TestSink*>(s->host);
      std::lock_guard lock(self->mutex_);
      *w = self->width_;
      *h = self->height_;
    };
    sink_.present = [](FFPlayerSink* s, const QImage* picture, int x, int y, int w, int h) {
      auto* self = static_cast<TestSink*>(s->host);
      // The position getter takes no lock: it may be read while the library draws.
      const double position = FFPlayer_GetPosition();
      std::lock_guard lock(self->mutex_);
      ++self->count_;
      // The last pictures only, so that a long run stays small.
      if (self->shown_.size() == 200) self->shown_.erase(self->shown_.begin());
      self->shown_.push_back({picture ? picture->copy() : QImage(), QRect(x, y, w, h), position});
    };
  }
  // The player draws into no window that has gone.
  ~TestSink() { FFPlayer_SetHwnds(nullptr, nullptr); }
  FFPlayerSink* Window() { return &sink_; }
  void Resize(int width, int height) {
    std::lock_guard lock(mutex_);
    width_ = width;
    height_ = height;
  }
  std::vector<Shown> TakeShown() {
    std::lock_guard lock(mutex_);
    return std::move(shown_);
  }
  // Every picture handed since the sink was made.
  size_t Count() {
    std::lock_guard lock(mutex_);
    return count_;
  }
  Shown Last() {
    std::lock_guard lock(mutex_);
    return shown_.empty() ? Shown{} : shown_.back();
  }

 private:
  FFPlayerSink sink_{};
  std::mutex mutex_;
  int width_, height_;
  std::vector<Shown> shown_;
  size_t count_ = 0;
};

}  // namespace tffplayer::testing
