/*
 * Keeps the sixteen quick-icon records in one in-memory table and moves them to and from a binary
 * file of 128-byte slots. Loading parses straight into the table and falls back to the defaults,
 * which it writes out at once; saving lays the records over the bytes already in the file. An
 * import checks the whole bank in a local array before it touches file or table, and an export
 * saves first so that the copy matches the table. Text is UTF-8 in memory and Windows-1252 on
 * disk.
 */
#include "settings/quick_icons.h"

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <filesystem>
#include <system_error>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "platform/os/files.h"
#include "platform/os/input_file.h"
#include "platform/os/special_folders.h"
#include "settings/settings_fields.h"

namespace tb {

namespace {

constexpr int kCodeSize = 3;
constexpr int kCaptionSize = 32;
// Offsets in a slot: code 0, caption 3, function 35, colour 36 to 39, argument length 40 to 41,
// argument from 42. That leaves 128 - 42 = 86 bytes, which is kQuickIconArgumentRoom.
constexpr int kHeaderSize = kCodeSize + kCaptionSize + 1 + 4 + 2;  // argument follows

struct DefaultIcon {
  const char* code;
  const char* caption;  // nullptr: the MP3+ creation text of the current language
  uint8_t function;
  int red, green, blue;
};

// The index is the position on the bar, not the command: position 3 runs command 25.
constexpr DefaultIcon kDefaults[kQuickIconCount] = {
    {"PRF", "Performance", 0, 225, 225, 225},
    {"EXP", "Media Explorer", 1, 255, 225, 192},
    {"MTD", "VudurUziduzu", 2, 254, 255, 192},
    {"TAI", "Tamboro AI audio processor", 25, 192, 254, 255},
    {"MDL", "Medley creator", 24, 193, 192, 255},
    {"BKT", "BackTrack Song ON/OFF", 5, 255, 193, 255},
    {"KMN", "Karaoke Monitor", 6, 161, 160, 255},
    {"MP3", nullptr, 29, 192, 171, 192},
    {"EDT", "Edit mode", 8, 255, 192, 192},
    {"WEB", "Web monitor & Remote control", 30, 186, 162, 204},
    {"PNO", "Piano/Keyboard view", 10, 196, 187, 168},
    {"CHD", "Chord-Bar", 11, 181, 191, 208},
    {"VL+", "VOLUME +", 12, 188, 234, 155},
    {"VL-", "VOLUME -", 13, 179, 208, 189},
    {"PLY", "PLAY / START", 14, 196, 187, 168},
    {"STP", "STOP", 15, 181, 191, 208},
};

// Windows-1252 bytes of exactly that size: one byte per character, spaces after.
std::string FixedBytes(const std::string& text, size_t size) {
  // Convert before sizing: in UTF-8 an accented letter takes two bytes, so a cut there would count
  // wrongly and could split it.
  std::string bytes = Utf8ToCp1252(text);
  bytes.resize(size, ' ');
  return bytes;
}

// Overwrites bytes in place, lowest first, so out must already reach at + size. A length of 300 in
// two bytes becomes 2C 01.
void PutLittleEndian(std::string& out, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out[at + i] = char((value >> (8 * i)) & 0xFF);
}

uint32_t GetLittleEndian(const std::string& in, size_t at, int size) {
  uint32_t value = 0;
  // The step through uint8_t matters where char is signed: a byte such as 0xE1 would otherwise
  // widen to a negative number and set all the higher bits.
  for (int i = 0; i < size; ++i) value |= uint32_t(uint8_t(in[at + i])) << (8 * i);
  return value;
}

// One record from its slot; false when it runs past the slot or the file.
bool ReadRecord(const std::string& bytes, size_t at, QuickIconRecord& record) {
  // Must come first, as the length field read next lies inside the header.
  if (bytes.size() < at + kHeaderSize) return false;
  const size_t length = GetLittleEndian(bytes, at + 40, 2);
  // A length of 86 just fits (42 + 86 = 128) and 87 is refused. The file is checked against the
  // record's real end, not the slot's, because the last record is stored without filler.
  if (kHeaderSize + length > size_t(kQuickIconRecordSize) ||
      bytes.size() < at + kHeaderSize + length) {
    return false;
  }
  // Nothing is assigned before both checks pass, so a refused record keeps its former contents.
  record.code = Cp1252ToUtf8(bytes.substr(at, kCodeSize));
  record.caption = Cp1252ToUtf8(bytes.substr(at + kCodeSize, kCaptionSize));
  record.function = uint8_t(bytes[at + 35]);
  record.colour = int32_t(GetLittleEndian(bytes, at + 36, 4));
  record.argument = Cp1252ToUtf8(bytes.substr(at + kHeaderSize, length));
  return true;
}

}  // namespace

std::array<QuickIconRecord, kQuickIconCount>& QuickIconTable() {
  static std::array<QuickIconRecord, kQuickIconCount> table;
  return table;
}

std::string FixedLengthText(const std::string& text, size_t characters) {
  std::string fixed = Utf8Left(text, characters);
  // The subtraction cannot wrap below zero, since Utf8Left has already cut the text to at most
  // that many characters.
  fixed.append(characters - Utf8Length(fixed), ' ');
  return fixed;
}

std::string QuickIconsPath() { return os::ProgramDataFolder() + "/quickcfg.qic"; }

void SetDefaultQuickIcons() {
  auto& table = QuickIconTable();
  for (int k = 0; k < kQuickIconCount; ++k) {
    const DefaultIcon& d = kDefaults[k];
    QuickIconRecord& r = table[k];
    r.code = FixedLengthText(d.code, kCodeSize);
    // The text is looked up on each call, so the interface language has to be set before the
    // defaults are.
    const std::string caption =
        d.caption ? d.caption : InterfaceTexts().GetOr("create_mp3_2_tracks", "Create MP3+ (2 tracks)");
    r.caption = FixedLengthText(caption, kCaptionSize);
    r.function = d.function;
    // Red ends up in the lowest byte: 225, 225, 225 gives 225 + 57600 + 14745600 = 14803425.
    r.colour = d.red + 256 * d.green + 65536 * d.blue;
  }
}

void LoadQuickIcons() {
  const std::string path = QuickIconsPath();
  if (!FileExists(path)) {
    SetDefaultQuickIcons();
    SaveQuickIcons();
    return;
  }
  std::string bytes;
  bool ok = ReadFileBytes(path, bytes);
  auto& table = QuickIconTable();
  for (int k = 0; ok && k < kQuickIconCount; ++k) {
    ok = ReadRecord(bytes, size_t(k) * kQuickIconRecordSize, table[k]);
  }
  if (ok) return;
  std::error_code ec;
  // SaveQuickIcons keeps the bytes it finds past the records, so the damaged file goes first, or
  // its tail would live on in the new one.
  std::filesystem::remove(path, ec);
  SetDefaultQuickIcons();
  SaveQuickIcons();
}

void SaveQuickIcons() {
  const std::string path = QuickIconsPath();
  std::string bytes;
  if (FileExists(path)) ReadFileBytes(path, bytes);  // what lies past the records stays

  const auto& table = QuickIconTable();
  for (int k = 0; k < kQuickIconCount; ++k) {
    const QuickIconRecord& r = table[k];
    // An argument longer than its slot would run into the next record.
    std::string argument = Utf8ToCp1252(r.argument);
    if (argument.size() > size_t(kQuickIconArgumentRoom)) argument.resize(kQuickIconArgumentRoom);

    // Starting from zeros clears the rest of the slot, so no part of a longer earlier argument
    // stays behind the new one.
    std::string record(kQuickIconRecordSize, '\0');
    record.replace(0, kCodeSize, FixedBytes(r.code, kCodeSize));
    record.replace(kCodeSize, kCaptionSize, FixedBytes(r.caption, kCaptionSize));
    record[35] = char(r.function);
    PutLittleEndian(record, 36, uint32_t(r.colour), 4);
    PutLittleEndian(record, 40, uint32_t(argument.size()), 2);
    record.replace(kHeaderSize, argument.size(), argument);
    // The file ends with the last byte of record 15.
    if (k == kQuickIconCount - 1) record.resize(kHeaderSize + argument.size());

    const size_t at = size_t(k) * kQuickIconRecordSize;
    // The buffer only grows. Bytes beyond a shortened last record remain, and the stored length
    // keeps them out of the argument when it is read.
    if (bytes.size() < at + record.size()) bytes.resize(at + record.size(), '\0');
    bytes.replace(at, record.size(), record);
  }
  if (!os::WriteFileAtomic(path, std::string_view(bytes))) {
    throw std::system_error(errno, std::generic_category(), "Cannot save : " + path);
  }
}

void ImportQuickIconBank(const std::string& path) {
  // Sixteen records and what a writer may have left past them; a bank is never large.
  constexpr size_t kLargestBank = 64 * 1024;
  const std::optional<std::string> bytes = os::ReadInputFile(path, kLargestBank);
  if (!bytes) throw std::runtime_error("Cannot read : " + path);
  std::array<QuickIconRecord, kQuickIconCount> records;
  for (int k = 0; k < kQuickIconCount; ++k) {
    // ReadRecord does not judge the command number, so the import checks its range here; 30 passes
    // and 31 does not.
    if (!ReadRecord(*bytes, size_t(k) * kQuickIconRecordSize, records[size_t(k)]) ||
        records[size_t(k)].function > kLastQuickCommand) {
      throw std::runtime_error("damaged quick icon " + std::to_string(k + 1) + " in " + path);
    }
  }
  // The bank's bytes are written unchanged, including those past the records. Writing comes before
  // the table assignment, so a failed write leaves the table as it was.
  if (!os::WriteFileAtomic(QuickIconsPath(), std::string_view(*bytes))) {
    throw std::system_error(errno, std::generic_category(), "Cannot save : " + QuickIconsPath());
  }
  QuickIconTable() = records;
}

void ExportQuickIconBank(const std::string& path) {
  // If this save throws, nothing is copied and a file already at path is left alone.
  SaveQuickIcons();
  if (!os::CopyFileAtomic(QuickIconsPath(), path)) {
    throw std::system_error(errno, std::generic_category(), "Cannot save : " + path);
  }
}

}  // namespace tb
