#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tb::os {
class AtomicFile;
}

namespace tb::audioctl {

// A wave format record as a RIFF file holds it: the 18 bytes of the format header followed
// by its format-specific extra bytes.
struct WaveFormat {
  uint16_t formatTag = 1;  // 1: PCM
  uint16_t channels = 2;
  uint32_t samplesPerSec = 44100;
  uint32_t avgBytesPerSec = 176400;
  uint16_t blockAlign = 4;
  uint16_t bitsPerSample = 16;
  std::vector<uint8_t> extra;

  static constexpr int kHeaderBytes = 18;
  static WaveFormat Pcm(int32_t samplerate, int channels, int bits = 16);
  // Nothing when the bytes hold no whole record (too short, or an extra size past the end).
  static std::optional<WaveFormat> Parse(const uint8_t* bytes, size_t length);
  std::vector<uint8_t> Bytes() const;
  int Length() const { return kHeaderBytes + static_cast<int>(extra.size()); }
};

// One output format the format chooser offers.
struct ChoosableFormat {
  WaveFormat format;
  std::string formatId;   // "44.1 kHz 16 Bit stereo"
  std::string formatTag;  // "PCM"
};

// The format chooser the owner shows; nothing when it is cancelled.
class FormatChooserView {
 public:
  virtual ~FormatChooserView() = default;
  virtual std::optional<int> Choose(const std::vector<ChoosableFormat>& offered, const std::string& title) = 0;
};

// Turns the 16-bit PCM of a recording into the chosen wave format and writes it as a RIFF
// WAVE file. Results are small numbers, 0 for success.
class EncoderWAV {
 public:
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kFileError = 2;       // cannot create; close: not running
  static constexpr int32_t kStreamError = 7;     // bad input format, no conversion to the output
  static constexpr int32_t kTooMuchInput = 8;    // more than one second offered at once
  static constexpr int32_t kConvertFailed = 9;
  static constexpr int32_t kWriteFailed = 10;    // disk full, write error or the 4 GiB limit
  static constexpr int32_t kNoFormatChosen = 11;
  static constexpr int32_t kAlreadyRunning = 90;
  static constexpr const char* kAlreadyRunningText = "Encoder already running!";
  // A RIFF file counts its size in 32 bits.
  static constexpr uint64_t kRiffLimit = 0xFFFFFFFFull;

  // fileLimit: the largest file the encoder writes (tests make it small).
  explicit EncoderWAV(uint64_t fileLimit = kRiffLimit);
  ~EncoderWAV();
  EncoderWAV(const EncoderWAV&) = delete;
  EncoderWAV& operator=(const EncoderWAV&) = delete;

  bool WriteHeader() const { return writeHeader_; }
  // kAlreadyRunning (the flag stays) while the encoder runs, else kOk.
  int32_t SetWriteHeader(bool on);
  const std::string& FormatTag() const { return formatTag_; }
  const std::string& FormatID() const { return formatId_; }
  const WaveFormat& OutputFormat() const { return output_; }

  void SetPCMFormat(int32_t samplerate, int16_t Channels, const std::string& FormatID, const std::string& FormatTag);
  // Bytes that hold no whole format record change nothing.
  void SetFormat(const uint8_t* wfx_ptr, int32_t wfx_len, const std::string& FormatID, const std::string& FormatTag);
  int32_t SelectFormat(int32_t samplerate, int16_t Channels, FormatChooserView& chooser, const std::string& title);
  // The formats the chooser offers for 16-bit PCM at that rate and channel count.
  static std::vector<ChoosableFormat> ConvertibleFormats(int32_t samplerate, int16_t Channels);

  std::string Encoder_Description() const { return "Wave ACM Encoder"; }
  std::string Encoder_Extension() const { return "wav"; }
  // kOk, kFileError when not running, kWriteFailed when the tail, the header or putting the
  // file in place failed.
  int32_t Encoder_EncoderClose();
  int32_t Encoder_Encode(const void* buffer_ptr, int32_t buffer_len, int32_t* buffer_used);
  int32_t Encoder_EncoderMetrics(int32_t info) const;
  int32_t Encoder_EncoderInit(int32_t samplerate, int16_t Channels, const std::string& output);

  bool Running() const { return file_ != nullptr; }

 private:
  bool Append(const uint8_t* bytes, size_t length);

  uint64_t fileLimit_;
  bool writeHeader_ = true;
  WaveFormat input_;
  WaveFormat output_;
  std::string formatId_, formatTag_;
  std::vector<uint8_t> source_;     // one second of input and one partial frame carried over
  size_t sourceSize_ = 0;           // one second of input
  size_t carried_ = 0;              // bytes of a partial input frame kept for the next call
  std::vector<uint8_t> destination_;
  std::unique_ptr<os::AtomicFile> file_;
  std::string path_;
  uint64_t dataBytes_ = 0;
  bool failed_ = false;             // a write fell short: nothing more is appended
};

// "44.1 kHz 16 Bit stereo": the rate in kHz to one decimal place when it has one.
std::string ComposedFormatId(int32_t samplerate, int bits, int channels);

}  // namespace tb::audioctl
