#pragma once
#include <set>
#include <string>

namespace tb {

// The file operations of the database tools: no song file is lost on the way.
// Copies from to to (a file of that name replaced) and checks the copy's bytes; a copy that
// differs never takes the name. False when to does not hold from's bytes, or when both are one file.
bool CopyVerified(const std::string& from, const std::string& to);
// Verified copies of many files put on disk together: each Copy checks its bytes as
// CopyVerified does, and Sync puts every copy made so far on disk in one go. Nothing that
// names a copy (a record) changes before Sync returned true.
class VerifiedCopies {
 public:
  bool Copy(const std::string& from, const std::string& to);
  bool Sync();

 private:
  std::set<std::string> folders_;  // where the copies wait for the sync
};
// Moves from to to, never replacing a file there: a rename on one file system, else a
// verified copy and then the source removed. False when from is still where it was.
bool MoveNoReplace(const std::string& from, const std::string& to);
// The first half of a move that a record follows: from gets a second name at to (a hard link,
// else a verified copy on disk), never replacing a file there; from stays until the caller
// removes it; true also when to is already a second name of from (a move cut short). False,
// nothing new at to, when it cannot.
bool PlaceNoReplace(const std::string& from, const std::string& to);
// Moves a file to the desktop's trash (the freedesktop.org trash of its file system); false
// when it is still where it was.
bool MoveToTrash(const std::string& path);

}  // namespace tb
