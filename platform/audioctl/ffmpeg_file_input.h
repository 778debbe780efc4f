#pragma once
// A local file as FFmpeg's input, read by our own calls. FFmpeg's file protocol asks the
// system again for every read a damaged file's reader makes past its end (tens of thousands
// for one file); here a read at the end answers at once. Only a regular file opens, its size
// taken at the open; the callers leave any other to FFmpeg. They bind FFmpeg at run time: Ff
// is their table of its functions.
extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>

#include "platform/os/input_file.h"

namespace tb::audioctl {

template <typename Ff>
class FfmpegFileInput {
 public:
  // interrupt, when set, is asked before every read: a true answer ends the read with
  // AVERROR_EXIT, as FFmpeg's own protocols end on their interrupt callback.
  FfmpegFileInput(const Ff& ff, const std::string& path, AVIOInterruptCB interrupt)
      : ff_(ff), file_(path), interrupt_(interrupt) {
    if (!file_.ok()) return;
    auto* buffer = static_cast<unsigned char*>(ff_.av_malloc(kBufferBytes));
    if (buffer) context_ = ff_.avio_alloc_context(buffer, kBufferBytes, 0, this, &Read, nullptr, &Seek);
    if (!context_) ff_.av_free(buffer);
  }
  ~FfmpegFileInput() {
    if (!context_) return;
    ff_.av_free(context_->buffer);  // FFmpeg may have replaced the one given
    ff_.avio_context_free(&context_);
  }
  FfmpegFileInput(const FfmpegFileInput&) = delete;
  FfmpegFileInput& operator=(const FfmpegFileInput&) = delete;

  // The context for AVFormatContext::pb; nullptr when the file could not be opened.
  AVIOContext* Context() const { return context_; }

 private:
  static constexpr int kBufferBytes = 32768;

  static int Read(void* opaque, uint8_t* to, int n) {
    auto* self = static_cast<FfmpegFileInput*>(opaque);
    if (self->interrupt_.callback && self->interrupt_.callback(self->interrupt_.opaque)) return AVERROR_EXIT;
    if (n <= 0 || self->at_ >= self->file_.size()) return AVERROR_EOF;
    std::istream& in = self->file_.stream();
    in.clear();
    in.seekg(self->at_);
    in.read(reinterpret_cast<char*>(to), std::min<int64_t>(n, self->file_.size() - self->at_));
    const auto got = int(in.gcount());
    self->at_ += got;
    return got > 0 ? got : AVERROR_EOF;
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<FfmpegFileInput*>(opaque);
    const int64_t size = self->file_.size();
    if (whence == AVSEEK_SIZE) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
      case SEEK_SET: break;
      case SEEK_CUR: base = self->at_; break;
      case SEEK_END: base = size; break;
      default: return AVERROR(EINVAL);
    }
    // A damaged file's offsets may be anything.
    int64_t to = 0;
    if (__builtin_add_overflow(base, offset, &to) || to < 0) return AVERROR(EINVAL);
    self->at_ = to;
    return to;
  }

  const Ff& ff_;
  os::InputFile file_;
  AVIOInterruptCB interrupt_;
  AVIOContext* context_ = nullptr;
  int64_t at_ = 0;
};

}  // namespace tb::audioctl
