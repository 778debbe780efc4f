#include "platform/audio/wave_in_recorder.h"

#include <algorithm>
#include <cstring>

#include "platform/audio/spsc_ring.h"

namespace tb::audio {

// What the device's thread and the owner's thread share during one recording. Records move
// between them through two rings: queued ones to the device, filled ones back.
struct WaveInRecorder::Session {
  Session(int count, int size, int channels)
      : channels(channels), queued(size_t(count)), filled(size_t(count)) {
    records.resize(size_t(count));
    bytes.resize(size_t(count), 0);
    for (auto& r : records) r.assign(size_t(size) / 2, 0);
  }

  // On the device's thread: fills the queued records in turn; input that finds no queued
  // record is lost, as on a device whose buffers are all full.
  void Capture(const int16_t* frames, size_t count, const Poster& post, const std::weak_ptr<Session>& self,
               WaveInRecorder* owner) {
    size_t samples = count * size_t(channels);
    while (samples > 0) {
      if (current < 0) {
        if (queued.Read(&current, 1) == 0) return;
        fill = 0;
      }
      std::vector<int16_t>& record = records[size_t(current)];
      const size_t n = std::min(samples, record.size() - fill);
      std::memcpy(record.data() + fill, frames, n * sizeof(int16_t));
      frames += n;
      samples -= n;
      fill += n;
      if (fill == record.size()) {
        bytes[size_t(current)] = static_cast<int32_t>(fill * sizeof(int16_t));
        filled.Write(&current, 1);
        current = -1;
        if (!wakePending.exchange(true)) {
          post([self, owner] {
            if (auto s = self.lock()) owner->Dispatch(s);
          });
        }
      }
    }
  }

  const int channels;
  std::vector<std::vector<int16_t>> records;
  std::vector<int32_t> bytes;  // recorded into each filled record
  SpscRing<int> queued;        // owner -> device
  SpscRing<int> filled;        // device -> owner
  std::atomic<bool> wakePending{false};
  // The device's thread alone, until the stream has stopped.
  int current = -1;
  size_t fill = 0;  // samples in the current record
};

WaveInRecorder::WaveInRecorder(CaptureSystem& system, Poster post) : system_(system), post_(std::move(post)) {}

WaveInRecorder::~WaveInRecorder() {
  if (IsRecording()) {
    GotData = nullptr;  // the owner may be half gone: nothing is handed over now
    StopRecord();
  }
}

void WaveInRecorder::SetBufferCount(int32_t count) {
  if (!IsRecording() && count >= 1) bufferCount_ = count;
}

void WaveInRecorder::SetBufferSize(int32_t bytes) {
  if (!IsRecording() && bytes > 0 && bytes % 2 == 0) bufferSize_ = bytes;
}

bool WaveInRecorder::StartRecord(int32_t samplerate, int16_t Channels) {
  if (IsRecording() || samplerate < 1 || Channels < 1) return false;
  auto session = std::make_shared<Session>(bufferCount_, bufferSize_, Channels);
  const std::weak_ptr<Session> weak = session;
  Session* s = session.get();
  const Poster& post = post_;
  CaptureSink sink = [s, weak, &post, this](const int16_t* frames, size_t count) {
    s->Capture(frames, count, post, weak, this);
  };
  const int framesPerBuffer = std::max(1, bufferSize_ / (2 * Channels));
  std::unique_ptr<CaptureStream> stream = system_.Open(selectedDevice_, samplerate, Channels, framesPerBuffer,
                                                       std::move(sink));
  if (!stream) return false;
  for (int i = 0; i < bufferCount_; ++i) session->queued.Write(&i, 1);
  if (!stream->Start()) return false;
  session_ = std::move(session);
  stream_ = std::move(stream);
  return true;
}

void WaveInRecorder::HandOver(Session& session, int record, int32_t bytes) {
  if (GotData) GotData(session.records[size_t(record)].data(), bytes);
}

void WaveInRecorder::Dispatch(const std::shared_ptr<Session>& session) {
  if (session != session_) return;  // a wake-up of an earlier recording
  session->wakePending.store(false);
  int record = -1;
  while (session == session_ && session->filled.Read(&record, 1) == 1) {
    HandOver(*session, record, session->bytes[size_t(record)]);
    // The owner may have stopped the recording from inside its handler.
    if (session == session_) session->queued.Write(&record, 1);
  }
}

bool WaveInRecorder::StopRecord() {
  if (!IsRecording()) return true;
  std::unique_ptr<CaptureStream> stream = std::move(stream_);
  std::shared_ptr<Session> session = std::move(session_);
  stream->Stop();
  stream.reset();
  // The device has stopped: what it filled and the partial record are the recording's end.
  int record = -1;
  while (session->filled.Read(&record, 1) == 1) HandOver(*session, record, session->bytes[size_t(record)]);
  if (session->current >= 0 && session->fill > 0) {
    HandOver(*session, session->current, static_cast<int32_t>(session->fill * sizeof(int16_t)));
  }
  return true;
}

int32_t WaveInRecorder::DeviceCount() { return system_.DeviceCount(); }

std::string WaveInRecorder::DeviceName(int32_t index) { return system_.DeviceName(index); }

bool WaveInRecorder::SelectDevice(int32_t index) {
  if (index < 0 || index > DeviceCount() - 1) return false;
  selectedDevice_ = -1;
  mixer_.reset();
  mixer_ = system_.OpenMixer(index);
  if (!mixer_) return false;
  selectedDevice_ = index;
  return true;
}

int32_t WaveInRecorder::MixerLineCount() { return HasInput() ? mixer_->LineCount() : 0; }

std::string WaveInRecorder::MixerLineName(int32_t index) {
  return HasInput() ? mixer_->LineName(index) : std::string();
}

bool WaveInRecorder::SelectMixerLine(int32_t index) {
  if (selectedDevice_ < 0 || !HasInput()) return false;
  std::optional<std::vector<bool>> items = mixer_->MultiplexerItems();
  if (!items) return false;
  // The multiplexer lists the lines in the reverse order.
  const int32_t item = MixerLineCount() - 1 - index;
  if (item >= 0 && item < static_cast<int32_t>(items->size())) {
    for (size_t i = 0; i < items->size(); ++i) (*items)[i] = static_cast<int32_t>(i) == item;
    mixer_->SetMultiplexerItems(*items);
  }
  return true;
}

int32_t WaveInRecorder::SelectedMixerLine() {
  int32_t k = 0;
  if (HasInput()) {
    if (std::optional<std::vector<bool>> items = mixer_->MultiplexerItems()) {
      for (size_t i = 0; i < items->size(); ++i) {
        if ((*items)[i]) k = static_cast<int32_t>(i);
      }
    }
  }
  return MixerLineCount() - 1 - k;
}

uint32_t WaveInRecorder::MixerLineType(int32_t index) {
  if (!HasInput()) return 0;
  return mixer_->LineType(index == -1 ? SelectedMixerLine() : index);
}

uint32_t WaveInRecorder::MixerLineVolume() {
  if (!HasInput()) return 0;
  const int line = SelectedMixerLine();
  return mixer_->HasVolume(line) && mixer_->LineChannels(line) > 0 ? mixer_->Volume(line, 0) : 0;
}

void WaveInRecorder::SetMixerLineVolume(uint32_t Volume) {
  if (!HasInput()) return;
  const int line = SelectedMixerLine();
  if (!mixer_->HasVolume(line)) return;
  for (int c = 0; c < mixer_->LineChannels(line); ++c) mixer_->SetVolume(line, c, Volume);
}

}  // namespace tb::audio
