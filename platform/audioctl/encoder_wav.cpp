/*
 * Converts 16-bit PCM to 8, 16 or 24 bits and one or two channels at an unchanged rate, and writes
 * it as a RIFF WAVE file through an os::AtomicFile. Encoder_EncoderInit fixes the input format,
 * sizes the buffers and reserves zeroed room for the header; Encoder_Encode converts whole frames
 * and hands them to Append; Encoder_EncoderClose goes back to fill in the header, whose sizes are
 * known only then, and commits the file. A non-null file_ is what counts as running. Once failed_
 * is set nothing more is appended, and the close still finishes the file but reports kWriteFailed.
 */
#include "platform/audioctl/encoder_wav.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/os/files.h"

namespace tb::audioctl {
namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | static_cast<uint32_t>(Get16(p + 2)) << 16; }

// The PCM outputs 16-bit input can be turned into here: same rate, one or two channels,
// 8, 16 or 24 bits.
bool Convertible(const WaveFormat& in, const WaveFormat& out) {
  // The blockAlign test matters for records taken in by SetFormat, which may contradict
  // themselves: the destination buffer is sized from blockAlign, while PutSample writes by bit
  // depth. 24-bit stereo has to say 6.
  return out.formatTag == 1 && out.samplesPerSec == in.samplesPerSec && (out.channels == 1 || out.channels == 2) &&
         (in.channels == 1 || in.channels == 2) &&
         (out.bitsPerSample == 8 || out.bitsPerSample == 16 || out.bitsPerSample == 24) &&
         out.blockAlign == out.bitsPerSample / 8 * out.channels;
}

// Writes one 16-bit sample at the given depth and moves the caller's pointer past it. WAVE keeps
// 8-bit samples unsigned, hence the 128: 2000 becomes 7 + 128 = 135, -32768 becomes 0 and 32767
// becomes 255. For 24 bits a zero low byte scales the sample by 256.
void PutSample(uint8_t*& out, int bits, int32_t s) {
  switch (bits) {
    case 8: *out++ = static_cast<uint8_t>((s >> 8) + 128); break;
    case 16:
      *out++ = static_cast<uint8_t>(s);
      *out++ = static_cast<uint8_t>(s >> 8);
      break;
    default:  // 24
      *out++ = 0;
      *out++ = static_cast<uint8_t>(s);
      *out++ = static_cast<uint8_t>(s >> 8);
  }
}

// Converts whole frames of 16-bit little-endian input; the number of output bytes.
size_t ConvertFrames(const uint8_t* in, size_t frames, const WaveFormat& from, const WaveFormat& to, uint8_t* out) {
  uint8_t* start = out;
  for (size_t f = 0; f < frames; ++f) {
    const uint8_t* frame = in + f * from.blockAlign;
    // Get16 yields an unsigned value; the cast to int16_t brings the sign back before widening.
    const int32_t left = static_cast<int16_t>(Get16(frame));
    const int32_t right = from.channels == 2 ? static_cast<int16_t>(Get16(frame + 2)) : left;
    if (to.channels == 1) {
      // The sum is taken in 32 bits, so two samples of -32768 average to -32768 without overflow.
      PutSample(out, to.bitsPerSample, (left + right) / 2);
    } else {
      PutSample(out, to.bitsPerSample, left);
      PutSample(out, to.bitsPerSample, right);
    }
  }
  return static_cast<size_t>(out - start);
}

// A write may take fewer bytes than asked, so the loop goes on from where it stopped and retries
// after a signal. A false result can leave part of the bytes in the file.
bool WriteAll(int fd, const uint8_t* bytes, size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    length -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

WaveFormat WaveFormat::Pcm(int32_t samplerate, int channels, int bits) {
  WaveFormat f;
  f.formatTag = 1;
  f.channels = static_cast<uint16_t>(channels);
  f.samplesPerSec = static_cast<uint32_t>(samplerate);
  f.bitsPerSample = static_cast<uint16_t>(bits);
  f.blockAlign = static_cast<uint16_t>(bits / 8 * channels);
  // 16-bit stereo at 44100 gives 4 * 44100 = 176400 bytes a second.
  f.avgBytesPerSec = f.blockAlign * f.samplesPerSec;
  return f;
}

std::optional<WaveFormat> WaveFormat::Parse(const uint8_t* bytes, size_t length) {
  if (bytes == nullptr || length < static_cast<size_t>(kHeaderBytes)) return std::nullopt;
  WaveFormat f;
  f.formatTag = Get16(bytes);
  f.channels = Get16(bytes + 2);
  f.samplesPerSec = Get32(bytes + 4);
  f.avgBytesPerSec = Get32(bytes + 8);
  f.blockAlign = Get16(bytes + 12);
  f.bitsPerSample = Get16(bytes + 14);
  const size_t extra = Get16(bytes + 16);
  // The record carries its own extra size at offset 16: one that says 12 needs 18 + 12 = 30 bytes.
  // Bytes after the record are ignored, and whether the format can be converted to is left for
  // Encoder_EncoderInit to decide.
  if (kHeaderBytes + extra > length) return std::nullopt;
  f.extra.assign(bytes + kHeaderBytes, bytes + kHeaderBytes + extra);
  return f;
}

std::vector<uint8_t> WaveFormat::Bytes() const {
  std::vector<uint8_t> out;
  Put16(out, formatTag);
  Put16(out, channels);
  Put32(out, samplesPerSec);
  Put32(out, avgBytesPerSec);
  Put16(out, blockAlign);
  Put16(out, bitsPerSample);
  Put16(out, static_cast<uint16_t>(extra.size()));
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

std::string ComposedFormatId(int32_t samplerate, int bits, int channels) {
  // Rounds to tenths of a kHz: 44100 gives 441 and so "44.1", 48000 gives 480 and so "48", 22050
  // gives 221. The 64-bit sum keeps the added 50 from overflowing at the largest rates.
  const int tenths = static_cast<int>((static_cast<int64_t>(samplerate) + 50) / 100);
  std::string khz = std::to_string(tenths / 10);
  if (tenths % 10 != 0) khz += "." + std::to_string(tenths % 10);
  return khz + " " + std::to_string(bits) + " Bit " + (channels == 2 ? "stereo" : "mono");
}

EncoderWAV::EncoderWAV(uint64_t fileLimit) : fileLimit_(fileLimit) {
  output_ = WaveFormat::Pcm(44100, 2);
  formatId_ = "44.1 kHz 16 Bit Stereo";
  formatTag_ = "PCM";
}

// Destroying a running encoder still completes and commits its file; the result is lost.
EncoderWAV::~EncoderWAV() { Encoder_EncoderClose(); }

int32_t EncoderWAV::SetWriteHeader(bool on) {
  // The flag must hold still during a run: the init reserves header room by it, and the close
  // would otherwise write a header over audio.
  if (Running()) return kAlreadyRunning;
  writeHeader_ = on;
  return kOk;
}

void EncoderWAV::SetPCMFormat(int32_t samplerate, int16_t Channels, const std::string& FormatID,
                              const std::string& FormatTag) {
  const WaveFormat pcm = WaveFormat::Pcm(samplerate, Channels);
  const std::vector<uint8_t> bytes = pcm.Bytes();
  SetFormat(bytes.data(), static_cast<int32_t>(bytes.size()),
            FormatID.empty() ? ComposedFormatId(samplerate, 16, Channels) : FormatID,
            FormatTag.empty() ? "PCM" : FormatTag);
}

void EncoderWAV::SetFormat(const uint8_t* wfx_ptr, int32_t wfx_len, const std::string& FormatID,
                           const std::string& FormatTag) {
  // A negative length cast to size_t would turn huge and pass the length check in Parse.
  if (wfx_len < 0) return;
  std::optional<WaveFormat> format = WaveFormat::Parse(wfx_ptr, static_cast<size_t>(wfx_len));
  if (!format) return;
  output_ = std::move(*format);
  formatId_ = FormatID;
  formatTag_ = FormatTag;
}

std::vector<ChoosableFormat> EncoderWAV::ConvertibleFormats(int32_t samplerate, int16_t Channels) {
  std::vector<ChoosableFormat> offered;
  if (samplerate < 1 || Channels < 1) return offered;
  // The chooser's answer is an index into this order: 0 is 8-bit mono, 3 is 16-bit stereo, 5 is
  // 24-bit stereo. Both channel counts are offered whatever the input has.
  for (int bits : {8, 16, 24}) {
    for (int channels : {1, 2}) {
      offered.push_back({WaveFormat::Pcm(samplerate, channels, bits), ComposedFormatId(samplerate, bits, channels),
                         "PCM"});
    }
  }
  return offered;
}

int32_t EncoderWAV::SelectFormat(int32_t samplerate, int16_t Channels, FormatChooserView& chooser,
                                 const std::string& title) {
  const std::vector<ChoosableFormat> offered = ConvertibleFormats(samplerate, Channels);
  const std::optional<int> chosen = chooser.Choose(offered, title);
  // A cancelled choice or an index outside the list, as with an empty list, keeps the earlier
  // format and its names.
  if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(offered.size())) return kNoFormatChosen;
  const ChoosableFormat& c = offered[static_cast<size_t>(*chosen)];
  output_ = c.format;
  formatId_ = c.formatId;
  formatTag_ = c.formatTag;
  return kOk;
}

// Describes the input side, not the chosen output: bytes per frame for 0, bytes per second for 1.
int32_t EncoderWAV::Encoder_EncoderMetrics(int32_t info) const {
  if (info == 0) return Running() ? input_.blockAlign : -1;
  if (info == 1) return Running() ? static_cast<int32_t>(input_.avgBytesPerSec) : -1;
  return 0;
}

int32_t EncoderWAV::Encoder_EncoderInit(int32_t samplerate, int16_t Channels, const std::string& output) {
  // Closing comes before the checks, so even a refused init finishes the file that was running.
  Encoder_EncoderClose();
  if (samplerate < 1 || Channels < 1) return kStreamError;
  input_ = WaveFormat::Pcm(samplerate, Channels);
  if (!Convertible(input_, output_)) return kStreamError;
  // One second is the most a single call may bring; the additional frame in source_ holds bytes
  // carried from the call before. At 44100 stereo that is 176400 + 4 bytes.
  sourceSize_ = input_.avgBytesPerSec;
  source_.assign(sourceSize_ + input_.blockAlign, 0);
  carried_ = 0;
  destination_.assign(sourceSize_ / input_.blockAlign * output_.blockAlign + output_.blockAlign, 0);

  auto file = std::make_unique<os::AtomicFile>(output, false);
  if (!file->ok()) return kFileError;
  // The member is set only after a successful open, so a failed one leaves the encoder not
  // running.
  file_ = std::move(file);
  path_ = output;
  dataBytes_ = 0;
  failed_ = false;
  if (writeHeader_) {
    const std::vector<uint8_t> room(static_cast<size_t>(output_.Length() + 28), 0);
    // A failure here does not fail the init; the next encode and the close report it.
    if (!WriteAll(file_->fd(), room.data(), room.size())) failed_ = true;
  }
  return kOk;
}

bool EncoderWAV::Append(const uint8_t* bytes, size_t length) {
  if (failed_) return false;
  // Room for the header and a pad byte: the sizes in the header must stay within 32 bits.
  const uint64_t header = writeHeader_ ? static_cast<uint64_t>(output_.Length()) + 28 : 0;
  // dataBytes_ never exceeds what the limit leaves, so the subtraction cannot wrap. With a limit
  // of 1047 and a 46-byte header, 1000 bytes are free at the start.
  const uint64_t room = fileLimit_ > header + 1 ? fileLimit_ - header - 1 - dataBytes_ : 0;
  size_t take = length;
  if (take > room) {
    // Cut to whole output frames so that the audio does not end inside one.
    take = static_cast<size_t>(room) / output_.blockAlign * output_.blockAlign;
    failed_ = true;
  }
  if (!WriteAll(file_->fd(), bytes, take)) {
    failed_ = true;
    return false;
  }
  dataBytes_ += take;
  return !failed_;
}

int32_t EncoderWAV::Encoder_Encode(const void* buffer_ptr, int32_t buffer_len, int32_t* buffer_used) {
  if (!Running() || buffer_len < 0 || (buffer_ptr == nullptr && buffer_len > 0)) return kConvertFailed;
  // Refused before any state changes, so the caller may offer the same data again in smaller
  // pieces.
  if (static_cast<size_t>(buffer_len) > sourceSize_) return kTooMuchInput;
  // New bytes go right behind the carried ones: after a call with 3 bytes of a 4-byte frame, the
  // next byte completes it.
  std::memcpy(source_.data() + carried_, buffer_ptr, static_cast<size_t>(buffer_len));
  const size_t total = carried_ + static_cast<size_t>(buffer_len);
  const size_t frames = total / input_.blockAlign;
  const size_t produced = ConvertFrames(source_.data(), frames, input_, output_, destination_.data());
  // A partial frame waits for the rest of it in the next buffer.
  carried_ = total - frames * input_.blockAlign;
  std::memmove(source_.data(), source_.data() + frames * input_.blockAlign, carried_);
  if (buffer_used != nullptr) *buffer_used = buffer_len;
  return Append(destination_.data(), produced) ? kOk : kWriteFailed;
}

int32_t EncoderWAV::Encoder_EncoderClose() {
  if (!Running()) return kFileError;
  bool ok = !failed_;
  const int fd = file_->fd();
  const uint64_t header = writeHeader_ ? static_cast<uint64_t>(output_.Length()) + 28 : 0;
  // A write that fell short may have left part of a block behind the counted data.
  if (failed_) ok = ::ftruncate(fd, static_cast<off_t>(header + dataBytes_)) == 0 &&
                    ::lseek(fd, 0, SEEK_END) >= 0 && ok;
  if (writeHeader_) {
    const uint8_t pad = 0;
    // RIFF chunks start at even offsets, so odd data gets a pad byte. The data size leaves it out
    // and the RIFF size counts it: three data bytes are recorded as 3 but take up 4.
    if (dataBytes_ % 2 == 1) ok = WriteAll(fd, &pad, 1) && ok;
    const uint64_t padded = dataBytes_ + dataBytes_ % 2;
    std::vector<uint8_t> header;
    PutTag(header, "RIFF");
    // Counts everything after the first eight bytes: 4 + 8 + 18 + 8 + 176400 = 176438 in a file of
    // 176446 bytes.
    Put32(header, static_cast<uint32_t>(4 + 8 + output_.Length() + 8 + padded));
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    Put32(header, static_cast<uint32_t>(output_.Length()));
    const std::vector<uint8_t> format = output_.Bytes();
    header.insert(header.end(), format.begin(), format.end());
    PutTag(header, "data");
    Put32(header, static_cast<uint32_t>(dataBytes_));
    // The header is 28 bytes plus the format record, exactly the room reserved at the init, so it
    // ends where the audio begins.
    ok = ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, header.data(), header.size()) && ok;
  }
  // Commit stands first so that it runs even after an earlier failure: a recording cut short is
  // still put in place.
  ok = file_->Commit() && ok;
  file_.reset();
  path_.clear();
  source_.clear();
  destination_.clear();
  carried_ = 0;
  return ok ? kOk : kWriteFailed;
}

}  // namespace tb::audioctl
