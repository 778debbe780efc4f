#include "videolib/ffmpeg_binding.h"

#include <dlfcn.h>

#include <filesystem>
#include <memory>

#include "platform/os/shared_library.h"
#include "videolib/debug_output.h"

namespace tffplayer {
namespace {

FFmpegTable& Table() {
  static FFmpegTable table;
  return table;
}

// One library of FFmpeg's: its soname and the major of the header the player was built on.
struct Library {
  const char* soname;
  unsigned builtMajor;
  const char* versionFunction;
};

// A library from the system shares its handle with the audio decoder's, which maps the same
// sonames; a mapped library is never unmapped.
std::unique_ptr<tb::os::SharedLibrary> Open(const std::string& folder, const Library& lib) {
  if (!folder.empty()) {
    const std::string path = folder + "/" + lib.soname;
    if (std::filesystem::exists(path)) {
      auto beside = std::make_unique<tb::os::SharedLibrary>(path);
      if (beside->Loaded()) return beside;
    }
  }
  return std::make_unique<tb::os::SharedLibrary>(lib.soname);
}

bool MajorMatches(tb::os::SharedLibrary& handle, const Library& lib) {
  unsigned (*version)() = nullptr;
  if (!handle.Find(version, lib.versionFunction)) return false;
  return AV_VERSION_MAJOR(version()) == lib.builtMajor;
}

}  // namespace

const FFmpegTable& FF() { return Table(); }

bool LoadFFmpegLibraries(const std::string& folder) {
  const Library avutil{"libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), LIBAVUTIL_VERSION_MAJOR, "avutil_version"};
  const Library swscale{"libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR), LIBSWSCALE_VERSION_MAJOR, "swscale_version"};
  const Library avcodec{"libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), LIBAVCODEC_VERSION_MAJOR, "avcodec_version"};
  const Library avformat{"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), LIBAVFORMAT_VERSION_MAJOR, "avformat_version"};
  // All four are tried, in this order, even when one fails.
  auto avutilLib = Open(folder, avutil);
  auto swscaleLib = Open(folder, swscale);
  auto avcodecLib = Open(folder, avcodec);
  auto avformatLib = Open(folder, avformat);
  if (!avutilLib->Loaded() || !swscaleLib->Loaded() || !avcodecLib->Loaded() || !avformatLib->Loaded()) {
    return false;
  }
  if (!MajorMatches(*avutilLib, avutil) || !MajorMatches(*swscaleLib, swscale) ||
      !MajorMatches(*avcodecLib, avcodec) || !MajorMatches(*avformatLib, avformat)) {
    Debug("FAIL FFmpeg majors differ from the headers built on");
    return false;
  }
  FFmpegTable found;
  bool all = true;
#define TFF_FFMPEG_FIND(lib, name) all = lib##Lib->Find(found.name, #name) && all;
  TFF_FFMPEG_FUNCTIONS(TFF_FFMPEG_FIND)
#undef TFF_FFMPEG_FIND
  if (!all) {
    Debug("FAIL FFmpeg function missing");
    return false;
  }
  Debug("av_find_best_stream ptr=" + std::to_string(reinterpret_cast<intptr_t>(found.av_find_best_stream)));
  Table() = found;
  // A damaged file's chunk sizes would have FFmpeg allocate gigabytes before it reads them;
  // no frame or packet of a song comes near this bound.
  Table().av_max_alloc(64u << 20);
  Table().avformat_network_init();
  return true;
}

std::string OwnFFmpegFolder() {
  Dl_info info{};
  if (!::dladdr(reinterpret_cast<void*>(&OwnFFmpegFolder), &info) || !info.dli_fname) return {};
  return (std::filesystem::absolute(info.dli_fname).parent_path() / "tfflibs").string();
}

}  // namespace tffplayer
