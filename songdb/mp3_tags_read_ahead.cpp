#include "songdb/mp3_tags_read_ahead.h"

#include <exception>

namespace tb {
namespace {

// Enough to ride over a slow insert; few enough that a stopped run has read little for nothing.
// A reader that finds the window full sleeps until half of it is taken: waking at every file
// taken, on a busy machine, costs more than the read.
constexpr size_t kFilesAhead = 256;
constexpr size_t kResumeAhead = kFilesAhead / 2;

}  // namespace

Mp3TagsReadAhead::Mp3TagsReadAhead(std::vector<std::string> paths, std::string storeFolder)
    : paths_(std::move(paths)), storeFolder_(std::move(storeFolder)), files_(paths_.size()), read_(paths_.size(), false) {
  for (int i = 0; i < kReaders && size_t(i) < paths_.size(); ++i) workers_.emplace_back([this] { Run(); });
}

Mp3TagsReadAhead::~Mp3TagsReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  room_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void Mp3TagsReadAhead::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (claimed_ < paths_.size() && claimed_ >= taken_ + kFilesAhead)
      room_.wait(lock, [&] { return stop_ || claimed_ <= taken_ + kResumeAhead; });
    if (stop_ || !ReadNext(lock)) return;
  }
}

std::optional<Mp3ReadAhead> Mp3TagsReadAhead::Read(size_t at) const {
  try {
    const std::string& path = paths_[at];
    return Mp3ReadAhead{ReadMp3FileTags(path), FindAudioCompanions(path), FindStoreLyricsFiles(storeFolder_, path)};
  } catch (const std::exception&) {
    return std::nullopt;  // left to the import's own read, which reports what it meets
  }
}

bool Mp3TagsReadAhead::ReadNext(std::unique_lock<std::mutex>& lock) {
  if (claimed_ == paths_.size()) return false;
  const size_t next = claimed_++;
  lock.unlock();
  std::optional<Mp3ReadAhead> file = Read(next);
  lock.lock();
  files_[next] = std::move(file);
  read_[next] = true;
  return true;
}

std::optional<Mp3ReadAhead> Mp3TagsReadAhead::Take(const std::string& path) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (taken_ == paths_.size() || paths_[taken_] != path) return std::nullopt;
  const size_t at = taken_++;
  if (claimed_ == taken_ + kResumeAhead) room_.notify_all();  // where sleeping readers resume
  // While its file is still being read, the import reads the next ones itself rather than sleep:
  // the rows' thread is a reader too.
  while (!read_[at] && claimed_ < taken_ + kFilesAhead && ReadNext(lock)) {
  }
  if (read_[at]) return std::move(files_[at]);
  // Every file within reach is begun and this one's reader is still at it: on a busy machine it
  // may wait a whole time slice for a core. Reading the file again costs less than sleeping.
  lock.unlock();
  return Read(at);
}

}  // namespace tb
