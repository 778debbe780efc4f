#include "platform/synth/midi_file_render.h"

#include <algorithm>
#include <cmath>

#include "platform/midifile/midi_file.h"

namespace tb::synth {
namespace {

struct TickMessage {
  int64_t tick;
  bool tempo;
  int64_t microseconds;  // of a tempo change
  std::vector<uint8_t> bytes;
};

uint8_t ScaledVolume(int value, double scale) {
  return uint8_t(std::clamp(std::floor(value * scale), 0.0, 127.0));
}

// Every playable message of every track at its tick, in tick order (tracks in file order
// where ticks meet), with the tempo changes among them; the channel volumes scaled.
std::vector<TickMessage> ReadMessages(MidiFileControl& file, double volumeScale) {
  std::vector<TickMessage> all;
  for (int t = 1; file.CurrentTrack(t); ++t) {
    int64_t tick = 0;
    for (int64_t e = 1; file.CurrentEvent(e); ++e) {
      tick += file.MsgDelta;
      const int status = file.MsgStatus;
      if (status >= 0x80 && status < 0xF0) {
        const int kind = status & 0xF0;
        std::vector<uint8_t> b{uint8_t(status), uint8_t(file.MsgData1 & 0x7F)};
        if (kind != 0xC0 && kind != 0xD0) b.push_back(uint8_t(file.MsgData2 & 0x7F));
        if (kind == 0xB0 && b[1] == 7) b[2] = ScaledVolume(b[2], volumeScale);
        all.push_back({tick, false, 0, std::move(b)});
      } else if (status == 0xF0 && file.MsgBytes.size() <= 63) {
        std::vector<uint8_t> b{0xF0};
        b.insert(b.end(), file.MsgBytes.begin(), file.MsgBytes.end());
        if (b.back() != 0xF7) b.push_back(0xF7);
        all.push_back({tick, false, 0, std::move(b)});
      } else if (status == 0xFF && file.MsgData1 == 0x51 && file.MsgBytes.size() >= 3) {
        all.push_back({tick, true, file.TempoMicroseconds, {}});
      } else {
        all.push_back({tick, false, 0, {}});  // a mark of the song's length only
      }
    }
  }
  std::stable_sort(all.begin(), all.end(), [](const TickMessage& a, const TickMessage& b) { return a.tick < b.tick; });
  return all;
}

}  // namespace

bool MidiFileRender::Open(const std::string& path, const std::vector<std::string>& soundFonts,
                          const MidiRenderLevels& levels) {
  MidiFileControl file;
  file.FileName = path;
  if (!file.ReadFile() || file.TicksPerQuarter <= 0) return false;
  const double ticksPerQuarter = file.TicksPerQuarter;
  double seconds = 0, microsecondsPerQuarter = 500000;
  int64_t lastTick = 0;
  messages_.clear();
  for (TickMessage& m : ReadMessages(file, levels.channelVolumeScale)) {
    seconds += double(m.tick - lastTick) / ticksPerQuarter * microsecondsPerQuarter / 1e6;
    lastTick = m.tick;
    const int64_t frame = std::llround(seconds * kRate);
    lengthFrames_ = std::max(lengthFrames_, frame);
    if (m.tempo && m.microseconds > 0) microsecondsPerQuarter = double(m.microseconds);
    if (!m.bytes.empty()) messages_.push_back({frame, std::move(m.bytes)});
  }
  next_ = 0;
  frame_ = 0;
  rungOut_ = false;
  if (!synth_.Start(soundFonts, 256, kRate)) return false;
  synth_.SetMasterGain(levels.masterGain);
  return true;
}

int MidiFileRender::RingOut(float* out, int frames) {
  constexpr int64_t kLongestTail = 10 * kRate;
  constexpr float kSilence = 1e-3f;  // -60 dB
  if (rungOut_ || frame_ >= lengthFrames_ + kLongestTail) return 0;
  const int n = int(std::min<int64_t>({int64_t(frames), lengthFrames_ + kLongestTail - frame_, 1024}));
  std::vector<float> block(size_t(n) * 2, 0.0f);
  synth_.Render(block.data(), n);
  float peak = 0;
  for (float v : block) peak = std::max(peak, std::fabs(v));
  if (peak < kSilence) {
    rungOut_ = true;
    return 0;
  }
  for (size_t i = 0; i < block.size(); ++i) out[i] += block[i];
  frame_ += n;
  return n;
}

int MidiFileRender::Render(float* out, int frames) {
  if (frame_ >= lengthFrames_) return RingOut(out, frames);
  int done = 0;
  while (done < frames && frame_ < lengthFrames_) {
    while (next_ < messages_.size() && messages_[next_].frame <= frame_) {
      const std::vector<uint8_t>& b = messages_[next_++].bytes;
      // The queue is emptied by each render: it never fills between two.
      synth_.SendMidi(b.data(), b.size());
    }
    const int64_t until = next_ < messages_.size() ? std::min(messages_[next_].frame, lengthFrames_) : lengthFrames_;
    const int n = int(std::min<int64_t>({int64_t(frames - done), until - frame_, 1024}));
    if (n > 0) synth_.Render(out + 2 * done, n);
    done += n;
    frame_ += n;
  }
  return done;
}

}  // namespace tb::synth
