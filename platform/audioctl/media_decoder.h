#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audioctl/sound_source.h"

struct AVFormatContext;
struct AVIOContext;
struct AVCodecContext;
struct SwrContext;
struct AVPacket;
struct AVFrame;

namespace tb::audioctl {

// Decodes the audio of a media file (MP3, WAV, WMA, OGG, FLAC, M4A, the sound of a video) or
// an HTTP stream into interleaved stereo floats at the engine rate. Not thread-safe: one
// worker thread owns a decoder.
class MediaDecoder : public SoundSource {
 public:
  // How long an open (the container, its probing and its stream details) may take, of a file
  // and of a stream from the network, and how much of either it may read for that.
  static constexpr int64_t kFileOpenMs = 700;
  static constexpr int64_t kStreamOpenMs = 8000;
  static constexpr int kProbeBytes = 2 << 20;
  static constexpr int kAnalyzeSeconds = 5;

  MediaDecoder();
  ~MediaDecoder() override;
  MediaDecoder(const MediaDecoder&) = delete;
  MediaDecoder& operator=(const MediaDecoder&) = delete;

  // Only file paths and http/https addresses are opened. A video without a sound track plays
  // silence as long as its picture.
  bool Open(const std::string& pathOrUrl, int outRate);
  // The sound as the file holds it: 16-bit samples at the source's rate, its own channels.
  bool OpenSource(const std::string& path);
  // The picture size of a video file's video stream; false when it has none.
  bool VideoFrameSize(const std::string& path, int* width, int* height);
  // The fast mode for reading tags: the container opened, its tags read and an audio stream
  // with a decoder found, from the headers where they name the codec; nothing is decoded and
  // Read gives nothing. False when playback could not open the file either.
  bool OpenTags(const std::string& path);
  void Close();
  bool IsOpen() const { return format_ != nullptr; }

  // Appends up to about `maxFrames` decoded frames to out; 0 at the end of the file.
  size_t Read(std::vector<float>* out, size_t maxFrames) override;
  // The same for a decoder opened by OpenSource.
  size_t ReadSource(std::vector<int16_t>* out, size_t maxFrames);
  bool Seek(int64_t ms) override;
  int DecodeAt(int rate) override;

  int64_t LengthMs() const { return lengthMs_; }
  int SourceRate() const { return sourceRate_; }
  int Channels() const { return outChannels_; }
  const std::string& LastError() const { return error_; }
  // A tag of the opened file by FFmpeg's name ("title", "artist", "genre", "composer").
  std::string Tag(const char* key) const;

 private:
  // The file opened; knownKinds: an MP3 stream is told by its frame headers, without probing
  // every format. No stream chosen yet.
  bool OpenContainer(const std::string& pathOrUrl, bool knownKinds);
  // FFmpeg's interrupt callback: true once the open has run past its deadline.
  static int PastOpenDeadline(void* decoder);
  // The open is over: reads from now on are not timed.
  void EndOpen();
  bool ReadStreamInfo();
  bool OpenAs(const std::string& pathOrUrl, int outRate, bool source);
  // The picture's length as a silent sound track, when the container has a picture.
  bool OpenSilence();
  // The converter made anew for a frame of another format, its output as before; when it
  // cannot be, it is gone and the song ends, told by LastError.
  bool ConvertFrom(const AVFrame& frame, int outFormat);
  template <typename Sample>
  bool DecodeSome(std::vector<Sample>* out);
  template <typename Sample>
  size_t ReadSamples(std::vector<Sample>* out, size_t maxFrames);

  // A local file read by our own calls.
  struct LocalFile;
  std::unique_ptr<LocalFile> local_;
  AVFormatContext* format_ = nullptr;
  AVIOContext* io_ = nullptr;  // the file or stream the format reads, ours to close
  AVCodecContext* codec_ = nullptr;
  SwrContext* swr_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int stream_ = -1;
  int outRate_ = 44100;
  int outChannels_ = 2;
  int sourceRate_ = 0;
  int64_t lengthMs_ = 0;
  // A video without sound: the silence played so far, in milliseconds.
  bool silent_ = false;
  double silentAtMs_ = 0;
  bool drained_ = false;
  int64_t seekTargetMs_ = -1;
  int64_t dropFrames_ = 0;
  std::string error_;
  int64_t openDeadlineMs_ = 0;  // steady clock; 0 once the open is over
  // What the converter takes: the sample format, channels and rate of the frames it was made for.
  int swrInFormat_ = -1, swrInChannels_ = 0, swrInRate_ = 0;
};

}  // namespace tb::audioctl
