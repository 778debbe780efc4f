#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// The sound files are random-access files of fixed 128-byte records, record 0 at the start.
constexpr size_t kSoundRecordSize = 128;
using SoundRecord = std::array<uint8_t, kSoundRecordSize>;

// The records of the file, at most count; a last record the file cuts short is filled with
// zeros. Nothing when the file cannot be opened or a read fails part way, so a caller swaps
// in only a file read whole and keeps its defaults for the records a short file lacks.
std::optional<std::vector<SoundRecord>> ReadSoundRecords(const std::string& path, size_t count);
// The same, keeping only the first width (at most kSoundRecordSize) bytes of each record, one
// after another. Read a block of records at a time: a long file needs no buffer its size.
std::optional<std::string> ReadSoundRecordHeads(const std::string& path, size_t count, size_t width);
// Writes the records from the start of the file, creating it; a longer file keeps its tail.
// The file is rewritten beside itself and renamed into place, so a failed write leaves the
// old one whole. False when the file could not be written.
bool WriteSoundRecords(const std::string& path, const std::vector<SoundRecord>& records);
// The same for count records that fill(first, block) puts into a zeroed block, record first
// at its start, a block at a time: a long file needs no buffer its size.
using SoundRecordFill = std::function<void(size_t first, std::span<SoundRecord> block)>;
bool WriteSoundRecords(const std::string& path, size_t count, const SoundRecordFill& fill);
// The same for any bytes: they replace the start of the file, its tail beyond them stays.
bool WriteOverFileStart(const std::string& path, std::string_view head);

// A name field of 32 bytes: as stored, and padded with blanks when written.
std::string RecordName(const SoundRecord& record);
void PutRecordName(SoundRecord& record, const std::string& name);

// The sound file of that name in the program's data folder, found whatever the case of its
// letters (the exact spelling first); the exact spelling when there is none yet.
std::string SoundFilePath(const std::string& name);
// path with the extension (".tbvl") added unless it already ends in it, in any case.
std::string WithExtension(const std::string& path, const std::string& extension);

}  // namespace tb
