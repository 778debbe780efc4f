#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libavutil/time.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace tffplayer {

// The FFmpeg functions the player calls, by the library that holds each. The structures it
// reads are laid out by the headers it was built on, so only those majors are bound.
#define TFF_FFMPEG_FUNCTIONS(X)       \
  X(avformat, avformat_alloc_context) \
  X(avformat, avformat_open_input)    \
  X(avformat, avformat_find_stream_info) \
  X(avformat, av_find_best_stream)    \
  X(avformat, av_read_frame)          \
  X(avformat, av_seek_frame)          \
  X(avformat, avformat_close_input)   \
  X(avformat, avformat_network_init)  \
  X(avformat, avio_alloc_context)     \
  X(avformat, avio_context_free)      \
  X(avcodec, avcodec_find_decoder)    \
  X(avcodec, avcodec_alloc_context3)  \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2)           \
  X(avcodec, avcodec_send_packet)     \
  X(avcodec, avcodec_receive_frame)   \
  X(avcodec, avcodec_flush_buffers)   \
  X(avcodec, avcodec_free_context)    \
  X(avcodec, av_packet_alloc)         \
  X(avcodec, av_packet_unref)         \
  X(avcodec, av_packet_free)          \
  X(avutil, av_frame_alloc)           \
  X(avutil, av_frame_free)            \
  X(avutil, av_malloc)                \
  X(avutil, av_free)                  \
  X(avutil, av_max_alloc)             \
  X(avutil, av_opt_set_int)           \
  X(avutil, av_usleep)                \
  X(avutil, av_pix_fmt_desc_get)      \
  X(swscale, sws_getContext)          \
  X(swscale, sws_scale)               \
  X(swscale, sws_freeContext)

struct FFmpegTable {
#define TFF_FFMPEG_MEMBER(lib, name) decltype(&::name) name = nullptr;
  TFF_FFMPEG_FUNCTIONS(TFF_FFMPEG_MEMBER)
#undef TFF_FFMPEG_MEMBER
};

// Filled by the last successful LoadFFmpegLibraries; nothing calls it while the player is
// not initialised. The libraries stay mapped for the rest of the run.
const FFmpegTable& FF();

// Binds FFmpeg: each library from folder first (when folder is not empty), then from the
// system by its soname. True when every function was found and each library's major is the
// one the player was built on.
bool LoadFFmpegLibraries(const std::string& folder);
// The folder "tfflibs" beside the library's own file.
std::string OwnFFmpegFolder();

}  // namespace tffplayer
