/*
 * Chains ffmpeg runs over two work files: the picture without its sound, its new tempo, the merge
 * with the new sound, and the cut. One text, the failure, steers the chain: while it is empty the
 * next step runs, and once it is set the rest are passed over down to the closing progress call.
 * The first work file holds the picture; the second takes the retimed picture and later the merged
 * file.
 */
#include "video/video_convert.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/dialog_box.h"
#include "core/http_requests.h"
#include "core/interface_texts.h"
#include "core/named_paths.h"
#include "video/ff_video_player.h"
#include "video/ffmpeg_tool.h"

namespace tb::video {
namespace {

using Args = std::vector<std::string>;

// In seconds, for a single ffmpeg run and not for the whole conversion.
constexpr int kEncodeLimitS = 120;
constexpr int kMergeLimitS = 90;
// A converted picture this small holds no video: the source was not one ffmpeg could read.
constexpr std::uintmax_t kSmallestVideo = 256000;

// A file that is missing or cannot be read counts as 0 bytes, and so as too small to be a video.
std::uintmax_t FileSize(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

bool EndsInMp4(const std::string& path) {
  if (path.size() < 3) return false;
  std::string tail = path.substr(path.size() - 3);
  // toupper is defined for unsigned char values, so a byte above 127 in a name must not reach it
  // as a negative char.
  std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return tail == "MP4";
}

void TellFailure(const std::string& why) {
  DialogBox().Query("Error while saving this file\r\n" + why, DialogBox().OKOnly(),
                    InterfaceTexts().GetOr("warning_title", "Warning!"), 0);
}

}  // namespace

// 7345120 ms is 7345 s and 120 ms, which gives "02:02:25.120". The hours are not wrapped at 24 and
// may take more than two digits.
std::string FormatMsAsTimestamp(int32_t ms) {
  if (ms < 0) {
    DialogBox().Query("A time of " + std::to_string(ms) + " ms cannot be written as a timestamp", DialogBox().OKOnly(), "", 0);
    return {};
  }
  const int32_t seconds = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", seconds / 3600, seconds % 3600 / 60, seconds % 60, ms % 1000);
  return text;
}

bool ConvertVideoFile(const std::string& inputPath, const std::string& audioPath, const std::string& outputPath,
                      const VideoConvertProgress& progress, int32_t startMs, int32_t endMs, float tempo) {
  // Taken before anything else, since the progress call and the waits can let a second call in
  // while this one runs.
  VideoToolTurn turn;
  std::string failure = turn.Taken() ? "" : "another video conversion is running";
  VideoWorkFolder work(Paths().TempFolderPath);
  if (failure.empty() && !work.Made()) failure = "no work folder can be made in " + Paths().TempFolderPath;
  const std::string vid1 = work.Path("temp_vid1.mp4"), vid2 = work.Path("temp_vid2.mp4");
  const bool mp4 = EndsInMp4(outputPath);
  // Each step runs only while the ones before it succeeded.
  const auto step = [&](const std::string& label, int percent, const Args& args, int limitS) {
    if (!failure.empty()) return;
    progress(label, percent);
    failure = RunFfmpeg(args, limitS);
  };

  step("Video conversion 1/2", 33,
       mp4 ? Args{"-y", "-i", inputPath, "-c", "copy", "-an", vid1}
           : Args{"-y", "-i", inputPath, "-c:v", "libxvid", "-b:v", "718k", "-an", vid1},
       kEncodeLimitS);
  if (tempo != 1.0f) {
    // " setpts=F*PTS", F = 1/tempo, as the picture engine's filter.
    step("Video conversion 2/2 (apply tempo phase)", 33,
         {"-y", "-i", vid1, "-filter:v", FfVideoRateFilter(tempo).substr(1), "-an", vid2}, kEncodeLimitS);
    // The retimed picture takes the first name again, so the steps below need not know about the
    // tempo, and the second name is free for the merge.
    std::error_code ec;
    if (failure.empty()) std::filesystem::rename(vid2, vid1, ec);
    if (ec) failure = "cannot move " + vid2;
  }
  // Measured before the merge, as the sound would add its own size and hide an empty picture.
  if (failure.empty() && FileSize(vid1) <= kSmallestVideo) failure = "Invalid format";
  step("Video conversion 2/2", 55,
       {"-y", "-i", vid1, "-i", audioPath, "-c:v", "copy", "-c:a", mp4 ? "aac" : "libmp3lame", "-b:a", "192k", vid2},
       kMergeLimitS);
  VideoTargetBeside result(outputPath);
  if (failure.empty() && !result.Made()) failure = "cannot write beside " + outputPath;
  // The cut-in before the input starts the output at 0: "-to" is then the cut's length.
  Args cut{"-y"};
  // From 1000 to 3000 this gives "-ss" 1 s and "-to" 2 s. An endMs of 0 makes the difference zero
  // or less, so there is no "-to" and the cut runs to the end.
  if (startMs > 0) cut.insert(cut.end(), {"-ss", FormatMsAsTimestamp(startMs)});
  cut.insert(cut.end(), {"-i", vid2});
  if (endMs - startMs > 0) cut.insert(cut.end(), {"-to", FormatMsAsTimestamp(endMs - startMs)});
  cut.insert(cut.end(), {"-c:v", "copy", "-c:a", "copy", result.Path()});
  step("", 55, cut, kMergeLimitS);
  // The target is replaced last, after every step has succeeded.
  if (failure.empty() && !result.Place()) failure = "cannot write " + outputPath;
  // "stopped" is the exact text RunFfmpeg returns for a stop, and it is told apart from an error
  // by that text alone.
  progress(failure == "stopped" ? "Video conversion stopped" : "", 100);
  if (failure.empty()) return true;
  if (failure != "stopped") TellFailure(failure);
  return false;
}

}  // namespace tb::video
