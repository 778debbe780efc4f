#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "karaoke/lyric_kind.h"
#include "songdb/audio_file_info.h"
#include "songdb/mp3_file_tags.h"

namespace tb {

// What the import reads of an MP3 and beside it.
struct Mp3ReadAhead {
  Mp3FileTags tags;
  AudioCompanions companions;
  StoreLyricsFiles storeLyrics;
};

// The tags, companions and store folder files of an import's MP3 files, read on workers of
// their own some files ahead of the import in the list's order, and by the import itself
// while what it needs is still being read: the files' reads overlap the database's writes, and
// the import never sleeps for a reader.
class Mp3TagsReadAhead {
 public:
  // A file's read takes about as long as the row written for it, some files longer: two
  // readers keep the import from waiting on them.
  static constexpr int kReaders = 2;

  // storeFolder: the store folder of the songs' lyrics files.
  Mp3TagsReadAhead(std::vector<std::string> paths, std::string storeFolder);
  ~Mp3TagsReadAhead();  // the workers stop after the files they read
  Mp3TagsReadAhead(const Mp3TagsReadAhead&) = delete;
  Mp3TagsReadAhead& operator=(const Mp3TagsReadAhead&) = delete;

  // What was read of the list's next file, once it is, when path names it; nothing for any
  // other path or a read that failed: the caller reads the file itself.
  std::optional<Mp3ReadAhead> Take(const std::string& path);

 private:
  void Run();
  // Claims the next file no one has begun and reads it, the lock held before and after; false
  // when every file is begun.
  bool ReadNext(std::unique_lock<std::mutex>& lock);
  // What is read of the list's file at, nothing where the read failed; without the lock.
  std::optional<Mp3ReadAhead> Read(size_t at) const;

  const std::vector<std::string> paths_;
  const std::string storeFolder_;
  std::vector<std::optional<Mp3ReadAhead>> files_;
  std::vector<bool> read_;
  std::mutex mutex_;
  std::condition_variable room_;  // for the readers: the window has room again, or stop
  size_t claimed_ = 0;  // files a worker has begun
  size_t taken_ = 0;    // files handed over
  bool stop_ = false;
  std::vector<std::thread> workers_;  // started once the rest is made
};

}  // namespace tb
