/*
 * Turns the settings stored for a song into a fixed-size binary record and writes it under a name
 * kept unique within one export. SongSettingsFromStored decodes the stored values,
 * SongSettingsBytes lays them out at fixed offsets, and WriteSongSettingsFile saves those bytes.
 * The SongSettingsFileNames object is the state carried between writes, so one export has to pass
 * the same object throughout.
 */
#include "songdb/song_settings_file.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "core/cp1252.h"
#include "core/file_helpers.h"
#include "core/named_paths.h"
#include "core/text_helpers.h"

namespace tb {
namespace {

constexpr size_t kCurrentSize = 6360;
constexpr size_t kOlderSize = 2120;
constexpr size_t kLinkedAt = 72;
constexpr size_t kLinkedSize = 2048;
constexpr const char* kLinkedMark = "%linked_file%\\";  // the stored mark, backslash and all

// Clamps before the cast because converting an out-of-range double to a byte is undefined; a
// fraction is cut off. NaN passes through clamp unchanged, so callers must sort it out first.
uint8_t ToByte(double value) { return uint8_t(std::clamp(value, 0.0, 255.0)); }

// The stored byte of channel i, or none.
std::optional<uint8_t> Stored(const std::string& field, size_t i) {
  if (i >= field.size() || uint8_t(field[i]) == 255) return std::nullopt;
  return uint8_t(field[i]);
}

// Programs and banks are kept one higher than their value, 0 and 255 as they are.
uint8_t Lowered(const std::string& field, size_t i) {
  // Undoes the shift: 1 becomes 0 and 254 becomes 253, while a stored 0 stays 0.
  const auto b = Stored(field, i);
  if (!b) return 255;
  return *b >= 1 && *b <= 254 ? uint8_t(*b - 1) : *b;
}

std::string LowerExtension(const std::string& path) {
  return AsciiLower(GetFileExtension(GetFileNameFromPath(path, true)));
}

// UTF-16 code units of a UTF-8 text.
std::vector<uint16_t> Utf16(const std::string& utf8) {
  const std::string text = ReplaceInvalidUtf8(utf8);
  std::vector<uint16_t> units;
  for (size_t i = 0; i < text.size();) {
    const auto b = uint8_t(text[i]);
    const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for two, three or four
    // bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9. Reading ahead relies on the invalid
    // sequences having been replaced above.
    char32_t cp = length == 1 ? b : b & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k) cp = cp << 6 | (uint8_t(text[i + size_t(k)]) & 0x3F);
    i += size_t(length);
    if (cp >= 0x10000) {
      // Beyond 16 bits a surrogate pair is needed: U+1F3B5 leaves 0xF3B5, which splits into D83C
      // and DFB5.
      cp -= 0x10000;
      units.push_back(uint16_t(0xD800 + (cp >> 10)));
      units.push_back(uint16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(uint16_t(cp));
    }
  }
  return units;
}

}  // namespace

SongSettingsRecord SongSettingsFromStored(const StoredSongSettings& s) {
  SongSettingsRecord r;
  r.transpose = ToByte(100.0 + s.transposition);
  if (s.TempoP) {
    // A chosen 114 BPM over the file's 120 gives 95 percent. A file tempo of zero or less cannot
    // be divided by and counts as 100.
    const double percent = s.midiOrKar ? (s.Tempo > 0 ? 100.0 * *s.TempoP / s.Tempo : 100.0) : *s.TempoP;
    // Infinity over infinity, or a stored value that is no number, keeps the default.
    if (!std::isnan(percent)) r.tempo = ToByte(std::trunc(percent));
  }
  r.volume = s.volume ? ToByte(*s.volume) : 100;
  if (s.midiOrKar) {
    for (size_t i = 0; i < 16; ++i) {
      r.channelVolumes[i] = Stored(s.TrackVol, i).value_or(100);
      r.programs[i] = Lowered(s.TrackPCG, i);
      r.bankA[i] = Lowered(s.trackBANK, i);
      // The bank field holds two runs of 16 bytes, bank A first; a field that ends early leaves
      // the remaining channels at 255.
      r.bankB[i] = Lowered(s.trackBANK, i + 16);
      r.pans[i] = Stored(s.TrackPan, i).value_or(255);
      r.reverbs[i] = Stored(s.TrackRev, i).value_or(255);
      r.choruses[i] = Stored(s.TrackCho, i).value_or(255);
    }
    // Runs after the volumes are filled, since a switched-off channel is expressed by overwriting
    // its volume with 0. Pieces without a leading number, or outside 1 to 16, are skipped.
    std::istringstream off(s.ChOff);
    for (std::string piece; std::getline(off, piece, ',');) {
      char* end = nullptr;
      const long channel = std::strtol(piece.c_str(), &end, 10);
      if (end != piece.c_str() && channel >= 1 && channel <= 16) r.channelVolumes[size_t(channel - 1)] = 0;
    }
  }
  const std::string media = LowerExtension(s.linkedMedia);
  if (!s.linkedMedia.empty() && (media == "jpg" || media == "bmp" || media == "gif" || media == "pdf"))
    r.linkedFile = GetFileNameFromPath(s.linkedMedia, true);
  else if (!s.linkedText.empty() && LowerExtension(s.linkedText) == "txt")
    r.linkedFile = GetFileNameFromPath(s.linkedText, true);
  return r;
}

std::vector<uint8_t> SongSettingsBytes(const SongSettingsRecord& r, bool oldLayout) {
  std::vector<uint8_t> bytes(oldLayout ? kOlderSize : kCurrentSize, 0);
  bytes[0] = r.transpose;
  bytes[1] = r.tempo;
  bytes[2] = r.volume;
  // The offsets follow from the 16-byte blocks: 3, 19, 35 and 51, ending at 67.
  auto put = [&bytes](size_t at, const std::array<uint8_t, 16>& block) {
    std::copy(block.begin(), block.end(), bytes.begin() + long(at));
  };
  put(3, r.channelVolumes);
  put(19, r.programs);
  put(35, r.bankA);
  put(51, r.bankB);
  // 67 to 71 stay zero. The older layout ends in zeros where the linked file would be.
  if (oldLayout) return bytes;
  if (!r.linkedFile.empty()) {
    std::vector<uint16_t> units = Utf16(kLinkedMark + r.linkedFile);
    size_t fits = std::min(units.size(), kLinkedSize / 2);
    // A cut at 1024 units must not leave the first half of a surrogate pair alone at the end, so
    // that half is dropped too.
    if (fits < units.size() && units[fits - 1] >= 0xD800 && units[fits - 1] < 0xDC00) --fits;
    for (size_t i = 0; i < fits; ++i) {
      bytes[kLinkedAt + 2 * i] = uint8_t(units[i] & 0xFF);
      bytes[kLinkedAt + 2 * i + 1] = uint8_t(units[i] >> 8);
    }
  }
  put(2120, r.pans);
  put(2136, r.reverbs);
  put(2152, r.choruses);
  std::fill(bytes.begin() + 2168, bytes.begin() + 2248, uint8_t(255));
  return bytes;
}

std::string SongSettingsFileNames::For(const std::string& songFile, const std::string& suffix) {
  // The zero byte keeps path and suffix apart, so that "a" with "bc" and "ab" with "c" get
  // different keys.
  const std::string key = songFile + '\0' + suffix;
  if (auto found = given_.find(key); found != given_.end()) return found->second;
  const std::string stem = GetFileNameFromPath(songFile, true) + suffix;
  std::string name = stem + ".tls";
  // Counts up from 2 until a free name turns up; the first song to ask gets the plain one.
  for (int n = 2; taken_.count(name); ++n) name = stem + "~" + std::to_string(n) + ".tls";
  taken_.insert(name);
  given_.emplace(key, name);
  return name;
}

std::string WriteSongSettingsFile(const std::string& songFile, const std::string& suffix,
                                  const std::string& folder, bool oldLayout,
                                  const SongSettingsRecord& record, SongSettingsFileNames& names) {
  const std::string target = folder.empty() ? Paths().TempFolderPath : folder;
  // Must come before the save, which needs the folder to exist.
  if (!std::filesystem::is_directory(target)) std::filesystem::create_directory(target);
  const std::string path = target + "/" + names.For(songFile, suffix);
  SaveByteArrayToFile(path, SongSettingsBytes(record, oldLayout));
  return path;
}

}  // namespace tb
