#include "sound/record_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/os/files.h"
#include "platform/os/input_file.h"
#include "platform/os/special_folders.h"

namespace tb {
namespace {

constexpr size_t kCopyChunk = 1 << 16;

bool SameLetters(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<std::vector<SoundRecord>> ReadSoundRecords(const std::string& path, size_t count) {
  os::InputFile file(path);
  if (!file.ok()) return std::nullopt;
  const int64_t present = (file.size() + int64_t{kSoundRecordSize} - 1) / int64_t{kSoundRecordSize};
  const size_t n = std::min(count, static_cast<size_t>(std::max<int64_t>(present, 0)));
  std::vector<SoundRecord> records(n, SoundRecord{});
  if (n == 0) return records;
  // One read for all of them, straight into the records; the last may be cut short.
  std::istream& in = file.stream();
  in.read(reinterpret_cast<char*>(records.data()), std::streamsize(n * kSoundRecordSize));
  // The file shrank under us, or the read failed: not read whole.
  if (size_t(in.gcount()) <= (n - 1) * kSoundRecordSize) return std::nullopt;
  return records;
}

bool WriteSoundRecords(const std::string& path, const std::vector<SoundRecord>& records) {
  static_assert(sizeof(SoundRecord) == kSoundRecordSize);
  return WriteOverFileStart(
      path, std::string_view(reinterpret_cast<const char*>(records.data()), records.size() * kSoundRecordSize));
}

bool WriteOverFileStart(const std::string& path, std::string_view head) {
  os::AtomicFile out(path);
  if (!out.ok() || !out.Write(head)) return false;
  // The old file's bytes beyond the new ones stay.
  os::InputFile old(path);
  if (old.ok()) {
    for (int64_t at = static_cast<int64_t>(head.size()); at < old.size();) {
      const std::string chunk = old.Read(at, kCopyChunk);
      if (chunk.empty() || !out.Write(chunk)) return false;
      at += static_cast<int64_t>(chunk.size());
    }
  }
  return out.Commit();
}

std::string RecordName(const SoundRecord& record) { return std::string(record.begin(), record.begin() + 32); }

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
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string found = entry.path().filename().string();
    if (SameLetters(found, name)) return folder + "/" + found;
  }
  return exact;
}

std::string WithExtension(const std::string& path, const std::string& extension) {
  if (path.size() >= extension.size() && SameLetters(path.substr(path.size() - extension.size()), extension))
    return path;
  return path + extension;
}

}  // namespace tb
