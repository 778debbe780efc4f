#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "songdb/mp3_file_tags.h"

namespace tb {

// The tags of an import's MP3 files, read on workers of their own a few files ahead of the
// import in the list's order: the files' reads overlap the database's writes.
class Mp3TagsReadAhead {
 public:
  explicit Mp3TagsReadAhead(std::vector<std::string> paths);
  ~Mp3TagsReadAhead();  // the workers stop after the files they read
  Mp3TagsReadAhead(const Mp3TagsReadAhead&) = delete;
  Mp3TagsReadAhead& operator=(const Mp3TagsReadAhead&) = delete;

  // The tags of the list's next file, once they are read, when path names it; nothing for any
  // other path or a read that failed: the caller reads the file itself.
  std::optional<Mp3FileTags> Take(const std::string& path);

 private:
  void Run();

  const std::vector<std::string> paths_;
  std::vector<std::optional<Mp3FileTags>> tags_;
  std::vector<bool> read_;
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t claimed_ = 0;  // files a worker has begun
  size_t taken_ = 0;    // files handed over
  bool stop_ = false;
  std::vector<std::thread> workers_;  // started once the rest is made
};

}  // namespace tb
