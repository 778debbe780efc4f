/*
 * Reads one ZIP member into memory with plain file reads, zlib and a cipher of its own. FindMember
 * goes from the end record to the directory and fills a Member, and Unpack decrypts, inflates and
 * verifies the data it describes. Sizes and CRC come from the directory; the local header gives
 * only its signature and the lengths that lead to the data. ReadZipCryptoMember joins the two
 * steps and checks the declared size against the limits before Unpack allocates it.
 */
#include "platform/archive/zipcrypto_member.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/archive/extract_limits.h"

namespace tb::archive {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50, kDirectorySignature = 0x02014b50, kLocalSignature = 0x04034b50;
// The fixed part of each record; names, extra fields and comments of varying length follow it.
constexpr size_t kEndBytes = 22, kDirectoryBytes = 46, kLocalBytes = 30;
constexpr uint16_t kEncrypted = 0x1, kDescriptor = 0x8, kStrongEncryption = 0x40;
constexpr uint16_t kStored = 0, kDeflated = 8;
constexpr size_t kZipCryptoHeader = 12;

// ZIP numbers are little-endian and may lie at odd addresses, so they are put together byte by
// byte: 50 4B 05 06 reads as 0x06054B50.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

class File {
 public:
  explicit File(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st {};
    // For a folder, a device or a file that did not open the size stays -1, and Read then refuses
    // every offset.
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = st.st_size;
  }
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  int64_t Size() const { return size_; }
  // All n bytes at offset, or false.
  bool Read(int64_t offset, void* to, size_t n) const {
    // Subtracting from the size, once offset is known to lie within it, cannot overflow as offset
    // + n could.
    if (offset < 0 || offset > size_ || int64_t(n) > size_ - offset) return false;
    auto* p = static_cast<uint8_t*>(to);
    while (n > 0) {
      const ssize_t got = ::pread(fd_, p, n, offset);
      // pread may give fewer bytes than asked, hence the loop; 0 means the file has become shorter
      // since it was measured.
      if (got <= 0) return false;
      p += got;
      offset += got;
      n -= size_t(got);
    }
    return true;
  }

 private:
  int fd_;
  int64_t size_ = -1;
};

// The traditional PKWARE cipher's three keys (APPNOTE 6.1).
class ZipCryptoKeys {
 public:
  explicit ZipCryptoKeys(const std::string& password) {
    for (char c : password) Update(uint8_t(c));
  }
  // Each plain byte changes the keys for the next one, so bytes must pass through once each and in
  // file order: the 12 header bytes, then the data.
  uint8_t Decrypt(uint8_t c) {
    const uint32_t t = (k_[2] | 2) & 0xFFFF;
    const uint8_t plain = c ^ uint8_t((t * (t ^ 1)) >> 8);
    Update(plain);
    return plain;
  }

 private:
  // One bare table step, without the inversions that zlib's crc32 makes before and after its run.
  static uint32_t Crc(uint32_t crc, uint8_t b) { return (crc >> 8) ^ Table()[(crc ^ b) & 0xFF]; }
  static const std::array<uint32_t, 256>& Table() {
    static const std::array<uint32_t, 256> table = [] {
      std::array<uint32_t, 256> t{};
      for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
        t[i] = c;
      }
      return t;
    }();
    return table;
  }
  void Update(uint8_t b) {
    // The order matters: each key is computed from the new value of the one before. The unsigned
    // wrap-around is part of the cipher.
    k_[0] = Crc(k_[0], b);
    k_[1] = (k_[1] + (k_[0] & 0xFF)) * 134775813 + 1;
    k_[2] = Crc(k_[2], uint8_t(k_[1] >> 24));
  }
  uint32_t k_[3] = {0x12345678, 0x23456789, 0x34567890};
};

struct Member {
  uint16_t flags = 0, method = 0, time = 0;
  uint32_t crc = 0;
  // Held in 64 bits though the directory stores 32, so that offsets and lengths can be added
  // without overflow. local is where the local header starts, not the data.
  int64_t packed = 0, size = 0, local = 0;
};

// The end record's directory and comment, then the member's record in the directory.
MemberRead FindMember(const File& file, const std::string& name, Member* m, std::string* comment) {
  // The comment's length is a 16-bit field, so the end record starts within the last 22 + 65535
  // bytes.
  const int64_t tail = std::min<int64_t>(file.Size(), kEndBytes + 0xFFFF);
  if (tail < int64_t(kEndBytes)) return MemberRead::kFailed;
  std::vector<uint8_t> end(static_cast<size_t>(tail));
  if (!file.Read(file.Size() - tail, end.data(), end.size())) return MemberRead::kFailed;
  size_t at = end.size() - kEndBytes + 1;
  // Searches backwards, from offset 78 in a tail of 100 bytes. The signature may also occur inside
  // the comment, so the comment length must lead exactly to the end of the file.
  do {
    if (at-- == 0) return MemberRead::kFailed;
  } while (U32(&end[at]) != kEndSignature || at + kEndBytes + U16(&end[at + 20]) != end.size());
  const uint8_t* e = &end[at];
  const uint16_t entries = U16(e + 10);
  const uint32_t directorySize = U32(e + 12), directoryAt = U32(e + 16);
  if (U16(e + 4) != 0 || U16(e + 6) != 0 || entries != U16(e + 8)) return MemberRead::kNotHandled;  // spanned
  // These highest values mark a Zip64 archive, which keeps the real numbers in other records.
  if (entries == 0xFFFF || directorySize == 0xFFFFFFFF || directoryAt == 0xFFFFFFFF) return MemberRead::kNotHandled;
  comment->assign(reinterpret_cast<const char*>(e + kEndBytes), U16(e + 20));
  // A directory the file cannot hold is not allocated.
  if (int64_t{directoryAt} + directorySize > file.Size()) return MemberRead::kFailed;
  std::vector<uint8_t> directory(directorySize);
  if (!file.Read(directoryAt, directory.data(), directory.size())) return MemberRead::kFailed;
  for (size_t p = 0, i = 0; i < entries; ++i) {
    // p never passes the directory's end, because each record is checked to fit before it is
    // stepped over; the subtraction therefore cannot wrap.
    if (directory.size() - p < kDirectoryBytes || U32(&directory[p]) != kDirectorySignature) return MemberRead::kFailed;
    const uint8_t* d = &directory[p];
    const size_t nameLength = U16(d + 28), record = kDirectoryBytes + nameLength + U16(d + 30) + U16(d + 32);
    if (directory.size() - p < record) return MemberRead::kFailed;
    // Names must match byte for byte, upper and lower case included, and the first match is taken.
    if (name.size() == nameLength && std::equal(name.begin(), name.end(), d + kDirectoryBytes)) {
      m->flags = U16(d + 8);
      m->method = U16(d + 10);
      m->time = U16(d + 12);
      m->crc = U32(d + 16);
      m->packed = U32(d + 20);
      m->size = U32(d + 24);
      m->local = U32(d + 42);
      if (m->packed == 0xFFFFFFFF || m->size == 0xFFFFFFFF || m->local == 0xFFFFFFFF) return MemberRead::kNotHandled;
      if ((m->flags & kStrongEncryption) || (m->method != kStored && m->method != kDeflated))
        return MemberRead::kNotHandled;
      return MemberRead::kRead;
    }
    p += record;
  }
  return MemberRead::kFailed;
}

// Decrypts (when encrypted) and inflates (when deflated) the member's bytes into data; false
// when a password, a length or the CRC does not match.
bool Unpack(const File& file, const Member& m, const std::string& password, int64_t dataAt, std::string* data) {
  const bool encrypted = m.flags & kEncrypted;
  ZipCryptoKeys keys(password);
  int64_t packed = m.packed;
  if (encrypted) {
    uint8_t header[kZipCryptoHeader];
    if (packed < int64_t(kZipCryptoHeader) || !file.Read(dataAt, header, sizeof header)) return false;
    for (uint8_t& b : header) b = keys.Decrypt(b);
    // The header's last byte checks the password: the CRC's high byte, or the time's when the
    // CRC came after the data.
    if (header[kZipCryptoHeader - 1] != uint8_t(m.flags & kDescriptor ? m.time >> 8 : m.crc >> 24)) return false;
    // A wrong password passes that one-byte check about once in 256 times; the CRC at the end is
    // what catches it then. The header counts in the packed size, so position and length both move
    // by 12.
    dataAt += int64_t(kZipCryptoHeader);
    packed -= int64_t(kZipCryptoHeader);
  }
  data->resize(size_t(m.size));
  z_stream z{};
  // Negative window bits select raw deflate data, which is what a ZIP holds, without zlib's header
  // and checksum.
  if (m.method == kDeflated && inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  std::vector<uint8_t> chunk(size_t(1) << 16);
  int64_t done = 0, written = 0;
  int rc = Z_OK;
  bool tooLong = false;
  while (done < packed && rc == Z_OK && !tooLong) {
    const size_t n = size_t(std::min<int64_t>(packed - done, int64_t(chunk.size())));
    // Leaves the loop instead of returning, so that inflateEnd still runs; the member then counts
    // as not ended.
    if (!file.Read(dataAt + done, chunk.data(), n)) break;
    done += int64_t(n);
    if (encrypted)
      for (size_t i = 0; i < n; ++i) chunk[i] = keys.Decrypt(chunk[i]);
    if (m.method == kStored) {
      // Tested before copying, since data has room for exactly the declared size.
      tooLong = int64_t(n) > m.size - written;
      if (!tooLong) std::copy_n(chunk.data(), n, data->data() + written);
      written += int64_t(n);
      continue;
    }
    z.next_in = chunk.data();
    z.avail_in = uInt(n);
    while (z.avail_in > 0 && rc == Z_OK) {
      // Once the declared size is reached, one byte more to spare tells data longer than that.
      uint8_t spare = 0;
      const bool full = written == m.size;
      // The cap keeps room within zlib's 32-bit count; larger members take several passes. An
      // empty member is full from the start, and its end mark is read with the spare byte.
      const uInt room = full ? 1 : uInt(std::min<int64_t>(m.size - written, 1 << 30));
      z.next_out = full ? &spare : reinterpret_cast<Bytef*>(data->data() + written);
      z.avail_out = room;
      rc = inflate(&z, Z_NO_FLUSH);
      if (full) {
        tooLong = z.avail_out == 0;
        if (tooLong) break;
      } else {
        written += room - z.avail_out;
      }
    }
  }
  // A deflated member must reach its own end mark: one cut short fails even when the declared size
  // has been written.
  const bool ended = m.method == kStored ? done == packed : rc == Z_STREAM_END;
  if (m.method == kDeflated) inflateEnd(&z);
  return ended && !tooLong && written == m.size &&
         crc32(0, reinterpret_cast<const Bytef*>(data->data()), uInt(data->size())) == m.crc;
}

}  // namespace

MemberRead ReadZipCryptoMember(const std::string& path, const std::string& member, const std::string& password,
                               std::string* data, std::string* comment) {
  data->clear();
  comment->clear();
  const File file(path);
  if (file.Size() < 0) return MemberRead::kFailed;
  Member m;
  if (const MemberRead found = FindMember(file, member, &m, comment); found != MemberRead::kRead) {
    // After kNotHandled the comment stays, if the end record was read that far.
    if (found == MemberRead::kFailed) comment->clear();
    return found;
  }
  const ExtractLimits& limits = CurrentExtractLimits();
  uint8_t local[kLocalBytes];
  // The order of these tests matters: the size limits come before Unpack allocates, and the
  // signature before the lengths are used. A million packed bytes may give 100001024. With the
  // header at 1000, a name of 8 bytes and an extra field of 28, the data starts at 1066.
  if (m.size > EntryOutputBound(m.packed, limits) || m.size > limits.MemoryBytes ||
      !file.Read(m.local, local, sizeof local) || U32(local) != kLocalSignature ||
      !Unpack(file, m, password, m.local + int64_t(kLocalBytes) + U16(local + 26) + U16(local + 28), data)) {
    data->clear();
    comment->clear();
    return MemberRead::kFailed;
  }
  return MemberRead::kRead;
}

}  // namespace tb::archive
