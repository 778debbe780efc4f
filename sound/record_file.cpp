/*
 * Reads and writes files made of fixed-size sound records and finds such files by name. Reads
 * accept a file that ends inside a record and fill the rest with zeros. Both ways of writing build
 * a new file, append what the old one held beyond the written part, and commit it at the end, so a
 * failure on the way returns before the commit.
 */
#include "sound/record_file.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

#include "platform/os/files.h"
#include "platform/os/input_file.h"
#include "platform/os/special_folders.h"

namespace tb {
namespace {

constexpr size_t kCopyChunk = 1 << 16;
// 16 KB: well below the size at which an allocator maps fresh pages for each buffer.
constexpr size_t kRecordBlock = 128;

// tolower is undefined for negative values, so each char goes through unsigned char first, which
// matters for letters outside ASCII.
bool SameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

size_t RecordsPresent(const os::InputFile& file, size_t count) {
  // Rounded up, so a record cut short counts too: two whole records and one byte make three. A
  // negative size counts as none.
  const int64_t present = (file.size() + int64_t{kSoundRecordSize} - 1) / int64_t{kSoundRecordSize};
  return std::min(count, static_cast<size_t>(std::max<int64_t>(present, 0)));
}

// n records in one read, the last one the file cuts short filled with zeros. False when the
// file shrank under us or the read failed: not read whole.
bool ReadRecords(std::istream& in, SoundRecord* records, size_t n) {
  // Without this, n - 1 below would wrap around to a huge number.
  if (n == 0) return true;
  char* const bytes = reinterpret_cast<char*>(records);
  in.read(bytes, std::streamsize(n * kSoundRecordSize));
  const size_t got = size_t(in.gcount());
  // The bytes must reach into the last record: for three records, anything up to two whole ones is
  // a failure. A short read puts the stream into a failed state, so the byte count is checked
  // instead.
  if (got <= (n - 1) * kSoundRecordSize) return false;
  std::memset(bytes + got, 0, n * kSoundRecordSize - got);
  return true;
}

// The view points into the records and must not outlive them. The assertion makes sure that there
// is no padding between them.
std::string_view RecordBytes(std::span<const SoundRecord> records) {
  static_assert(sizeof(SoundRecord) == kSoundRecordSize);
  return {reinterpret_cast<const char*>(records.data()), records.size() * kSoundRecordSize};
}

// The old file's bytes beyond the first `from` stay.
bool CommitKeepingTail(os::AtomicFile& out, const std::string& path, int64_t from) {
  // The old bytes are read through the path the commit is about to replace, so this has to happen
  // before Commit. With no old file there is no tail, and when `from` lies beyond its end the loop
  // does not run.
  os::InputFile old(path);
  if (old.ok()) {
    for (int64_t at = from; at < old.size();) {
      const std::string chunk = old.Read(at, kCopyChunk);
      // An empty chunk before the end means that reading failed; committing then would lose the
      // rest of the tail.
      if (chunk.empty() || !out.Write(chunk)) return false;
      at += static_cast<int64_t>(chunk.size());
    }
  }
  return out.Commit();
}

}  // namespace

// Nothing is returned when the file cannot be opened or read; an empty file gives an empty vector.
// A file with fewer than `count` records gives as many as it has.
std::optional<std::vector<SoundRecord>> ReadSoundRecords(const std::string& path, size_t count) {
  os::InputFile file(path);
  if (!file.ok()) return std::nullopt;
  // One read for all of them, straight into the records.
  std::vector<SoundRecord> records(RecordsPresent(file, count));
  if (!ReadRecords(file.stream(), records.data(), records.size())) return std::nullopt;
  return records;
}

std::optional<std::string> ReadSoundRecordHeads(const std::string& path, size_t count, size_t width) {
  os::InputFile file(path);
  if (!file.ok()) return std::nullopt;
  const size_t n = RecordsPresent(file, count);
  width = std::min(width, kSoundRecordSize);
  // The heads lie end to end without separators: record i starts at i * width, and a width beyond
  // the record size is cut to it.
  std::string heads(n * width, '\0');
  std::vector<SoundRecord> block(std::min(n, kRecordBlock));
  // The stream moves on with each read, so the blocks follow one another: 300 records are read as
  // 128, 128 and 44. With no records the block is empty and the loop is not entered.
  for (size_t first = 0; first < n; first += block.size()) {
    const size_t k = std::min(block.size(), n - first);
    if (!ReadRecords(file.stream(), block.data(), k)) return std::nullopt;
    for (size_t i = 0; i < k; ++i) std::memcpy(heads.data() + (first + i) * width, block[i].data(), width);
  }
  return heads;
}

bool WriteSoundRecords(const std::string& path, const std::vector<SoundRecord>& records) {
  return WriteOverFileStart(path, RecordBytes(records));
}

bool WriteSoundRecords(const std::string& path, size_t count, const SoundRecordFill& fill) {
  os::AtomicFile out(path);
  if (!out.ok()) return false;
  std::vector<SoundRecord> block(std::min(count, kRecordBlock));
  for (size_t first = 0; first < count; first += block.size()) {
    const std::span<SoundRecord> part(block.data(), std::min(block.size(), count - first));
    // The block is reused, so it is cleared before each call; bytes that `fill` leaves alone are
    // then zero and not those of the block before.
    std::fill(part.begin(), part.end(), SoundRecord{});
    fill(first, part);
    if (!out.Write(RecordBytes(part))) return false;
  }
  return CommitKeepingTail(out, path, static_cast<int64_t>(count * kSoundRecordSize));
}

bool WriteOverFileStart(const std::string& path, std::string_view head) {
  os::AtomicFile out(path);
  // The chain stops at the first failure, so a head that was not fully written is never committed.
  return out.ok() && out.Write(head) && CommitKeepingTail(out, path, static_cast<int64_t>(head.size()));
}

std::string RecordName(const SoundRecord& record) { return std::string(record.begin(), record.begin() + 32); }

// Names longer than 32 bytes are cut and shorter ones padded with spaces; the record's other bytes
// stay. RecordName returns the padding along with the name.
void PutRecordName(SoundRecord& record, const std::string& name) {
  std::string field = name.substr(0, 32);
  field.resize(32, ' ');
  std::copy(field.begin(), field.end(), record.begin());
}

std::string SoundFilePath(const std::string& name) {
  const std::string folder = os::ProgramDataFolder();
  const std::string exact = folder + "/" + name;
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  // Where file names are case-sensitive, "BANK.DAT" would not be found as "bank.dat", so the
  // folder is searched without regard to case. An unreadable folder sets ec and gives no entries.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string found = entry.path().filename().string();
    if (SameLetters(found, name)) return folder + "/" + found;
  }
  // With no match the caller gets the path as asked for, which can still serve to create the file.
  return exact;
}

std::string WithExtension(const std::string& path, const std::string& extension) {
  // Case is ignored here too: with ".cbt", "A.CBT" stays as it is and "A" becomes "A.cbt". The
  // length check keeps the subtraction from wrapping on short paths.
  if (path.size() >= extension.size() && SameLetters(path.substr(path.size() - extension.size()), extension))
    return path;
  return path + extension;
}

}  // namespace tb
