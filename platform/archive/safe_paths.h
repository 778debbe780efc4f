#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace tb::archive {

// Turns a name read from an archive into a relative path that cannot leave the folder it is
// extracted to: "\" and "/" both separate folders, each part loses the characters a file name
// must not hold (controls, " < > | : * ? \ /), "." and ".." parts become "_", and a leading
// "/" becomes "_". A trailing "/" (a folder entry) is kept.
std::string CleanEntryName(std::string_view name);

// True when writing `relative` below `folder` stays inside `folder`: no part of the relative
// path is "..", it is not absolute, and no folder on the way that already exists is a
// symbolic link (which could point anywhere). The last part may be a link: files are renamed
// into place (ExtractedFile), which replaces the link instead of following it.
bool StaysInsideFolder(const std::string& folder, std::string_view relative);

// A file taken out of an archive. It is written under a fresh name in its target's folder,
// created without following anything that stands there (O_EXCL | O_NOFOLLOW), and Commit
// renames it over the target: a link of the target's name is replaced, never written
// through. Unless committed it is dropped, and an old file of that name stays whole.
// Failures leave errno set.
class ExtractedFile {
 public:
  explicit ExtractedFile(std::string path);
  ~ExtractedFile();
  ExtractedFile(const ExtractedFile&) = delete;
  ExtractedFile& operator=(const ExtractedFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  // The open temporary file, for writers that seek, truncate and stamp it.
  int fd() const { return fd_; }
  bool Write(const void* data, std::size_t size);
  bool Commit();
  void Discard();

 private:
  std::string path_;
  std::string tempPath_;
  int fd_ = -1;
};

}  // namespace tb::archive
