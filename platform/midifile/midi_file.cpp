#include "platform/midifile/midi_file.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "platform/os/files.h"
#include "platform/os/input_file.h"

namespace tb {
namespace {

constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kEscape = 0xF7;
constexpr uint8_t kEndOfTrack = 0x2F;
constexpr size_t kHeaderChunkBytes = 14;
// Far above any real song (a long arrangement of every channel is a few megabytes).
constexpr size_t kLargestMidiFile = size_t{8} << 20;

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// A variable-length number of at most four bytes; false when it runs past the end.
bool ReadVlq(const std::vector<uint8_t>& b, size_t& pos, size_t end, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (pos >= end) return false;
    const uint8_t c = b[pos++];
    value = value << 7 | (c & 0x7F);
    if (!(c & 0x80)) return true;
  }
  return false;
}

void PutVlq(std::string& out, uint32_t v) {
  v &= 0x0FFFFFFF;
  uint8_t buf[4];
  int n = 0;
  buf[n++] = v & 0x7F;
  while (v >>= 7) buf[n++] = 0x80 | (v & 0x7F);
  while (n) out.push_back(static_cast<char>(buf[--n]));
}

int ChannelDataCount(uint8_t status) {
  const uint8_t kind = status & 0xF0;
  return (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
}

bool IsTextMeta(uint8_t type) { return type >= 0x01 && type <= 0x0F; }

}  // namespace

bool MidiFileControl::Command(int code) {
  switch (code) {
    case 1:
      return ReadFile();
    case 2:
      writing_ = false;
      return true;
    case 3:
    case 9:
    case 10:
      if (!writing_) {
        tracks_.clear();
        bytes_.clear();
        track_ = 0;
        event_ = 0;
        writing_ = true;
      }
      return true;
    case 6:
      return AppendEvent();
    case 11:
      return WriteFile();
    default:
      return false;
  }
}

bool MidiFileControl::ReadFile() {
  ClearAll();
  // Only a regular file opens, without waiting: a FIFO or a device is refused, not hung on.
  os::InputFile in(FileName);
  const std::string header = in.Read(0, kHeaderChunkBytes);
  if (!in.ok()) return false;
  // A file of another kind is refused by its first bytes, however large it is.
  if (header.size() < kHeaderChunkBytes || header.compare(0, 4, "MThd") != 0) {
    damaged_ = true;
    return false;
  }
  // Past the largest song a MIDI file holds only its first part is read, and the file is damaged.
  const std::string bytes = in.Read(0, kLargestMidiFile);
  damaged_ = in.size() > int64_t(kLargestMidiFile);
  bytes_.assign(bytes.begin(), bytes.end());
  return Parse();
}

void MidiFileControl::CloseFile() { writing_ = false; }

void MidiFileControl::ClearAll() {
  bytes_.clear();
  tracks_.clear();
  track_ = 0;
  event_ = 0;
  writing_ = false;
  damaged_ = false;
  pendingDelta_ = 0;
  TempoMicroseconds = 0;
  TimeSigNumerator = 0;
  TimeSigDenominatorPower = 0;
  KeySigSharps = 0;
  KeySigMinor = 0;
  ClearMembers();
}

void MidiFileControl::ClearMembers() {
  MsgStatus = MsgData1 = MsgData2 = 0;
  MsgDelta = 0;
  MsgText.clear();
  MsgBytes.clear();
}

void MidiFileControl::NewTrack() {
  tracks_.emplace_back();
  track_ = TrackCount();
  event_ = 0;
}

bool MidiFileControl::CurrentTrack(int track) {
  if (writing_) {
    if (track < 1) return false;
    while (TrackCount() < track) tracks_.emplace_back();
    track_ = track;
    event_ = 0;
    return true;
  }
  if (track < 1 || track > TrackCount()) {
    track_ = 0;
    event_ = 0;
    return false;
  }
  track_ = track;
  event_ = 0;
  return true;
}

int64_t MidiFileControl::TrackEventCount() const {
  if (track_ < 1 || track_ > TrackCount()) return 0;
  return static_cast<int64_t>(tracks_[track_ - 1].events.size());
}

bool MidiFileControl::CurrentEvent(int64_t event) {
  if (writing_ || event < 1 || event > TrackEventCount()) return false;
  event_ = event;
  const Event& e = tracks_[track_ - 1].events[event - 1];
  MsgStatus = e.status;
  MsgData1 = e.data1;
  MsgData2 = e.data2;
  MsgDelta = e.delta;
  MsgText.clear();
  MsgBytes.clear();
  if (e.status == kMeta || e.status == kSysEx || e.status == kEscape) {
    const char* data = reinterpret_cast<const char*>(bytes_.data()) + e.offset;
    MsgBytes.assign(data, e.length);
    if (e.status == kMeta) {
      const auto* d = bytes_.data() + e.offset;
      if (IsTextMeta(e.data1)) MsgText = MsgBytes;
      if (e.data1 == 0x51 && e.length >= 3) {
        TempoMicroseconds = int64_t(d[0]) << 16 | int64_t(d[1]) << 8 | d[2];
      } else if (e.data1 == 0x58 && e.length >= 2) {
        TimeSigNumerator = d[0];
        TimeSigDenominatorPower = d[1];
      } else if (e.data1 == 0x59 && e.length >= 2) {
        KeySigSharps = d[0];
        KeySigMinor = d[1];
      }
    }
  }
  return true;
}

bool MidiFileControl::Parse() {
  const size_t size = bytes_.size();
  if (size < 14 || bytes_[0] != 'M' || bytes_[1] != 'T' || bytes_[2] != 'h' ||
      bytes_[3] != 'd') {
    damaged_ = true;
    return false;
  }
  const uint32_t headerLength = Be32(&bytes_[4]);
  if (headerLength < 6 || headerLength > size - 8) {
    damaged_ = true;
    return false;
  }
  const unsigned declaredTracks = unsigned(bytes_[10] << 8 | bytes_[11]);
  const uint16_t division = uint16_t(bytes_[12] << 8 | bytes_[13]);
  if (division & 0x8000) {
    // SMPTE time: frames per second times ticks per frame, taken at the default
    // half second per quarter.
    const int fps = -static_cast<int8_t>(division >> 8);
    TicksPerQuarter = fps * (division & 0xFF) / 2;
  } else {
    TicksPerQuarter = division;
  }
  if (TicksPerQuarter <= 0) damaged_ = true;  // no time unit: played at the standard one
  size_t pos = 8 + size_t(headerLength);
  while (pos + 8 <= size) {
    const uint32_t length = Be32(&bytes_[pos + 4]);
    const bool isTrack = std::equal(bytes_.begin() + pos, bytes_.begin() + pos + 4, "MTrk");
    const size_t begin = pos + 8;
    size_t end = begin + length;
    if (end > size || end < begin) {
      end = size;  // a chunk cut short: read what is there
      damaged_ = true;
    }
    if (isTrack) ParseTrack(begin, end);
    pos = end;
  }
  // Fewer tracks than the header declares: the file was cut or the count is wrong.
  if (tracks_.size() < declaredTracks) damaged_ = true;
  // The file's first tempo and first time signature, in track order.
  bool tempoSeen = false, signatureSeen = false;
  for (const Track& t : tracks_) {
    for (const Event& e : t.events) {
      if (e.status != kMeta) continue;
      const uint8_t* d = bytes_.data() + e.offset;
      if (!tempoSeen && e.data1 == 0x51 && e.length >= 3) {
        TempoMicroseconds = int64_t(d[0]) << 16 | int64_t(d[1]) << 8 | d[2];
        tempoSeen = true;
      } else if (!signatureSeen && e.data1 == 0x58 && e.length >= 2) {
        TimeSigNumerator = d[0];
        TimeSigDenominatorPower = d[1];
        signatureSeen = true;
      }
    }
  }
  return true;
}

void MidiFileControl::ParseTrack(size_t pos, size_t end) {
  Track& track = tracks_.emplace_back();
  track.events.reserve((end - pos) / 3);
  // Every track holds at least its end: an empty one is not a track of a sound file.
  if (pos == end) damaged_ = true;
  uint8_t running = 0;
  while (pos < end) {
    Event e;
    // A delta time longer than four bytes, or one with no event after it.
    if (!ReadVlq(bytes_, pos, end, e.delta) || pos >= end) {
      damaged_ = true;
      break;
    }
    uint8_t status = bytes_[pos];
    if (status & 0x80) {
      ++pos;
    } else if (running) {
      status = running;
    } else {
      damaged_ = true;  // a data byte with no status to run on
      break;
    }
    e.status = status;
    if (status < 0xF0) {
      running = status;
      const int n = ChannelDataCount(status);
      if (pos + n > end || (bytes_[pos] & 0x80) || (n == 2 && (bytes_[pos + 1] & 0x80))) {
        damaged_ = true;
        break;
      }
      e.data1 = bytes_[pos];
      if (n == 2) e.data2 = bytes_[pos + 1];
      pos += n;
    } else if (status == kSysEx || status == kEscape || status == kMeta) {
      if (status == kMeta) {
        if (pos >= end) break;
        e.data1 = bytes_[pos++];
      }
      uint32_t length = 0;
      if (!ReadVlq(bytes_, pos, end, length) || length > end - pos) {
        damaged_ = true;
        break;
      }
      e.offset = static_cast<uint32_t>(pos);
      e.length = length;
      pos += length;
    } else {
      damaged_ = true;  // system common and real-time bytes have no place in a file
      break;
    }
    track.events.push_back(e);
    if (status == kMeta && e.data1 == kEndOfTrack) break;
  }
}

bool MidiFileControl::AppendEvent() {
  if (!writing_) return false;
  if (track_ < 1) CurrentTrack(1);
  Track& track = tracks_[track_ - 1];
  const int status = MsgStatus;
  Event e;
  e.delta = static_cast<uint32_t>(std::clamp<int64_t>(MsgDelta, 0, 0x0FFFFFFF));
  e.status = static_cast<uint8_t>(status);
  bool valid = status >= 0x80 && status <= 0xFF;
  std::string data;
  if (valid && status < 0xF0) {
    const int n = ChannelDataCount(uint8_t(status));
    valid = MsgData1 >= 0 && MsgData1 <= 127 && (n == 1 || (MsgData2 >= 0 && MsgData2 <= 127));
    e.data1 = static_cast<uint8_t>(MsgData1);
    e.data2 = n == 2 ? static_cast<uint8_t>(MsgData2) : 0;
  } else if (status == kSysEx || status == kEscape) {
    data = MsgBytes;
    // SysEx data bytes are 7-bit; only the closing F7 may have the top bit.
    for (size_t i = 0; i < data.size() && valid; ++i) {
      const auto c = static_cast<uint8_t>(data[i]);
      if (c > 127 && !(c == kEscape && i + 1 == data.size())) valid = false;
    }
  } else if (status == kMeta) {
    valid = MsgData1 >= 0 && MsgData1 <= 127;
    e.data1 = static_cast<uint8_t>(MsgData1);
    data = !MsgBytes.empty() ? MsgBytes : MsgText;
    if (data.empty() && MsgData1 == 0x51) {
      const auto t = static_cast<uint32_t>(std::clamp<int64_t>(TempoMicroseconds, 1, 0xFFFFFF));
      data = {char(t >> 16), char(t >> 8), char(t)};
    } else if (data.empty() && MsgData1 == 0x58) {
      data = {char(TimeSigNumerator), char(TimeSigDenominatorPower), 24, 8};
    } else if (data.empty() && MsgData1 == 0x59) {
      data = {char(KeySigSharps), char(KeySigMinor)};
    }
  } else {
    valid = false;
  }
  if (!valid) {
    // The event is dropped but its time is kept: the next event takes over its delta.
    pendingDelta_ += e.delta;
    return false;
  }
  e.delta = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(e.delta) + pendingDelta_, 0x0FFFFFFF));
  pendingDelta_ = 0;
  e.offset = static_cast<uint32_t>(bytes_.size());
  e.length = static_cast<uint32_t>(data.size());
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  track.events.push_back(e);
  return true;
}

bool MidiFileControl::WriteFile() {
  if (FileName.empty()) return false;
  std::string out = "MThd";
  auto put32 = [&out](uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>(v >> s));
  };
  auto put16 = [&out](uint32_t v) {
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
  };
  put32(6);
  put16(tracks_.size() > 1 ? 1 : 0);
  put16(static_cast<uint32_t>(tracks_.size()));
  put16(static_cast<uint32_t>(std::clamp(TicksPerQuarter, 1, 0x7FFF)));
  for (const Track& t : tracks_) {
    std::string body;
    bool ended = false;
    for (const Event& e : t.events) {
      if (ended) break;
      PutVlq(body, e.delta);
      body.push_back(static_cast<char>(e.status));
      if (e.status < 0xF0) {
        body.push_back(static_cast<char>(e.data1));
        if (ChannelDataCount(e.status) == 2) body.push_back(static_cast<char>(e.data2));
        continue;
      }
      if (e.status == kMeta) {
        body.push_back(static_cast<char>(e.data1));
        ended = e.data1 == kEndOfTrack;
      }
      PutVlq(body, e.length);
      body.append(reinterpret_cast<const char*>(bytes_.data()) + e.offset, e.length);
    }
    if (!ended) body.append("\x00\xFF\x2F\x00", 4);
    out += "MTrk";
    put32(static_cast<uint32_t>(body.size()));
    out += body;
  }
  // Written beside the target and renamed over it, so a failed write keeps the old file.
  return os::WriteFileAtomic(FileName, out);
}

}  // namespace tb
