#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb {

// The sound files are random-access files of fixed 128-byte records, record 0 at the start.
constexpr size_t kSoundRecordSize = 128;
using SoundRecord = std::array<uint8_t, kSoundRecordSize>;

// The records of the file, at most count; a last record the file cuts short is filled with
// zeros. Nothing when the file cannot be opened.
std::optional<std::vector<SoundRecord>> ReadSoundRecords(const std::string& path, size_t count);
// Writes the records from the start of the file, creating it; a longer file keeps its tail.
// False when the file could not be written.
bool WriteSoundRecords(const std::string& path, const std::vector<SoundRecord>& records);

// A name field of 32 bytes: as stored, and padded with blanks when written.
std::string RecordName(const SoundRecord& record);
void PutRecordName(SoundRecord& record, const std::string& name);

}  // namespace tb
