#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace tb::audioctl {

// The 44-byte header of a 16-bit PCM WAVE file holding dataBytes of samples.
std::string WaveHeader(int rate, int channels, uint32_t dataBytes);

// The audio control's video object as the sound extraction uses it: the sound of a video
// file written on a worker thread as a 16-bit WAV file at the source's rate and channels,
// into a folder the owner names. The file appears under its name only once it is whole.
class VideoObject {
 public:
  explicit VideoObject(std::string folder) : folder_(std::move(folder)) {}
  ~VideoObject();
  VideoObject(const VideoObject&) = delete;
  VideoObject& operator=(const VideoObject&) = delete;

  void Load(const std::string& path);
  // Starts writing the loaded file's sound; a writing in progress is stopped first.
  void StartSoundWriting();
  // The written file; empty while it is written and after a failure.
  std::string WrittenPath();
  // Why the writing ended without a file; empty while it runs and after success.
  std::string Failure();
  // Stops a writing in progress; what it had written goes.
  void Close();

 private:
  void Write(const std::string& source, const std::string& target);
  void Finish(const std::string& written, const std::string& failure);

  const std::string folder_;
  std::string source_;
  std::thread worker_;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;  // the results, set by the worker
  std::string written_, failure_;
};

}  // namespace tb::audioctl
