#include "sound/record_file.h"

#include <algorithm>
#include <fstream>

#include "platform/os/input_file.h"

namespace tb {

std::optional<std::vector<SoundRecord>> ReadSoundRecords(const std::string& path, size_t count) {
  os::InputFile file(path);
  if (!file.ok()) return std::nullopt;
  std::istream& in = file.stream();
  std::vector<SoundRecord> records;
  while (records.size() < count) {
    SoundRecord r{};
    in.read(reinterpret_cast<char*>(r.data()), r.size());
    if (in.gcount() == 0) break;
    records.push_back(r);
    if (!in) break;
  }
  return records;
}

bool WriteSoundRecords(const std::string& path, const std::vector<SoundRecord>& records) {
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  if (!out) return false;
  for (const SoundRecord& r : records) out.write(reinterpret_cast<const char*>(r.data()), r.size());
  out.flush();
  return static_cast<bool>(out);
}

std::string RecordName(const SoundRecord& record) { return std::string(record.begin(), record.begin() + 32); }

void PutRecordName(SoundRecord& record, const std::string& name) {
  std::string field = name.substr(0, 32);
  field.resize(32, ' ');
  std::copy(field.begin(), field.end(), record.begin());
}

}  // namespace tb
