/*
 * Lists the input devices of PulseAudio, ALSA and JACK once, on first use, and opens them by their
 * index in that list. Each device has one gain: its mixer writes it, and a running stream reads it
 * on the device's thread to scale the samples before the sink gets them. The gain is atomic and
 * held by shared_ptr, so a volume change needs no lock and mixer and stream can be destroyed in
 * either order.
 */
#include "platform/audio/capture_devices.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/audio/rtaudio_library.h"

namespace tb::audio {
namespace {

constexpr uint32_t kUnityVolume = 65535;

struct InputDevice {
  rtaudio_api_t api;
  unsigned id;
  std::string name;
  int channels;
};

std::string ApiName(rtaudio_api_t api) {
  switch (api) {
    case RTAUDIO_API_LINUX_PULSE: return "PulseAudio";
    case RTAUDIO_API_UNIX_JACK: return "JACK";
    default: return "ALSA";
  }
}

// The capture volume of each device's one line, shared by its mixer and its running stream.
struct DeviceGain {
  std::array<std::atomic<uint32_t>, 2> channel{kUnityVolume, kUnityVolume};
};

class RtCaptureStream : public CaptureStream {
 public:
  RtCaptureStream(RtAudioHandle rt, std::shared_ptr<DeviceGain> gain, CaptureSink sink, int channels)
      : rt_(std::move(rt)), gain_(std::move(gain)), sink_(std::move(sink)), channels_(channels) {}
  // The callback reaches this object through a raw pointer, so the stream is stopped and closed
  // before the members go. The open check covers a failed Open, which drops an object whose stream
  // never opened.
  ~RtCaptureStream() override {
    Stop();
    if (BoundRtAudio()->rtaudio_is_stream_open(rt_.get())) BoundRtAudio()->rtaudio_close_stream(rt_.get());
  }
  bool Start() override {
    BoundRtAudio()->rtaudio_start_stream(rt_.get());
    return RtAudioError(rt_.get()).empty();
  }
  void Stop() override {
    if (BoundRtAudio()->rtaudio_is_stream_running(rt_.get())) BoundRtAudio()->rtaudio_stop_stream(rt_.get());
  }

  static int Callback(void*, void* in, unsigned frames, double, rtaudio_stream_status_t, void* user) {
    auto* self = static_cast<RtCaptureStream*>(user);
    if (in != nullptr) self->Deliver(static_cast<int16_t*>(in), frames);
    // Zero tells RtAudio to keep the stream running, also after a block without input.
    return 0;
  }

 private:
  // Scales the block in place, then hands it on. In stereo, even samples take volume 0 and odd
  // ones volume 1; mono takes volume 0 alone, so the second then has no effect.
  void Deliver(int16_t* frames, unsigned count) {
    const size_t samples = size_t(count) * size_t(channels_);
    for (size_t i = 0; i < samples; ++i) {
      const uint32_t volume = gain_->channel[i % 2 == 0 || channels_ == 1 ? 0 : 1].load(std::memory_order_relaxed);
      // The 64-bit signed product matters: in unsigned 32 bits a negative sample would become a
      // huge positive number. Sample -1000 at volume 13107 gives -13107000 / 65535 = -200.
      if (volume != kUnityVolume) frames[i] = static_cast<int16_t>(int64_t(frames[i]) * volume / kUnityVolume);
    }
    sink_(frames, count);
  }

  RtAudioHandle rt_;
  std::shared_ptr<DeviceGain> gain_;
  CaptureSink sink_;
  int channels_;
};

class RtCaptureMixer : public CaptureMixer {
 public:
  // DeviceGain holds two volumes, so a device with 8 inputs shows 2 channels here.
  RtCaptureMixer(std::string name, int channels, std::shared_ptr<DeviceGain> gain)
      : name_(std::move(name)), channels_(std::clamp(channels, 1, 2)), gain_(std::move(gain)) {}
  bool HasRecordingInput() override { return true; }
  int LineCount() override { return 1; }
  std::string LineName(int line) override { return line == 0 ? name_ : std::string(); }
  uint32_t LineType(int line) override { return line == 0 ? kLineTypeLine : 0; }
  int LineChannels(int line) override { return line == 0 ? channels_ : 0; }
  std::optional<std::vector<bool>> MultiplexerItems() override { return std::vector<bool>{true}; }
  void SetMultiplexerItems(const std::vector<bool>&) override {}  // its one line is always recorded
  bool HasVolume(int line) override { return line == 0; }
  uint32_t Volume(int line, int channel) override {
    if (line != 0 || channel < 0 || channel >= channels_) return 0;
    return gain_->channel[size_t(channel)].load();
  }
  void SetVolume(int line, int channel, uint32_t value) override {
    if (line != 0 || channel < 0 || channel >= channels_) return;
    // Capped at full volume, so 100000 is stored as 65535; a larger factor could push a sample out
    // of the 16-bit range.
    gain_->channel[size_t(channel)].store(std::min(value, kUnityVolume));
  }

 private:
  std::string name_;
  int channels_;
  std::shared_ptr<DeviceGain> gain_;
};

class RtCaptureSystem : public CaptureSystem {
 public:
  int DeviceCount() override { return static_cast<int>(Devices().size()); }
  std::string DeviceName(int index) override {
    const auto& list = Devices();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[size_t(index)].name : std::string();
  }
  std::unique_ptr<CaptureMixer> OpenMixer(int index) override {
    const auto& list = Devices();
    // Unlike Open, this has no fallback to the first device: an unknown index gets no mixer.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return std::make_unique<RtCaptureMixer>(list[size_t(index)].name, list[size_t(index)].channels, GainOf(index));
  }
  std::unique_ptr<CaptureStream> Open(int index, int samplerate, int channels, int framesPerBuffer,
                                      CaptureSink sink) override {
    const auto& list = Devices();
    // The fallback below needs a first device to exist. It takes any index out of range, not just
    // -1: with 3 devices, index 7 opens device 0.
    if (list.empty()) return nullptr;
    // The default input is the first device of the first server that has one.
    const int use = index >= 0 && index < static_cast<int>(list.size()) ? index : 0;
    const InputDevice& dev = list[size_t(use)];
    RtAudioHandle rt = NewRtAudio(dev.api);
    if (!rt) return nullptr;
    rtaudio_stream_parameters_t params{dev.id, unsigned(channels), 0};
    rtaudio_stream_options_t options{};
    std::snprintf(options.name, sizeof options.name, "%s", "Tamboro Pro recording");
    unsigned frames = unsigned(framesPerBuffer);
    rtaudio_t raw = rt.get();
    // Created before the device is opened because its address is the callback's user pointer. It
    // takes over rt, hence the raw copy above, and uses the gain of the device really opened, so
    // that device's mixer also governs a default recording.
    auto stream = std::make_unique<RtCaptureStream>(std::move(rt), GainOf(use), std::move(sink), channels);
    // Without output parameters the stream only records. RtAudio may change frames to the block
    // size it settles on, so the sink must go by the count it is given.
    BoundRtAudio()->rtaudio_open_stream(raw, nullptr, &params, RTAUDIO_FORMAT_SINT16, unsigned(samplerate), &frames,
                                        &RtCaptureStream::Callback, stream.get(), &options, nullptr);
    if (!RtAudioError(raw).empty()) return nullptr;
    return stream;
  }

 private:
  // The list never changes after the first call, even if it came out empty. Callers can therefore
  // use the reference after the lock is released, and an index keeps its meaning.
  const std::vector<InputDevice>& Devices() {
    std::lock_guard lock(mutex_);
    if (!listed_) {
      listed_ = true;
      for (rtaudio_api_t api : {RTAUDIO_API_LINUX_PULSE, RTAUDIO_API_LINUX_ALSA, RTAUDIO_API_UNIX_JACK}) {
        const RtAudioHandle rt = NewRtAudio(api);
        if (!rt) continue;
        const RtAudioLibrary& lib = *BoundRtAudio();
        for (int i = 0; i < lib.rtaudio_device_count(rt.get()); ++i) {
          const rtaudio_device_info_t info = lib.rtaudio_get_device_info(rt.get(), i);
          // An error ends the listing of this server only: devices already found stay, and the
          // next server is still asked.
          if (!RtAudioError(rt.get()).empty()) break;
          if (!info.probed || info.input_channels == 0) continue;
          devices_.push_back({api, unsigned(i), ApiName(api) + ": " + info.name, int(info.input_channels)});
        }
      }
      gains_.resize(devices_.size());
      for (auto& g : gains_) g = std::make_shared<DeviceGain>();
    }
    return devices_;
  }
  // Devices must have run before, as it fills gains_, and the index must be in range. The mutex is
  // not recursive, so it must not be held by the caller.
  std::shared_ptr<DeviceGain> GainOf(int index) {
    std::lock_guard lock(mutex_);
    return gains_[size_t(index)];
  }

  std::mutex mutex_;
  bool listed_ = false;
  std::vector<InputDevice> devices_;
  std::vector<std::shared_ptr<DeviceGain>> gains_;
};

}  // namespace

CaptureSystem& RtAudioCapture() {
  static RtCaptureSystem system;
  return system;
}

}  // namespace tb::audio
