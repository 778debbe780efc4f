#include "songdb/mp3_tags_read_ahead.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace tb {
namespace {

// Enough to ride over a slow insert; few enough that a stopped run has read little for nothing.
// A reader that finds the window full sleeps until half of it is taken: waking at every file
// taken, on a busy machine, costs more than the read.
constexpr size_t kFilesAhead = 256;
constexpr size_t kResumeAhead = kFilesAhead / 2;
// A listing of a song's folder or the store folder looked at this long ago, but not before the
// run began, is taken as it stands: the readers' lead on the rows is longer than that, and a
// look at a folder costs a file's read a sixth.
constexpr std::chrono::milliseconds kListingAge{1};

}  // namespace

Mp3TagsReadAhead::Mp3TagsReadAhead(std::vector<std::string> paths, std::string storeFolder)
    : paths_(std::move(paths)), storeFolder_(std::move(storeFolder)), files_(paths_.size()), read_(paths_.size()) {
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
  while (!stop_) {
    const size_t claimed = claimed_;
    if (claimed < paths_.size() && claimed >= taken_ + kFilesAhead) {
      // Counted as asleep before the window is looked at again: an import that takes a file
      // after that look sees the count and wakes it.
      std::unique_lock<std::mutex> lock(mutex_);
      ++sleeping_;
      room_.wait(lock, [&] { return stop_ || claimed_ <= taken_ + kResumeAhead; });
      --sleeping_;
    } else if (!ReadNext()) {
      return;
    }
  }
}

std::optional<Mp3ReadAhead> Mp3TagsReadAhead::Read(size_t at) const {
  try {
    const std::string& path = paths_[at];
    const auto lookedSince = std::max(begun_, std::chrono::steady_clock::now() - kListingAge);
    return Mp3ReadAhead{ReadMp3FileTags(path), FindAudioCompanions(path, lookedSince),
                        FindStoreLyricsFiles(storeFolder_, path, lookedSince)};
  } catch (const std::exception&) {
    return std::nullopt;  // left to the import's own read, which reports what it meets
  }
}

bool Mp3TagsReadAhead::ReadNext() {
  size_t next = claimed_;
  do {
    if (next == paths_.size()) return false;
  } while (!claimed_.compare_exchange_weak(next, next + 1));
  files_[next] = Read(next);
  read_[next].store(true, std::memory_order_release);
  return true;
}

std::optional<Mp3ReadAhead> Mp3TagsReadAhead::Take(const std::string& path) {
  const size_t at = taken_;  // moved by this thread alone
  if (at == paths_.size() || paths_[at] != path) return std::nullopt;
  taken_ = at + 1;
  if (sleeping_ > 0 && claimed_ <= at + 1 + kResumeAhead) {
    std::lock_guard<std::mutex> lock(mutex_);
    room_.notify_all();
  }
  // While its file is still being read, the import reads the next ones itself rather than sleep:
  // the rows' thread is a reader too.
  while (!read_[at].load(std::memory_order_acquire) && claimed_ < at + 1 + kFilesAhead && ReadNext()) {
  }
  if (read_[at].load(std::memory_order_acquire)) return std::move(files_[at]);
  // Every file within reach is begun and this one's reader is still at it: on a busy machine it
  // may wait a whole time slice for a core. Reading the file again costs less than sleeping.
  return Read(at);
}

}  // namespace tb
