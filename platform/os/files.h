#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tb::os {

// What the file helpers need to know of a path, symbolic links followed.
struct FileAttributes {
  bool directory = false;
  bool regular = false;   // a plain file (not a folder, device, socket or pipe)
  bool hidden = false;    // the name starts with "."
  bool readOnly = false;  // the owner may not write it
};

// Nothing when the path cannot be read (missing, empty, no permission on the way).
std::optional<FileAttributes> ReadFileAttributes(std::string_view path);

// Hidden is a name starting with "."; "." and ".." themselves are not hidden.
bool IsHiddenName(std::string_view name);

bool HasWildcards(std::string_view text);

// patterns: one or more "*"/"?" patterns separated by ";" ("*.mid;*.kar"). Case is ignored,
// "?" stands for one character and a pattern ending in ".*" also matches without the dot,
// so "*.*" matches every name.
bool WildcardMatch(std::string_view name, std::string_view patterns);

// A name case-folded once, for matching it against many patterns.
std::u32string FoldedName(std::string_view name);

// The same patterns folded once, for matching many names: Matches(FoldedName(n)) is
// WildcardMatch(n, patterns).
class WildcardPatterns {
 public:
  explicit WildcardPatterns(std::string_view patterns);
  bool Matches(const std::u32string& foldedName) const;

 private:
  std::vector<std::u32string> pieces_;  // each ".*" piece is followed by itself without it
};

// A file written under a temporary name in the target's folder and renamed over the target
// by Commit(). Until then the old file stays as it was; a writer that is destroyed without a
// successful Commit() leaves no trace. The new file keeps the mode of the one it replaces.
// errno tells why a call failed. The file is synced to disk with its folder before Commit()
// returns. Bulk writers such as archive extraction (durable false) leave that to the system
// for new files only: a file that replaces another is always synced, so that a crash never
// trades the old content for a new one still in memory.
// The temporary is one of ours (temporary_files.h), which the start-up sweeps once its
// writer has ended.
class AtomicFile {
 public:
  explicit AtomicFile(std::string path, bool durable = true);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  // The open temporary file, for writers that seek and truncate (-1 when not open).
  int fd() const { return fd_; }
  // Its name, for writers that open the file themselves (a database engine, a download).
  const std::string& TempPath() const { return tempPath_; }
  bool Write(std::string_view bytes);
  // fsync, rename over the target; false leaves the target untouched. With replace false an
  // existing target is kept and the call fails with EEXIST.
  bool Commit(bool replace = true);
  // Drops the temporary file; false when it could not be deleted (errno tells why).
  bool Discard();

 private:
  std::string path_;
  std::string tempPath_;
  int fd_ = -1;
  bool durable_ = true;
};

// Creates or replaces the file with exactly these bytes, atomically. false on any failure,
// with errno set and the old file intact.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
bool WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);

// Copies from over to, atomically: to stays the old file or becomes the whole copy. false on
// any failure, with errno set. A new file that is not durable waits for a sync of its own
// file system (a batch of copies syncs once). A verified copy reads each piece back from the
// new file and compares it with the source's, and both sizes at the end: a copy that differs
// fails and leaves to as it was.
bool CopyFileAtomic(const std::string& from, const std::string& to, bool durable = true, bool verify = false);

}  // namespace tb::os
