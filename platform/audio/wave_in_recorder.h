#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/capture_devices.h"

namespace tb::audio {

// Records 16-bit PCM from a capture device into a ring of buffers and hands every filled
// buffer to its owner through GotData, on the owner's thread: the device's thread only
// fills buffers and asks `post` to run the hand-over there. Around the capture it lists the
// devices, the source lines of the chosen device's mixer, the recorded line and its volume.
class WaveInRecorder {
 public:
  using Poster = std::function<void(std::function<void()>)>;

  WaveInRecorder(CaptureSystem& system, Poster post);
  ~WaveInRecorder();
  WaveInRecorder(const WaveInRecorder&) = delete;
  WaveInRecorder& operator=(const WaveInRecorder&) = delete;

  // The filled buffer's samples (BufferSize / 2 of them, interleaved left, right) and the
  // number of bytes recorded into it. The array is the recorder's: copy what you keep.
  std::function<void(int16_t* intBuffer, int32_t lngLen)> GotData;

  bool IsRecording() const { return stream_ != nullptr; }
  // Hands over what was recorded and not yet handed over, the last partial buffer included,
  // then stops the device. Always true.
  bool StopRecord();
  bool StartRecord(int32_t samplerate, int16_t Channels);

  int32_t BufferCount() const { return bufferCount_; }
  void SetBufferCount(int32_t count);  // at least 1; ignored while recording
  int32_t BufferSize() const { return bufferSize_; }
  void SetBufferSize(int32_t bytes);  // a positive even number; ignored while recording

  int32_t DeviceCount();
  std::string DeviceName(int32_t index);
  bool SelectDevice(int32_t index);
  int32_t SelectedDevice() const { return selectedDevice_; }

  int32_t MixerLineCount();
  std::string MixerLineName(int32_t index);
  bool SelectMixerLine(int32_t index);
  int32_t SelectedMixerLine();
  // index -1: the selected line.
  uint32_t MixerLineType(int32_t index);
  uint32_t MixerLineVolume();
  void SetMixerLineVolume(uint32_t Volume);

 private:
  struct Session;
  void Dispatch(const std::shared_ptr<Session>& session);
  void HandOver(Session& session, int record, int32_t bytes);
  bool HasInput() const { return mixer_ != nullptr && mixer_->HasRecordingInput(); }

  CaptureSystem& system_;
  Poster post_;
  int32_t bufferCount_ = 5;
  int32_t bufferSize_ = 10240;
  int32_t selectedDevice_ = -1;
  std::unique_ptr<CaptureMixer> mixer_;
  std::shared_ptr<Session> session_;
  std::unique_ptr<CaptureStream> stream_;
};

}  // namespace tb::audio
