#include "core/zip_archive.h"

#include <zlib.h>

#include <cstring>

#include "core/cp1252.h"
#include "core/text_helpers.h"
#include "core/zip_sources.h"

namespace tb {

namespace {

// Code page 437 from 0x80 up, the OEM code page that ZIP names use when not marked UTF-8.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

void PutUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Next code point of a UTF-8 text; a byte that starts no valid sequence gives U+FFFD.
char32_t NextUtf8(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = b & (0x3F >> (len - 1));
  for (int k = 1; k < len; ++k) {
    auto t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = c << 6 | (t & 0x3F);
  }
  if ((len == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF))) || (len == 4 && (c < 0x10000 || c > 0x10FFFF))) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return c;
}

std::string CleanUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) PutUtf8(out, NextUtf8(bytes, i));
  return out;
}

bool IsAnsi(std::int32_t codePage) { return codePage == 0 || codePage == 1252; }

}  // namespace

bool ZipIsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    size_t at = i;
    // A real U+FFFD takes three bytes; a broken sequence gives it for one.
    if (NextUtf8(bytes, i) == 0xFFFD && i - at != 3) return false;
  }
  return true;
}

// --- Engine -----------------------------------------------------------------------------

struct ZipDeflater::State {
  z_stream z{};
  bool open = false;
};

ZipDeflater::ZipDeflater() : state_(std::make_unique<State>()) {}
ZipDeflater::~ZipDeflater() {
  if (state_->open) deflateEnd(&state_->z);
}

bool ZipDeflater::Open(int level) {
  if (state_->open) deflateEnd(&state_->z);
  state_->z = z_stream{};
  state_->open =
      deflateInit2(&state_->z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  return state_->open;
}

bool ZipDeflater::Compress(const std::uint8_t* in, std::size_t n, bool final, std::uint32_t& crc,
                           ZipBytes& out) {
  if (!state_->open) return false;
  cZipArchive::CalcCrc32Ptr(in, n, crc);
  z_stream& z = state_->z;
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(n);
  out.clear();
  std::size_t used = 0;
  while (true) {
    if (out.size() - used < 16384) out.resize(used + 65536 + 1024);
    z.next_out = out.data() + used;
    z.avail_out = static_cast<uInt>(out.size() - used);
    int rc = deflate(&z, final ? Z_FINISH : Z_NO_FLUSH);
    used = out.size() - z.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK && rc != Z_BUF_ERROR) return false;
    if (z.avail_in == 0 && z.avail_out > 0) {
      if (!final) break;
      if (rc == Z_BUF_ERROR) return false;  // finishing made no progress with room to spare
    }
  }
  out.resize(used);
  return true;
}

struct ZipInflater::State {
  z_stream z{};
  bool open = false;
  ZipBytes out;
};

ZipInflater::ZipInflater() : state_(std::make_unique<State>()) {}
ZipInflater::~ZipInflater() {
  if (state_->open) inflateEnd(&state_->z);
}

bool ZipInflater::Open() {
  if (state_->open) inflateEnd(&state_->z);
  state_->z = z_stream{};
  state_->open = inflateInit2(&state_->z, -15) == Z_OK;
  state_->out.resize(kZipBlock);
  return state_->open;
}

bool ZipInflater::Inflate(const std::uint8_t* in, std::size_t n, std::uint32_t& crc,
                          const std::function<void(const std::uint8_t*, std::size_t)>& sink) {
  if (!state_->open) return false;
  z_stream& z = state_->z;
  z.next_in = const_cast<Bytef*>(in);
  z.avail_in = static_cast<uInt>(n);
  while (true) {
    z.next_out = state_->out.data();
    z.avail_out = static_cast<uInt>(state_->out.size());
    int rc = inflate(&z, Z_NO_FLUSH);
    std::size_t produced = state_->out.size() - z.avail_out;
    if (produced) {
      cZipArchive::CalcCrc32Ptr(state_->out.data(), produced, crc);
      sink(state_->out.data(), produced);
    }
    if (rc == Z_STREAM_END) return true;  // bytes after the end are not ours
    if (rc == Z_BUF_ERROR) return true;   // needs more input
    if (rc != Z_OK) return false;
    if (z.avail_in == 0 && z.avail_out > 0) return true;
  }
}

// --- The class --------------------------------------------------------------------------

cZipArchive::cZipArchive() = default;
cZipArchive::~cZipArchive() = default;

void cZipArchive::SetFileCount(std::int32_t count) {
  if (count < 0) count = 0;
  if (static_cast<size_t>(count) > entries_.size()) entries_.resize(static_cast<size_t>(count));
  fileCount_ = count;
}

std::vector<ZipField> cZipArchive::Fields(std::int32_t file, std::int32_t index) const {
  if (file < 0 || file >= fileCount_ || index > 9) return {};
  const ZipEntry& e = entries_[static_cast<size_t>(file)];
  std::vector<ZipField> all = {e.FileName,       e.Attributes,  e.Crc32,  e.Size,
                               e.CompressedSize, e.Comment,     e.LastModified,
                               e.Method,         e.LocalOffset, e.Flags};
  if (index < 0) return all;
  return {all[static_cast<size_t>(index)]};
}

std::vector<ZipField> cZipArchive::FileInfo(std::int32_t file, std::int32_t index) const {
  return Fields(file, index);
}

std::vector<ZipField> cZipArchive::FileInfo(std::string_view file, std::int32_t index) const {
  const std::string wanted = AsciiLower(file);
  for (std::int32_t i = 0; i < fileCount_; ++i) {
    if (AsciiLower(entries_[static_cast<size_t>(i)].FileName) == wanted) return Fields(i, index);
  }
  return {};
}

std::uint32_t cZipArchive::CalcCrc32Array(const ZipBytes& bytes) {
  std::uint32_t crc = 0xFFFFFFFF;
  CalcCrc32Ptr(bytes.data(), bytes.size(), crc);
  return ~crc;
}

void cZipArchive::CalcCrc32Ptr(const void* address, std::size_t length, std::uint32_t& crc) {
  // zlib takes and gives the finished value, the complement of the running register.
  uLong value = ~crc & 0xFFFFFFFFu;
  const auto* p = static_cast<const Bytef*>(address);
  while (length > 0) {
    uInt n = static_cast<uInt>(std::min<std::size_t>(length, 1u << 30));
    value = crc32(value, p, n);
    p += n;
    length -= n;
  }
  crc = ~static_cast<std::uint32_t>(value);
}

ZipBytes cZipArchive::ToUtf8Array(std::string_view text) {
  return ZipBytes(text.begin(), text.end());
}

std::string cZipArchive::FromUtf8Array(const ZipBytes& bytes) {
  return CleanUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string cZipArchive::BytesToText(std::string_view bytes, bool utf8) const {
  if (utf8 || codePage_ == 65001) return CleanUtf8(bytes);
  if (IsAnsi(codePage_)) return Cp1252ToUtf8(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    PutUtf8(out, b < 0x80 ? char32_t{b} : char32_t{kCp437High[b - 0x80]});
  }
  return out;
}

std::string cZipArchive::TextToBytes(std::string_view text, bool utf8) const {
  if (utf8 || codePage_ == 65001) return CleanUtf8(text);
  if (IsAnsi(codePage_)) return Utf8ToCp1252(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t c = NextUtf8(text, i);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    char byte = '?';  // the code page's default character
    for (int k = 0; k < 128; ++k) {
      if (kCp437High[k] == c) {
        byte = static_cast<char>(0x80 + k);
        break;
      }
    }
    out += byte;
  }
  return out;
}

void cZipArchive::Begin() {
  lastError_.clear();
  cancel_ = false;
}

cZipArchive::CurrentEntryReset cZipArchive::BeginEntryWalk() {
  Begin();
  current_ = -1;
  return CurrentEntryReset{current_};
}

bool cZipArchive::Report(const std::string& operation, const std::string& step,
                         std::string description, bool fatal) {
  lastError_ = std::move(description);
  if (fatal) cancel_ = true;
  std::string source = "cZipArchive." + operation;
  if (!step.empty()) source += "\r\n" + step;
  if (Error) Error(current_, source, lastError_, cancel_);
  return cancel_;
}

bool cZipArchive::RaiseProgress(std::int32_t entry, std::int64_t done, std::int64_t total) {
  if (Progress) Progress(entry, done, total, cancel_);
  if (cancel_) Cancelled();
  return cancel_;
}

}  // namespace tb
