/*
 * Turns one job into a WAV or an MP3. The job text is decoded, split and mapped onto the local
 * folder, and Start then checks quality and paths, opens the source, sets up the encoder and
 * lastly creates the temporary. Each Step decodes one block and passes it to Encode, and Finish
 * completes the stream and puts the temporary over the destination. The state of a run lives in
 * parts_, which is set only after a successful Start, so Step and Finish return false without it.
 */
#include "converter/converter_job.h"

#include <QString>
#include <QStringList>

#include <lame/lame.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/audioctl/media_decoder.h"
#include "platform/audioctl/video_object.h"
#include "platform/os/input_file.h"
#include "platform/os/temporary_files.h"

namespace tb::converter {
namespace {

namespace fs = std::filesystem;

// A job file is one short line; anything longer is not one.
constexpr size_t kLargestJobFile = 64 * 1024;
// The block of the source decoded at a time, in bytes of 16-bit samples.
constexpr size_t kBlockBytes = 32769;

// Indexed by quality. StartMp3 reads its settings back out of these texts, so the "-m m" and "-b"
// spellings matter to it.
constexpr std::array<const char*, 10> kMp3Options{
    "", "-m m -b  16", "-m m -b  32", "-b  48", "-m m -b  64", "-b  96", "-b  128", "-b  192", "-b  256", "-b  320"};

// The mark is stripped before decoding. In UTF-16 the bytes FF FE 43 00 give the unit 0x0043, "C";
// an odd byte at the end is dropped.
QString DecodeJobText(std::string_view bytes) {
  const auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (starts("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.data() + 3, qsizetype(bytes.size() - 3));
  if (starts("\xFF\xFE") || starts("\xFE\xFF")) {
    const bool little = bytes[0] == '\xFF';
    std::u16string units;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const auto a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
      units.push_back(char16_t(little ? a | (b << 8) : (a << 8) | b));
    }
    return QString::fromStdU16String(units);
  }
  return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// path inside folder/TMP, also once every link on its way is followed.
bool InsideTmp(const std::string& path, const std::string& folder) {
  std::error_code ec;
  const fs::path tmp = fs::weakly_canonical(fs::path(folder) / "TMP", ec);
  if (ec) return false;
  // The parent must equal TMP itself, so a path in a folder below TMP is refused too. Resolving it
  // first turns "TMP/../x" into the folder above, which does not match.
  const fs::path parent = fs::weakly_canonical(fs::path(path).parent_path(), ec);
  return !ec && !fs::path(path).filename().empty() && parent == tmp;
}

// A write may take only part of the data, so the loop goes on from where it stopped; an
// interrupted call is repeated.
bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

std::string Mp3Options(int32_t quality) { return quality >= 1 && quality <= 9 ? kMp3Options[size_t(quality)] : ""; }

ConverterJob ParseConverterJob(std::string_view text, const std::string& folder) {
  const QStringList fields = DecodeJobText(text).remove(QStringLiteral("\r\n")).split(QLatin1Char('|'));
  if (fields.size() < 4) return {};
  bool number = false;
  const int quality = fields[3].toInt(&number);
  if (!number) return {};
  const QString prefix = fields[2] + QLatin1Char('/');
  const QString local = QString::fromStdString(folder);
  // path is taken by value, so the field itself stays unchanged. With station folder "C:/A" and
  // folder "/opt/conv/", "C:/A/TMP/x" becomes "/opt/conv/TMP/x"; the slash belongs to the prefix
  // because folder brings its own.
  const auto mapped = [&](QString path) { return path.replace(prefix, local, Qt::CaseInsensitive).toStdString(); };
  return {mapped(fields[0]), mapped(fields[1]), quality};
}

ConverterJob ReadConverterJob(const std::string& folder) {
  const auto text = os::ReadInputFile(folder + kJobFileName, kLargestJobFile);
  return text ? ParseConverterJob(*text, folder) : ConverterJob{};
}

// What one run owns. While out.fd is 0 or more the temporary belongs to this object, and
// destroying it closes and deletes the file; Finish takes the descriptor out to end that.
struct ConverterRun::Parts {
  audioctl::MediaDecoder decoder;
  os::TemporaryFile out;
  std::string destination;
  int32_t quality = 0;
  // Null for a WAV; Encode and Close choose their branch by it.
  lame_global_flags* lame = nullptr;
  std::vector<int16_t> samples;
  std::vector<unsigned char> encoded;
  uint64_t frames = 0, dataBytes = 0;
  int64_t lengthMs = 0;

  ~Parts() {
    if (lame) lame_close(lame);
    if (out.fd >= 0) {
      ::close(out.fd);
      ::unlink(out.path.c_str());
    }
  }
  // Needs an open decoder and a quality of 1 to 9, since the text for 0 has no "-b" to find.
  bool StartMp3() {
    lame = lame_init();
    if (!lame) return false;
    const std::string options = Mp3Options(quality);
    const bool mono = options.find("-m m") != std::string::npos;
    lame_set_in_samplerate(lame, decoder.SourceRate());
    lame_set_num_channels(lame, decoder.Channels());
    lame_set_VBR(lame, vbr_off);
    // stoi skips the blanks after "-b", so "-m m -b  16" gives 16 kbit/s.
    lame_set_brate(lame, std::stoi(options.substr(options.find("-b") + 2)));
    lame_set_mode(lame, mono ? MONO : JOINT_STEREO);
    return lame_init_params(lame) >= 0;
  }
  // count is in samples over all channels, not in frames: 8192 stereo frames arrive as 16384.
  bool Encode(size_t count) {
    if (!lame) {
      dataBytes += count * 2;
      return WriteAll(out.fd, samples.data(), count * 2);
    }
    const int n = int(count / size_t(decoder.Channels()));
    // LAME's worst case for one call is 1.25 bytes per frame plus 7200, so 8192 frames need 17440
    // bytes. A smaller buffer would make the call fail.
    encoded.resize(size_t(n) * 5 / 4 + 7200);
    const int got = decoder.Channels() == 1
                        ? lame_encode_buffer(lame, samples.data(), samples.data(), n, encoded.data(), int(encoded.size()))
                        : lame_encode_buffer_interleaved(lame, samples.data(), n, encoded.data(), int(encoded.size()));
    return got >= 0 && WriteAll(out.fd, encoded.data(), size_t(got));
  }
  // Must come after the last Encode: LAME still holds sound that only the flush brings out, and
  // the WAV header needs the final dataBytes.
  bool Close() {
    if (lame) {
      encoded.resize(7200);
      const int got = lame_encode_flush(lame, encoded.data(), int(encoded.size()));
      return got >= 0 && WriteAll(out.fd, encoded.data(), size_t(got));
    }
    // The RIFF size field counts the data plus 36 header bytes in 32 bits, so a larger total
    // cannot be expressed.
    if (dataBytes > 0xFFFFFFFFull - 36) return false;
    const std::string header = audioctl::WaveHeader(decoder.SourceRate(), decoder.Channels(), uint32_t(dataBytes));
    // pwrite at offset 0 fills the space Start reserved, ahead of the samples already written.
    return ::pwrite(out.fd, header.data(), header.size(), 0) == ssize_t(header.size());
  }
};

ConverterRun::ConverterRun() = default;
ConverterRun::~ConverterRun() = default;

bool ConverterRun::Start(const ConverterJob& job, const std::string& folder) {
  // An earlier unfinished run is dropped first, together with its temporary.
  parts_.reset();
  if (job.quality < 0 || job.quality > 9) {
    failure_ = "unknown quality " + std::to_string(job.quality);
    return false;
  }
  if (!InsideTmp(job.source, folder) || !InsideTmp(job.destination, folder)) {
    failure_ = "source and destination must lie in " + folder + "TMP";
    return false;
  }
  // Built in a local pointer, so each early return below destroys it and whatever it has created
  // so far.
  auto p = std::make_unique<Parts>();
  p->destination = job.destination;
  p->quality = job.quality;
  if (!p->decoder.OpenSource(job.source)) {
    failure_ = "cannot read " + job.source + ": " + p->decoder.LastError();
    return false;
  }
  p->lengthMs = p->decoder.LengthMs();
  if (p->lengthMs <= 0) {
    failure_ = job.source + " holds no sound";
    return false;
  }
  // Done before the temporary exists, so a source the encoder refuses leaves no file behind. A WAV
  // has no limit of two channels here.
  if (job.quality > 0 && (p->decoder.Channels() > 2 || !p->StartMp3())) {
    failure_ = "the MP3 encoder cannot take " + job.source;
    return false;
  }
  p->out = os::CreateTemporaryFor(job.destination);
  // The WAV header is written last, when the length is known.
  if (p->out.fd < 0 || (job.quality == 0 && !WriteAll(p->out.fd, std::string(44, '\0').data(), 44))) {
    failure_ = "cannot write beside " + job.destination;
    return false;
  }
  parts_ = std::move(p);
  failure_.clear();
  return true;
}

bool ConverterRun::Step() {
  if (!parts_) return false;
  Parts& p = *parts_;
  p.samples.clear();
  // ReadSource is asked for frames: 32769 / (2 * 2) gives 8192 for stereo, and mono gives 16384.
  const size_t frames = p.decoder.ReadSource(&p.samples, kBlockBytes / (2 * size_t(p.decoder.Channels())));
  if (frames == 0) return false;
  p.frames += frames;
  if (p.Encode(p.samples.size())) return true;
  failure_ = "cannot write beside " + p.destination;
  // Dropping the parts deletes the temporary and makes a later Finish return false, which is how a
  // caller tells a failure from the end of the source.
  parts_.reset();
  return false;
}

bool ConverterRun::Finish() {
  if (!parts_) return false;
  Parts& p = *parts_;
  const bool closed = p.Close();
  // Taking the descriptor out keeps the destructor from closing it a second time. PlaceTemporary
  // gets it on the good path; when Close failed it is closed below.
  const int fd = std::exchange(p.out.fd, -1);
  if (closed && os::PlaceTemporary(fd, p.out.path, p.destination, true)) {
    parts_.reset();
    return true;
  }
  if (!closed) ::close(fd);
  ::unlink(p.out.path.c_str());
  // p refers into parts_, so the message must be built before the reset.
  failure_ = "cannot write " + p.destination;
  parts_.reset();
  return false;
}

float ConverterRun::Percent() const {
  if (!parts_ || parts_->lengthMs <= 0) return 0.0f;
  // 48000 frames at 48000 Hz are 1000 ms, or 50 percent of a 2000 ms source. The cap covers a
  // source that decodes to more than its stated length.
  const double ms = double(parts_->frames) * 1000.0 / parts_->decoder.SourceRate();
  return float(std::min(100.0, ms / double(parts_->lengthMs) * 100.0));
}

}  // namespace tb::converter
