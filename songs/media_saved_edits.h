#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tb {

// The explorer's per-file key shifts and notes ("mediasaves.tmsvs" in the USER folder):
// records of 130 bytes back to back, no header. Key and note are Windows-1252.
inline constexpr size_t kSavedEditFieldBytes = 64;
inline constexpr size_t kSavedEditRecordBytes = 130;

struct SavedEdit {
  std::string key;   // SavedEditKey of the file's path, 64 bytes
  std::string note;  // UTF-8, at most 64 characters, without the padding
  int16_t keyShift = 0;
  bool operator==(const SavedEdit&) const = default;
};

// The path's 64-byte key: a short path behind NUL bytes. A path longer than that, or one the
// code page cannot hold, becomes its last 32 bytes and the 32 hex digits of its MD5, so that
// two long paths with the same end never share a record.
std::string SavedEditKey(std::string_view path);

// The records of a file's bytes; a remainder shorter than one record is ignored.
std::vector<SavedEdit> ParseSavedEdits(std::string_view bytes);
std::string SavedEditBytes(const SavedEdit& edit);

std::string SavedEditsFilePath();  // in the USER folder

// The table of one explorer control and its file.
class SavedEditsTable {
 public:
  explicit SavedEditsTable(std::string file = SavedEditsFilePath()) : file_(std::move(file)) {}

  // LoadSavedEdits: records that carry no edit are dropped, and the file is written again
  // without them (deleted when none is left). A file that cannot be read leaves the table empty.
  void LoadSavedEdits();
  // StoreSavedEdit: one record per key, the first one kept. false when the file could not be
  // written; the table keeps the edit all the same and the old file stays whole.
  bool StoreSavedEdit(std::string_view path, int16_t keyShift, std::string_view note);

  const std::vector<SavedEdit>& Records() const { return records_; }
  // From each key to its first record.
  std::unordered_map<std::string, size_t> Lookup() const;
  void clear() { records_.clear(); }

 private:
  bool WriteAll() const;
  bool WriteInPlace(size_t position) const;

  std::string file_;
  std::vector<SavedEdit> records_;
};

}  // namespace tb
