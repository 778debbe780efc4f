/*
 * Keeps a table of key shifts and notes by file path and mirrors it in a file of fixed-size
 * records. A store changes the table first and then the file: one replaced record is written in
 * place, while a new key or removed duplicates rewrite the whole file. In-place writing relies on
 * a record having the same position in the table as in the file. Load before the first store,
 * because a full rewrite keeps only what the table holds.
 */
#include "songs/media_saved_edits.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/cp1252.h"
#include "core/named_paths.h"
#include "core/text_conversions.h"
#include "platform/os/files.h"
#include "platform/os/input_file.h"
#include "platform/os/md5.h"

namespace tb {
namespace {

// A full tail and the 32 hex digits of the MD5 together fill the 64-byte field.
constexpr size_t kHashedTailBytes = 32;
constexpr size_t kSavedEditsFileLimit = 512u << 20;

// A note of spaces alone counts as no note.
bool CarriesEdit(const SavedEdit& e) { return !TrimSpaces(e.note).empty() || e.keyShift != 0; }

}  // namespace

std::string SavedEditKey(std::string_view path) {
  // Plain ASCII is its own code-page form: the common case needs no conversion.
  if (path.size() <= kSavedEditFieldBytes &&
      std::all_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    std::string key(kSavedEditFieldBytes - path.size(), '\0');
    return key.append(path);
  }
  const std::string bytes = Utf8ToCp1252(path);
  // A character the code page lacks does not survive the round trip. Such a path is hashed even
  // when short, and the hash is taken from the UTF-8 path, where the difference still shows.
  const bool exact = Cp1252ToUtf8(bytes) == path;
  if (exact && bytes.size() <= kSavedEditFieldBytes)
    return std::string(kSavedEditFieldBytes - bytes.size(), '\0') + bytes;
  // Each character is one byte in the code page, so the tail is cut at a character.
  return bytes.substr(bytes.size() - std::min(bytes.size(), kHashedTailBytes)) +
         os::Md5ToHex(os::Md5OfBytes(path));
}

std::vector<SavedEdit> ParseSavedEdits(std::string_view bytes) {
  std::vector<SavedEdit> out;
  const size_t count = bytes.size() / kSavedEditRecordBytes;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    std::string_view r = bytes.substr(i * kSavedEditRecordBytes, kSavedEditRecordBytes);
    SavedEdit e;
    e.key = std::string(r.substr(0, kSavedEditFieldBytes));
    // The field is padded with spaces, so spaces typed at the end of a note cannot be told from
    // padding and are dropped.
    std::string_view note = r.substr(kSavedEditFieldBytes, kSavedEditFieldBytes);
    while (!note.empty() && note.back() == ' ') note.remove_suffix(1);
    e.note = Cp1252ToUtf8(note);
    // Low byte first, whatever the machine's own order: a shift of -3 is stored as FD FF. The
    // unsigned casts keep a byte above 7F from spreading its sign into the other one.
    const auto lo = static_cast<uint8_t>(r[128]), hi = static_cast<uint8_t>(r[129]);
    e.keyShift = static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    out.push_back(std::move(e));
  }
  return out;
}

std::string SavedEditBytes(const SavedEdit& edit) {
  std::string out = edit.key;
  out.resize(kSavedEditFieldBytes, '\0');
  // Cut after the conversion, when each character is one byte, so the cut cannot split one.
  std::string note = Utf8ToCp1252(edit.note).substr(0, kSavedEditFieldBytes);
  note.resize(kSavedEditFieldBytes, ' ');
  out += note;
  const auto shift = static_cast<uint16_t>(edit.keyShift);
  out += static_cast<char>(shift & 0xFF);
  out += static_cast<char>(shift >> 8);
  return out;
}

std::string SavedEditsFilePath() { return Paths().UserFolderPath + "/mediasaves.tmsvs"; }

void SavedEditsTable::LoadSavedEdits() {
  records_.clear();
  const auto bytes = os::ReadInputFile(file_, kSavedEditsFileLimit);
  // Leaves the file on disk untouched, even one too short to hold a record.
  if (!bytes || bytes->size() < kSavedEditRecordBytes) return;
  std::vector<SavedEdit> all = ParseSavedEdits(*bytes);
  const size_t read = all.size();
  std::erase_if(all, [](const SavedEdit& e) { return !CarriesEdit(e); });
  records_ = std::move(all);
  if (records_.empty()) {
    std::remove(file_.c_str());
  } else if (records_.size() != read) {
    WriteAll();
  }
}

// An edit with no shift and an empty note is stored like any other; its record goes at the next
// load.
bool SavedEditsTable::StoreSavedEdit(std::string_view path, int16_t keyShift, std::string_view note) {
  const std::string key = SavedEditKey(path);
  size_t first = records_.size(), matches = 0;
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].key != key) continue;
    if (matches++ == 0) first = i;
  }
  SavedEdit edit{key, Utf8Left(note, kSavedEditFieldBytes), keyShift};
  if (matches == 0) {
    records_.push_back(std::move(edit));
    return WriteAll();
  }
  records_[first] = std::move(edit);
  if (matches > 1) {
    size_t seen = 0;
    // The counter lets the first match stay and removes the later ones. Positions after them
    // shift, so only a full rewrite fits.
    std::erase_if(records_, [&](const SavedEdit& e) { return e.key == key && seen++ > 0; });
    return WriteAll();
  }
  return WriteInPlace(first) || WriteAll();
}

std::unordered_map<std::string, size_t> SavedEditsTable::Lookup() const {
  std::unordered_map<std::string, size_t> index;
  index.reserve(records_.size());
  // emplace ignores a key that is already present, so the first record wins.
  for (size_t i = 0; i < records_.size(); ++i) index.emplace(records_[i].key, i);
  return index;
}

bool SavedEditsTable::WriteAll() const {
  std::string bytes;
  bytes.reserve(records_.size() * kSavedEditRecordBytes);
  for (const SavedEdit& e : records_) bytes += SavedEditBytes(e);
  return os::WriteFileAtomic(file_, bytes);
}

// One changed record rewrites its own 130 bytes, but only in a file that mirrors the table;
// any other file is written whole.
bool SavedEditsTable::WriteInPlace(size_t position) const {
  // Without O_CREAT a missing file fails here, and a symbolic link fails through O_NOFOLLOW; the
  // caller then writes the whole file.
  const int fd = ::open(file_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  bool ok = false;
  const off_t size = ::lseek(fd, 0, SEEK_END);
  // Three records must mean exactly 390 bytes; with another size the offset could hit the wrong
  // record.
  if (size == static_cast<off_t>(records_.size() * kSavedEditRecordBytes)) {
    const std::string bytes = SavedEditBytes(records_[position]);
    ok = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(position * kSavedEditRecordBytes)) ==
         static_cast<ssize_t>(bytes.size());
  }
  // close stands first so that it runs after a failed write too, and its own failure counts.
  ok = ::close(fd) == 0 && ok;
  return ok;
}

}  // namespace tb
