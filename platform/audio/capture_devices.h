#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tb::audio {

// Component types of the source lines a capture mixer lists.
constexpr uint32_t kLineTypeMicrophone = 0x1003;
constexpr uint32_t kLineTypeLine = 0x1002;

// The mixer of one capture device: the source lines of its recording input, the
// multiplexer that picks the recorded one (one item per line) and each line's volume.
class CaptureMixer {
 public:
  virtual ~CaptureMixer() = default;
  virtual bool HasRecordingInput() = 0;
  virtual int LineCount() = 0;
  virtual std::string LineName(int line) = 0;
  virtual uint32_t LineType(int line) = 0;
  virtual int LineChannels(int line) = 0;
  // Nothing when the input has no multiplexer.
  virtual std::optional<std::vector<bool>> MultiplexerItems() = 0;
  virtual void SetMultiplexerItems(const std::vector<bool>& items) = 0;
  virtual bool HasVolume(int line) = 0;
  virtual uint32_t Volume(int line, int channel) = 0;  // 0..65535
  virtual void SetVolume(int line, int channel, uint32_t value) = 0;
};

// A running capture: interleaved 16-bit frames reach the sink on the device's own thread.
class CaptureStream {
 public:
  virtual ~CaptureStream() = default;
  virtual bool Start() = 0;
  // Returns once the sink is called no more.
  virtual void Stop() = 0;
};

using CaptureSink = std::function<void(const int16_t* frames, size_t frameCount)>;

// The capture devices of the machine.
class CaptureSystem {
 public:
  virtual ~CaptureSystem() = default;
  virtual int DeviceCount() = 0;
  virtual std::string DeviceName(int index) = 0;
  // nullptr when the device has no mixer.
  virtual std::unique_ptr<CaptureMixer> OpenMixer(int index) = 0;
  // index -1: the default input. nullptr when the device cannot take that format.
  virtual std::unique_ptr<CaptureStream> Open(int index, int samplerate, int channels, int framesPerBuffer,
                                              CaptureSink sink) = 0;
};

// The input devices of PulseAudio, ALSA and JACK through RtAudio. Each device's mixer has
// one line, the device's input, whose volume scales what is captured.
CaptureSystem& RtAudioCapture();

}  // namespace tb::audio
