#include "platform/audio/audio_stream.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/audio/pulse_output.h"
#include "platform/audio/rtaudio_library.h"

namespace tb::audio {
namespace {

constexpr const char* kStreamName = "Tamboro Pro";

// The callback thread's real-time priority where the process may set it (JACK sets its own):
// above the MIDI clock's, since a late block is heard as a gap.
constexpr int kCallbackPriority = 25;

// The shortest block the callback is asked to render: below it the wake-ups cost more than
// the latency they save.
constexpr int kMinBlockFrames = 32;

rtaudio_api_t ApiOf(OutputKind kind) {
  switch (kind) {
    case OutputKind::PulseAudio: return RTAUDIO_API_LINUX_PULSE;
    case OutputKind::Jack: return RTAUDIO_API_UNIX_JACK;
    case OutputKind::Alsa:
    case OutputKind::AlsaExclusive: return RTAUDIO_API_LINUX_ALSA;
    default: return RTAUDIO_API_DUMMY;
  }
}

// ALSA's hardware PCM devices, counted card by card as RtAudio numbers them, ahead of the
// "default" device it adds last. Exclusive mode leaves "default" out anyway, and probing it
// costs five connections to the sound server through ALSA's PulseAudio plug-in.
unsigned AlsaHardwareDeviceCount() {
  unsigned count = 0;
  for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
    snd_ctl_t* ctl = nullptr;
    if (snd_ctl_open(&ctl, ("hw:" + std::to_string(card)).c_str(), 0) < 0) continue;
    for (int device = -1; snd_ctl_pcm_next_device(ctl, &device) == 0 && device >= 0;) ++count;
    snd_ctl_close(ctl);
  }
  return count;
}

}  // namespace

// A device plays through our own PulseAudio stream or through RtAudio.
struct AudioStream::Device {
  RtAudioHandle rt;
  std::unique_ptr<PulseOutput> pulse;
  std::string name;

  bool Running() {
    if (pulse) return pulse->Running();
    return BoundRtAudio()->rtaudio_is_stream_running(rt.get()) != 0;
  }
  void Stop() {
    if (pulse) return pulse->Close();
    const RtAudioLibrary& lib = *BoundRtAudio();
    if (lib.rtaudio_is_stream_running(rt.get())) lib.rtaudio_abort_stream(rt.get());
    if (lib.rtaudio_is_stream_open(rt.get())) lib.rtaudio_close_stream(rt.get());
  }
};

std::vector<OutputDevice> ListOutputDevices(OutputKind kind) {
  std::vector<OutputDevice> list;
  const rtaudio_api_t api = ApiOf(kind);
  if (api == RTAUDIO_API_DUMMY) return list;
  const RtAudioHandle rt = NewRtAudio(api);
  if (!rt) return list;
  const RtAudioLibrary& lib = *BoundRtAudio();
  // The count probes the server once; asking for the default device would probe it again.
  const int count =
      kind == OutputKind::AlsaExclusive ? int(AlsaHardwareDeviceCount()) : lib.rtaudio_device_count(rt.get());
  for (int i = 0; i < count; ++i) {
    const rtaudio_device_info_t info = lib.rtaudio_get_device_info(rt.get(), i);
    if (!RtAudioError(rt.get()).empty()) return {};
    if (!info.probed || info.output_channels == 0) continue;
    // Exclusive mode means the hardware itself: ALSA's plug-in devices are left out.
    if (kind == OutputKind::AlsaExclusive && !std::strstr(info.name, "hw:")) continue;
    list.push_back({info.name, unsigned(i), int(info.output_channels), info.is_default_output != 0});
  }
  return list;
}

AudioStream::AudioStream() {
  for (auto& s : sources_) s.store(nullptr);
  clockBuffer_.resize(kMaxBlockFrames * 2);
  fileBuffer_.resize(kMaxBlockFrames * 2);
}

AudioStream::~AudioStream() { Close(); }

void AudioStream::Mix(float* out, int frames) noexcept { MixSources(out, frames, false); }

void AudioStream::MixSources(float* out, int frames, bool waitReady) noexcept {
  // Sequentially consistent, as the removal's clearing and reading are: a mix either sees
  // the slot cleared or is seen running by the removal, never neither.
  inCallback_.fetch_add(1);
  if (waitReady) {
    for (auto& slot : sources_)
      if (MixSource* s = slot.load()) s->WaitReady(frames);
  }
  std::memset(out, 0, sizeof(float) * 2 * frames);
  for (auto& slot : sources_) {
    if (MixSource* s = slot.load()) s->Render(out, frames);
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  framesRendered_.fetch_add(frames, std::memory_order_relaxed);
  inCallback_.fetch_add(1);
}

bool AudioStream::AddSource(MixSource* source) {
  std::lock_guard lock(sourcesLock_);
  for (auto& slot : sources_)
    if (slot.load() == source) return true;
  for (auto& slot : sources_) {
    MixSource* expected = nullptr;
    if (slot.compare_exchange_strong(expected, source)) return true;
  }
  return false;
}

void AudioStream::RemoveSource(MixSource* source) {
  {
    std::lock_guard lock(sourcesLock_);
    for (auto& slot : sources_) {
      MixSource* expected = source;
      slot.compare_exchange_strong(expected, nullptr);
    }
  }
  WaitForMixEnd();
}

void AudioStream::WaitForMixEnd() {
  // A mix that began before the slot was cleared may still use the source: wait until the
  // counter shows that mix has ended.
  const uint64_t seen = inCallback_.load();
  if ((seen & 1) == 0) return;
  while (inCallback_.load() == seen) std::this_thread::yield();
}

void AudioStream::SetDeviceLostHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(handlerLock_);
  lostHandler_ = std::move(handler);
}

void AudioStream::StopBackend() {
  if (clock_.joinable()) {
    clockStop_.store(true);
    clock_.join();
  }
  if (watchdog_.joinable() && watchdog_.get_id() != std::this_thread::get_id()) {
    watchStop_.store(true);
    watchdog_.join();
  }
  if (device_) {
    device_->Stop();
    device_.reset();
  }
  file_.Discard();
}

void AudioStream::StartNullClock(bool realTime) {
  kind_.store(OutputKind::Null);
  clockStop_.store(false);
  const int frames = bufferFrames_;
  clock_ = std::thread([this, frames, realTime] {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    const auto period = std::chrono::nanoseconds(int64_t(frames) * 1000000000 / kEngineRate);
    while (!clockStop_.load()) {
      Mix(clockBuffer_.data(), frames);
      if (realTime) {
        next += period;
        auto now = clock::now();
        if (next < now - period * 4) next = now;  // never catch up in a burst
        std::this_thread::sleep_until(next);
      } else {
        std::this_thread::yield();
      }
    }
  });
}

void AudioStream::OpenNull(int bufferFrames, bool realTime) {
  std::lock_guard lock(control_);
  StopBackend();
  bufferFrames_ = std::clamp(bufferFrames, 16, kMaxBlockFrames);
  blocks_ = 1;
  StartNullClock(realTime);
}

bool AudioStream::OpenDevice(OutputKind kind, int deviceIndex, int latencyFrames) {
  std::lock_guard lock(control_);
  StopBackend();
  bufferFrames_ = std::clamp(latencyFrames / kLatencyBlocks, kMinBlockFrames, kMaxBlockFrames);
  blocks_ = std::max(2, (latencyFrames + bufferFrames_ / 2) / bufferFrames_);
  lastError_.clear();
  if (kind == OutputKind::PulseAudio) {
    // Our stream plays on the server's default sink: no device list is asked for, which
    // would be a connection of its own.
    auto d = std::make_unique<Device>();
    d->pulse = std::make_unique<PulseOutput>();
    lastError_ = d->pulse->Open(kStreamName, kStreamName, kEngineRate, bufferFrames_ * blocks_, bufferFrames_,
                                kCallbackPriority, [this](float* out, int frames) { Mix(out, frames); });
    if (lastError_.empty()) {
      d->name = d->pulse->SinkName();
      return StartWatching(kind, std::move(d));
    }
    StartNullClock(true);
    return false;
  }
  const auto devices = ListOutputDevices(kind);
  if (devices.empty()) {
    lastError_ = "no audio output device";
  } else {
    const auto& dev = devices[std::clamp(deviceIndex, 0, int(devices.size()) - 1)];
    auto d = std::make_unique<Device>();
    d->rt = NewRtAudio(ApiOf(kind));
    if (!d->rt) {
      lastError_ = "no audio output device";
    } else {
      const RtAudioLibrary& lib = *BoundRtAudio();
      rtaudio_stream_parameters_t params{dev.id, 2, 0};
      rtaudio_stream_options_t options{};
      std::snprintf(options.name, sizeof options.name, "%s", kStreamName);
      // On ALSA the blocks are the periods.
      options.flags = RTAUDIO_FLAGS_MINIMIZE_LATENCY | RTAUDIO_FLAGS_SCHEDULE_REALTIME;
      options.priority = kCallbackPriority;
      options.num_buffers = unsigned(blocks_);
      if (kind == OutputKind::AlsaExclusive) options.flags |= RTAUDIO_FLAGS_HOG_DEVICE;
      unsigned frames = unsigned(bufferFrames_);
      auto callback = [](void* out, void*, unsigned n, double, rtaudio_stream_status_t, void* user) {
        auto* self = static_cast<AudioStream*>(user);
        float* o = static_cast<float*>(out);
        while (n > 0) {
          const unsigned block = std::min<unsigned>(n, kMaxBlockFrames);
          self->Mix(o, int(block));
          o += block * 2;
          n -= block;
        }
        return 0;
      };
      lib.rtaudio_open_stream(d->rt.get(), &params, nullptr, RTAUDIO_FORMAT_FLOAT32, kEngineRate, &frames, callback,
                              this, &options, nullptr);
      lastError_ = RtAudioError(d->rt.get());
      if (lastError_.empty()) {
        lib.rtaudio_start_stream(d->rt.get());
        lastError_ = RtAudioError(d->rt.get());
      }
      if (lastError_.empty()) {
        d->name = dev.name;
        bufferFrames_ = int(frames);
        return StartWatching(kind, std::move(d));
      }
    }
  }
  StartNullClock(true);
  return false;
}

bool AudioStream::StartWatching(OutputKind kind, std::unique_ptr<Device> device) {
  device_ = std::move(device);
  kind_.store(kind);
  watchStop_.store(false);
  watchdog_ = std::thread([this] { Watch(); });
  return true;
}

int AudioStream::ReportedLatencyFrames() {
  std::lock_guard lock(control_);
  if (!device_) return -1;
  if (kind_.load() == OutputKind::PulseAudio) {
    const int64_t us = device_->pulse->LatencyUs();
    return us < 0 ? -1 : int(us * kEngineRate / 1000000);
  }
  const int frames = int(BoundRtAudio()->rtaudio_get_stream_latency(device_->rt.get()));
  return RtAudioError(device_->rt.get()).empty() ? frames : -1;
}

void AudioStream::Watch() {
  while (!watchStop_.load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    bool lost = false;
    std::string lostText;
    {
      // Never wait for the lock: the thread that holds it may be waiting for this one.
      std::unique_lock lock(control_, std::try_to_lock);
      if (!lock) continue;
      if (watchStop_.load() || !device_) return;
      lost = !device_->Running();
      if (lost) {
        lastError_ = "audio device lost: " + device_->name;
        device_->Stop();
        lostText = lastError_;
        device_.reset();
        StartNullClock(true);
      }
    }
    if (lost) {
      std::function<void(const std::string&)> handler;
      {
        std::lock_guard lock(handlerLock_);
        handler = lostHandler_;
      }
      if (handler) handler(lostText);
      return;
    }
  }
}

bool AudioStream::OpenFile(const std::string& path, bool floatSamples) {
  std::lock_guard lock(control_);
  fileRealTimeClock_ = true;
  StopBackend();
  if (!file_.Open(path, kEngineRate, 2, floatSamples)) {
    lastError_ = "cannot write " + path;
    StartNullClock(true);
    return false;
  }
  kind_.store(OutputKind::File);
  return true;
}

bool AudioStream::RenderFrames(uint64_t frames,
                               const std::function<void(uint64_t, uint64_t)>& progress) {
  if (kind_.load() != OutputKind::File) return false;
  uint64_t done = 0;
  while (done < frames) {
    const int block = int(std::min<uint64_t>(frames - done, 1024));
    {
      // The wait counts as part of the mix: a source removed meanwhile is not freed under it.
      std::lock_guard lock(control_);
      MixSources(fileBuffer_.data(), block, true);
    }
    if (!file_.Write(fileBuffer_.data(), block)) return false;
    done += block;
    if (progress) progress(done, frames);
  }
  return true;
}

bool AudioStream::CloseFile() {
  std::lock_guard lock(control_);
  if (kind_.load() != OutputKind::File) return false;
  const bool ok = file_.Close();
  StartNullClock(true);
  return ok;
}

void AudioStream::Close() {
  std::lock_guard lock(control_);
  StopBackend();
  kind_.store(OutputKind::Null);
}

AudioStream& MainOutput() {
  static AudioStream stream;
  return stream;
}

}  // namespace tb::audio
