#pragma once
#include <atomic>
#include <chrono>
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
  // other path or a read that failed: the caller reads the file itself. Called by the import's
  // thread alone.
  std::optional<Mp3ReadAhead> Take(const std::string& path);

 private:
  void Run();
  // Claims the next file no one has begun and reads it; false when every file is begun.
  bool ReadNext();
  // What is read of the list's file at, nothing where the read failed.
  std::optional<Mp3ReadAhead> Read(size_t at) const;

  // The files are handed over without a lock: a reader on a busy machine that sleeps for a
  // lock, and the one that wakes it, each wait for a core again.
  const std::vector<std::string> paths_;
  const std::string storeFolder_;
  const std::chrono::steady_clock::time_point begun_ = std::chrono::steady_clock::now();
  std::vector<std::optional<Mp3ReadAhead>> files_;  // each written by its reader before its read_
  std::vector<std::atomic<bool>> read_;
  std::atomic<size_t> claimed_ = 0;  // files a worker has begun
  std::atomic<size_t> taken_ = 0;    // files handed over
  std::atomic<int> sleeping_ = 0;    // readers waiting for room in the window
  std::atomic<bool> stop_ = false;
  std::mutex mutex_;              // for the readers' sleep only
  std::condition_variable room_;  // the window has room again, or stop
  std::vector<std::thread> workers_;  // started once the rest is made
};

}  // namespace tb
