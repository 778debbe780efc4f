#include "platform/audioctl/media_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <type_traits>

#include "platform/audioctl/ffmpeg_file_input.h"
#include "platform/audioctl/id3v2_header.h"
#include "platform/audioctl/mpeg_audio_frame.h"
#include "platform/os/shared_library.h"

namespace tb::audioctl {
namespace {

// The FFmpeg functions the decoder calls, by the library that holds each.
#define TB_FFMPEG_FUNCTIONS(X) \
  X(avformat, avio_open2) \
  X(avformat, avio_closep) \
  X(avformat, avio_alloc_context) \
  X(avformat, avio_context_free) \
  X(avformat, avio_read) \
  X(avformat, avio_seek) \
  X(avformat, av_find_input_format) \
  X(avformat, av_probe_input_buffer2) \
  X(avformat, avformat_alloc_context) \
  X(avformat, avformat_open_input) \
  X(avformat, avformat_find_stream_info) \
  X(avformat, avformat_close_input) \
  X(avformat, av_find_best_stream) \
  X(avformat, av_read_frame) \
  X(avformat, av_seek_frame) \
  X(avcodec, avcodec_alloc_context3) \
  X(avcodec, avcodec_find_decoder) \
  X(avcodec, avcodec_parameters_to_context) \
  X(avcodec, avcodec_open2) \
  X(avcodec, avcodec_free_context) \
  X(avcodec, avcodec_receive_frame) \
  X(avcodec, avcodec_send_packet) \
  X(avcodec, avcodec_flush_buffers) \
  X(avcodec, av_packet_alloc) \
  X(avcodec, av_packet_free) \
  X(avcodec, av_packet_unref) \
  X(avutil, av_malloc) \
  X(avutil, av_free) \
  X(avutil, av_max_alloc) \
  X(avutil, av_log_set_level) \
  X(avutil, av_opt_set_int) \
  X(avutil, av_dict_set) \
  X(avutil, av_dict_get) \
  X(avutil, av_dict_free) \
  X(avutil, av_channel_layout_default) \
  X(avutil, av_rescale_q) \
  X(avutil, av_frame_alloc) \
  X(avutil, av_frame_free) \
  X(avutil, av_frame_unref) \
  X(swresample, swr_alloc_set_opts2) \
  X(swresample, swr_init) \
  X(swresample, swr_free) \
  X(swresample, swr_get_out_samples) \
  X(swresample, swr_convert)

// FFmpeg and the many libraries under it are mapped at the first file opened, not at the
// program's start; the versions are those the program was built against.
struct Ffmpeg {
#define TB_FFMPEG_MEMBER(lib, name) decltype(&::name) name = nullptr;
  TB_FFMPEG_FUNCTIONS(TB_FFMPEG_MEMBER)
#undef TB_FFMPEG_MEMBER
  std::string error;  // why FFmpeg cannot be had; empty when it was loaded
};

constexpr size_t kLargestFfmpegBlock = 64u << 20;

const Ffmpeg& LoadFfmpeg() {
  static Ffmpeg ff;
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    static os::SharedLibrary avutil("libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR));
    static os::SharedLibrary swresample("libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR));
    static os::SharedLibrary avcodec("libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR));
    static os::SharedLibrary avformat("libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR));
    bool found = true;
#define TB_FFMPEG_FIND(lib, name)                            \
  if (found && !lib.Find(ff.name, #name)) {                  \
    found = false;                                           \
    ff.error = "FFmpeg cannot be loaded: " + lib.Error();    \
  }
    TB_FFMPEG_FUNCTIONS(TB_FFMPEG_FIND)
#undef TB_FFMPEG_FIND
    // FFmpeg's readers allocate what a file's chunk sizes claim before reading them: a WAV of
    // a few kilobytes asks for 2 GB. No song's single block comes near this bound.
    if (found) ff.av_max_alloc(kLargestFfmpegBlock);
  });
  return ff;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool IsUrl(const std::string& s) {
  auto lower = s.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// FFmpeg's MP3 reader when the content is an MPEG audio stream, after its ID3v2 tags if it has
// any: two frames in a row of one stream. Else nullptr, and the content is probed. The file is
// left at its start.
const AVInputFormat* MpegAudioKind(const Ffmpeg& ff, AVIOContext* io) {
  uint8_t head[10] = {};
  const AVInputFormat* kind = nullptr;
  int64_t start = 0;
  // A tag may follow another (a tagger's before the encoder's): the frames start after the last.
  for (int tags = 0; tags < 4 && ff.avio_seek(io, start, SEEK_SET) == start && ff.avio_read(io, head, 10) == 10; ++tags) {
    const size_t bytes = Id3v2TagBytes(head);
    if (bytes == 0) break;
    start += int64_t(bytes);
  }
  uint8_t a[4], b[4];
  MpegAudioFrame first, second;
  if (ff.avio_seek(io, start, SEEK_SET) == start && ff.avio_read(io, a, 4) == 4 &&
      (first = ReadMpegAudioFrame(a)).bytes > 4 &&
      ff.avio_seek(io, start + int64_t(first.bytes), SEEK_SET) == start + int64_t(first.bytes) &&
      ff.avio_read(io, b, 4) == 4 && (second = ReadMpegAudioFrame(b)).bytes > 4 && second.stream == first.stream) {
    kind = ff.av_find_input_format("mp3");
  }
  ff.avio_seek(io, 0, SEEK_SET);
  return kind;
}

// Where FFmpeg starts to read a local file: after a tag of more frames than any song's, which
// its tag reader would walk for seconds; at the start otherwise. The file is left at its start.
int64_t SkippedTagBytes(const Ffmpeg& ff, AVIOContext* io) {
  uint8_t head[10] = {};
  int64_t skip = 0;
  if (ff.avio_read(io, head, 10) == 10) {
    const auto header = ReadId3v2Header(std::string_view(reinterpret_cast<const char*>(head), sizeof head));
    const auto read = [&ff, io](int64_t at, size_t n) {
      std::string bytes(n, '\0');
      const int got = ff.avio_seek(io, at, SEEK_SET) == at
                          ? ff.avio_read(io, reinterpret_cast<unsigned char*>(bytes.data()), int(n))
                          : 0;
      bytes.resize(size_t(std::max(got, 0)));
      return bytes;
    };
    if (header && header->size.valid && HoldsTooManyId3v2Frames(*header, read)) skip = int64_t(Id3v2TagBytes(head));
  }
  ff.avio_seek(io, 0, SEEK_SET);
  return skip;
}

}  // namespace

struct MediaDecoder::LocalFile : FfmpegFileInput<Ffmpeg> {
  using FfmpegFileInput::FfmpegFileInput;
};

MediaDecoder::MediaDecoder() = default;
MediaDecoder::~MediaDecoder() { Close(); }

int MediaDecoder::PastOpenDeadline(void* decoder) {
  const int64_t deadline = static_cast<MediaDecoder*>(decoder)->openDeadlineMs_;
  return deadline != 0 && NowMs() > deadline ? 1 : 0;
}

void MediaDecoder::EndOpen() { openDeadlineMs_ = 0; }

std::string MediaDecoder::Tag(const char* key) const {
  if (!format_) return {};
  const Ffmpeg& ff = LoadFfmpeg();
  // Containers that keep their tags with the stream (Ogg, some WMA) are asked second.
  for (AVDictionary* tags : {format_->metadata, stream_ >= 0 ? format_->streams[stream_]->metadata : nullptr}) {
    if (const AVDictionaryEntry* entry = tags ? ff.av_dict_get(tags, key, nullptr, 0) : nullptr) return entry->value;
  }
  return {};
}

void MediaDecoder::Close() {
  // Only an opened decoder holds anything of FFmpeg's, and then FFmpeg is loaded.
  if (swr_ || codec_ || format_ || local_ || io_ || packet_ || frame_) {
    const Ffmpeg& ff = LoadFfmpeg();
    if (swr_) ff.swr_free(&swr_);
    if (codec_) ff.avcodec_free_context(&codec_);
    if (format_) ff.avformat_close_input(&format_);
    if (local_) {
      local_.reset();
      io_ = nullptr;
    }
    if (io_) ff.avio_closep(&io_);
    if (packet_) ff.av_packet_free(&packet_);
    if (frame_) ff.av_frame_free(&frame_);
  }
  stream_ = -1;
  openDeadlineMs_ = 0;
  lengthMs_ = 0;
  silent_ = false;
  silentAtMs_ = 0;
  sourceRate_ = 0;
  drained_ = false;
}

bool MediaDecoder::Open(const std::string& pathOrUrl, int outRate) { return OpenAs(pathOrUrl, outRate, false); }
bool MediaDecoder::OpenSource(const std::string& path) { return OpenAs(path, 0, true); }

bool MediaDecoder::OpenContainer(const std::string& pathOrUrl, bool knownKinds) {
  Close();
  error_.clear();
  const Ffmpeg& ff = LoadFfmpeg();
  if (!ff.error.empty()) {
    error_ = ff.error;
    return false;
  }
  // Damaged frames are skipped and seen by their results; FFmpeg need not say so.
  ff.av_log_set_level(AV_LOG_ERROR);
  // What the container may open besides: the file itself, or a stream's parts.
  const auto protocols = [&ff] {
    AVDictionary* opts = nullptr;
    ff.av_dict_set(&opts, "protocol_whitelist", "file,http,https,tcp,tls,crypto", 0);
    return opts;
  };
  // A plain path is read as a local file, whatever characters it holds.
  const bool remote = IsUrl(pathOrUrl);
  const std::string url = remote ? pathOrUrl : "file:" + pathOrUrl;
  // Opening runs where the caller is, often the window's thread: a damaged or padded file that
  // a reader would walk through whole is given up at the deadline.
  openDeadlineMs_ = NowMs() + (remote ? kStreamOpenMs : kFileOpenMs);
  const AVIOInterruptCB interrupt{&MediaDecoder::PastOpenDeadline, this};
  int rc = 0;
  if (!remote) {
    local_ = std::make_unique<LocalFile>(ff, pathOrUrl, interrupt);
    io_ = local_->Context();
    if (!io_) local_.reset();
  }
  // A stream, or a local file that is no regular one (a pipe): FFmpeg's own protocols.
  if (!io_) {
    AVDictionary* opts = protocols();
    rc = ff.avio_open2(&io_, url.c_str(), AVIO_FLAG_READ, &interrupt, &opts);
    ff.av_dict_free(&opts);
  }
  // The kind is told by the content alone, never by the name: FFmpeg's MP3 reader given a file
  // of zeros named like an MP3 gathers the whole file while it looks for a frame.
  const AVInputFormat* kind = rc >= 0 && knownKinds ? MpegAudioKind(ff, io_) : nullptr;
  if (rc >= 0 && !kind) rc = ff.av_probe_input_buffer2(io_, &kind, "", nullptr, 0, kProbeBytes);
  if (rc >= 0) {
    format_ = ff.avformat_alloc_context();
    if (!format_) rc = AVERROR(ENOMEM);
  }
  if (rc >= 0) {
    format_->pb = io_;
    format_->interrupt_callback = AVIOInterruptCB{&MediaDecoder::PastOpenDeadline, this};
    format_->probesize = kProbeBytes;
    format_->max_analyze_duration = kAnalyzeSeconds * AV_TIME_BASE;
    if (local_) format_->skip_initial_bytes = SkippedTagBytes(ff, io_);
    AVDictionary* opts = protocols();
    rc = ff.avformat_open_input(&format_, url.c_str(), kind, &opts);  // frees format_ on failure
    ff.av_dict_free(&opts);
  }
  if (rc < 0) {
    format_ = nullptr;
    Close();
    error_ = "cannot open " + pathOrUrl;
    return false;
  }
  return true;
}

bool MediaDecoder::OpenTags(const std::string& path) {
  if (!OpenContainer(path, true)) return false;
  const Ffmpeg& ff = LoadFfmpeg();
  // An audio stream whose codec playback has a decoder for; the stream's details are read only
  // where the headers do not name the codec.
  auto audio = [&] {
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
      const AVCodecParameters* p = format_->streams[i]->codecpar;
      if (p->codec_type == AVMEDIA_TYPE_AUDIO && p->codec_id != AV_CODEC_ID_NONE && ff.avcodec_find_decoder(p->codec_id))
        return int(i);
    }
    return -1;
  };
  stream_ = audio();
  if (stream_ < 0 && ff.avformat_find_stream_info(format_, nullptr) >= 0) stream_ = audio();
  if (stream_ >= 0) {
    EndOpen();
    return true;
  }
  Close();
  error_ = "no audio stream";
  return false;
}

// The streams' details, which reading the tags skips where the headers name the codec.
bool MediaDecoder::ReadStreamInfo() {
  if (LoadFfmpeg().avformat_find_stream_info(format_, nullptr) >= 0) return true;
  error_ = "no stream information";
  Close();
  return false;
}

bool MediaDecoder::VideoFrameSize(const std::string& path, int* width, int* height) {
  if (!OpenContainer(path, false) || !ReadStreamInfo()) return false;
  const int video = LoadFfmpeg().av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const AVCodecParameters* par = video >= 0 ? format_->streams[video]->codecpar : nullptr;
  const bool sized = par && par->width > 0 && par->height > 0;
  if (sized) {
    *width = par->width;
    *height = par->height;
  } else {
    error_ = "no video stream";
  }
  Close();
  return sized;
}

bool MediaDecoder::OpenAs(const std::string& pathOrUrl, int outRate, bool source) {
  if (!OpenContainer(pathOrUrl, false) || !ReadStreamInfo()) return false;
  outRate_ = outRate;
  const Ffmpeg& ff = LoadFfmpeg();
  const AVCodec* dec = nullptr;
  stream_ = ff.av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &dec, 0);
  if (stream_ == AVERROR_STREAM_NOT_FOUND && !source && OpenSilence()) return true;
  if (stream_ < 0 || !dec) {
    error_ = "no audio stream";
    Close();
    return false;
  }
  AVStream* st = format_->streams[stream_];
  codec_ = ff.avcodec_alloc_context3(dec);
  if (!codec_ || ff.avcodec_parameters_to_context(codec_, st->codecpar) < 0 ||
      ff.avcodec_open2(codec_, dec, nullptr) < 0) {
    error_ = "cannot open the audio codec";
    Close();
    return false;
  }
  if (codec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    ff.av_channel_layout_default(&codec_->ch_layout, codec_->ch_layout.nb_channels);
  sourceRate_ = codec_->sample_rate;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  AVChannelLayout& outLayout = source ? codec_->ch_layout : stereo;
  if (source) outRate_ = sourceRate_;
  outChannels_ = outLayout.nb_channels;
  if (ff.swr_alloc_set_opts2(&swr_, &outLayout, source ? AV_SAMPLE_FMT_S16 : AV_SAMPLE_FMT_FLT, outRate_,
                          &codec_->ch_layout, codec_->sample_fmt, codec_->sample_rate, 0, nullptr) < 0 ||
      ff.swr_init(swr_) < 0) {
    error_ = "cannot convert the audio";
    Close();
    return false;
  }
  swrInFormat_ = codec_->sample_fmt;
  swrInChannels_ = codec_->ch_layout.nb_channels;
  swrInRate_ = codec_->sample_rate;
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    lengthMs_ = ff.av_rescale_q(st->duration, st->time_base, AVRational{1, 1000});
  else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
    lengthMs_ = format_->duration / 1000;
  packet_ = ff.av_packet_alloc();
  frame_ = ff.av_frame_alloc();
  // Decoding is paced by the player, not by the open's deadline.
  EndOpen();
  return true;
}

bool MediaDecoder::OpenSilence() {
  const Ffmpeg& ff = LoadFfmpeg();
  const AVCodec* dec = nullptr;
  const int video = ff.av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &dec, 0);
  if (video < 0 || !dec) return false;
  const AVStream* st = format_->streams[video];
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    lengthMs_ = ff.av_rescale_q(st->duration, st->time_base, AVRational{1, 1000});
  else if (format_->duration != AV_NOPTS_VALUE && format_->duration > 0)
    lengthMs_ = format_->duration / 1000;
  if (lengthMs_ <= 0) {
    // A stream that names no length has it in its last picture's time, or in its pictures'
    // durations where they carry no time: its packets are walked (not decoded), within the
    // open's deadline.
    AVPacket* packet = ff.av_packet_alloc();
    const int64_t first = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    int64_t end = first, summed = first;
    while (packet && ff.av_read_frame(format_, packet) >= 0) {
      if (packet->stream_index == video) {
        const int64_t duration = std::max<int64_t>(packet->duration, 0);
        summed += duration;
        end = std::max(end, packet->pts != AV_NOPTS_VALUE ? packet->pts + duration : summed);
      }
      ff.av_packet_unref(packet);
    }
    ff.av_packet_free(&packet);
    lengthMs_ = ff.av_rescale_q(end - first, st->time_base, AVRational{1, 1000});
  }
  if (lengthMs_ <= 0) return false;
  silent_ = true;
  silentAtMs_ = 0;
  stream_ = -1;
  outChannels_ = 2;
  sourceRate_ = outRate_;
  EndOpen();
  return true;
}

bool MediaDecoder::ConvertFrom(const AVFrame& frame, int outFormat) {
  const Ffmpeg& ff = LoadFfmpeg();
  AVChannelLayout out{};
  ff.av_channel_layout_default(&out, outChannels_);
  AVChannelLayout in = frame.ch_layout;
  if (in.order == AV_CHANNEL_ORDER_UNSPEC) ff.av_channel_layout_default(&in, in.nb_channels);
  if (in.nb_channels <= 0 || frame.sample_rate <= 0 ||
      ff.swr_alloc_set_opts2(&swr_, &out, AVSampleFormat(outFormat), outRate_, &in, AVSampleFormat(frame.format),
                             frame.sample_rate, 0, nullptr) < 0 ||
      ff.swr_init(swr_) < 0) {
    // Half made or gone, the converter takes no frame of either format: the song ends here.
    if (swr_) ff.swr_free(&swr_);
    error_ = "cannot convert the audio";
    return false;
  }
  swrInFormat_ = frame.format;
  swrInChannels_ = in.nb_channels;
  swrInRate_ = frame.sample_rate;
  return true;
}

template <typename Sample>
bool MediaDecoder::DecodeSome(std::vector<Sample>* out) {
  const size_t channels = size_t(outChannels_);
  const Ffmpeg& ff = LoadFfmpeg();
  while (true) {
    int rc = ff.avcodec_receive_frame(codec_, frame_);
    if (rc == 0) {
      if (seekTargetMs_ >= 0) {
        // A seek lands on the packet before the target: drop the frames up to it.
        const int64_t pts = frame_->best_effort_timestamp;
        if (pts != AV_NOPTS_VALUE) {
          const int64_t startMs = ff.av_rescale_q(pts, format_->streams[stream_]->time_base, AVRational{1, 1000});
          dropFrames_ = std::max<int64_t>(0, (seekTargetMs_ - startMs) * outRate_ / 1000);
        }
        seekTargetMs_ = -1;
      }
      // A frame that changed its sample format, channels or rate on the way (an MP3 may, from
      // frame to frame) takes the converter along, and one the converter cannot take ends the
      // song; a frame without planes is dropped, as it would be read past them.
      const bool changed = frame_->format != swrInFormat_ || frame_->ch_layout.nb_channels != swrInChannels_ ||
                           frame_->sample_rate != swrInRate_;
      if (!frame_->extended_data || !frame_->extended_data[0]) {
        ff.av_frame_unref(frame_);
        continue;
      }
      if (changed && !ConvertFrom(*frame_, std::is_same_v<Sample, float> ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16)) {
        ff.av_frame_unref(frame_);
        return false;
      }
      const int maxOut = ff.swr_get_out_samples(swr_, frame_->nb_samples);
      const size_t base = out->size();
      out->resize(base + size_t(maxOut) * channels);
      uint8_t* dst = reinterpret_cast<uint8_t*>(out->data() + base);
      const int got = ff.swr_convert(swr_, &dst, maxOut, const_cast<const uint8_t**>(frame_->extended_data),
                                  frame_->nb_samples);
      out->resize(base + size_t(std::max(got, 0)) * channels);
      if (dropFrames_ > 0) {
        const int64_t n = std::min<int64_t>(dropFrames_, int64_t((out->size() - base) / channels));
        out->erase(out->begin() + ptrdiff_t(base), out->begin() + ptrdiff_t(base + size_t(n) * channels));
        dropFrames_ -= n;
      }
      ff.av_frame_unref(frame_);
      return true;
    }
    if (rc == AVERROR_EOF) return false;
    if (rc != AVERROR(EAGAIN)) return false;
    if (drained_) return false;
    // Needs another packet.
    while (true) {
      rc = ff.av_read_frame(format_, packet_);
      if (rc < 0) {
        ff.avcodec_send_packet(codec_, nullptr);
        drained_ = true;
        break;
      }
      if (packet_->stream_index == stream_) {
        ff.avcodec_send_packet(codec_, packet_);  // a damaged packet is skipped
        ff.av_packet_unref(packet_);
        break;
      }
      ff.av_packet_unref(packet_);
    }
  }
}

template <typename Sample>
size_t MediaDecoder::ReadSamples(std::vector<Sample>* out, size_t maxFrames) {
  if (silent_) {
    const double left = std::max(0.0, double(lengthMs_) - silentAtMs_) * outRate_ / 1000.0;
    const size_t frames = std::min(maxFrames, size_t(std::ceil(left)));
    out->resize(out->size() + frames * size_t(outChannels_), Sample(0));
    silentAtMs_ += double(frames) * 1000.0 / outRate_;
    return frames;
  }
  // Closed, opened for its tags only, or ended by a frame the converter could not take.
  if (!codec_ || !swr_) return 0;
  const Ffmpeg& ff = LoadFfmpeg();
  const size_t channels = size_t(outChannels_);
  const size_t start = out->size();
  while ((out->size() - start) / channels < maxFrames) {
    if (!DecodeSome(out)) {
      // Whatever the resampler still holds ends the file.
      const int rest = swr_ ? ff.swr_get_out_samples(swr_, 0) : 0;
      if (rest > 0) {
        const size_t base = out->size();
        out->resize(base + size_t(rest) * channels);
        uint8_t* dst = reinterpret_cast<uint8_t*>(out->data() + base);
        const int got = ff.swr_convert(swr_, &dst, rest, nullptr, 0);
        out->resize(base + size_t(std::max(got, 0)) * channels);
      }
      break;
    }
  }
  return (out->size() - start) / channels;
}

size_t MediaDecoder::Read(std::vector<float>* out, size_t maxFrames) { return ReadSamples(out, maxFrames); }
size_t MediaDecoder::ReadSource(std::vector<int16_t>* out, size_t maxFrames) { return ReadSamples(out, maxFrames); }

int MediaDecoder::DecodeAt(int rate) {
  if (silent_ && rate > 0) outRate_ = rate;
  if (!swr_ || rate <= 0 || rate == outRate_) return outRate_;
  const Ffmpeg& ff = LoadFfmpeg();
  if (ff.av_opt_set_int(swr_, "out_sample_rate", rate, 0) < 0 || ff.swr_init(swr_) < 0) {
    ff.av_opt_set_int(swr_, "out_sample_rate", outRate_, 0);
    ff.swr_init(swr_);
    return outRate_;
  }
  outRate_ = rate;
  return outRate_;
}

bool MediaDecoder::Seek(int64_t ms) {
  if (silent_) {
    silentAtMs_ = double(std::clamp<int64_t>(ms, 0, lengthMs_));
    return true;
  }
  if (!codec_ || !swr_) return false;
  const Ffmpeg& ff = LoadFfmpeg();
  ms = std::max<int64_t>(ms, 0);
  AVStream* st = format_->streams[stream_];
  const int64_t ts = ff.av_rescale_q(ms, AVRational{1, 1000}, st->time_base);
  const bool ok = ff.av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD) >= 0 ||
                  ff.av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_ANY) >= 0;
  ff.avcodec_flush_buffers(codec_);
  ff.swr_init(swr_);
  drained_ = false;
  seekTargetMs_ = ms;
  dropFrames_ = 0;
  return ok;
}

}  // namespace tb::audioctl
