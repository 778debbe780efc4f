#pragma once
// Downloads into files, one after another on a worker thread of the queue's own. Each file is
// written beside its target and renamed over it only once the whole body arrived with a 2xx
// answer and passed its check, so a failed or cancelled download leaves the target as it was.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/http_client.h"

namespace tb::net {

class DownloadQueue {
 public:
  // Raised on the thread that calls DeliverEvents or Wait, never on the worker.
  struct Events {
    std::function<void(int32_t id, int64_t received, int64_t total)> progress;  // total -1: unknown
    std::function<void(int32_t id)> finished;
    std::function<void(int32_t id, const std::string& error)> failed;
  };
  // Runs on the worker on the downloaded file before it replaces the target; false fails it.
  using Check = std::function<bool(const std::string& downloadedPath)>;

  struct Item {
    std::string url;
    std::string path;
    Check check;
    long connectTimeoutMs = 10000;
    long stallTimeoutMs = 30000;
    // The speed floor, as Request's.
    long lowSpeedBytesPerSec = Request::kDefaultLowSpeedBytesPerSec;
    long lowSpeedSeconds = Request::kDefaultLowSpeedSeconds;
  };

  explicit DownloadQueue(Events events = {});
  ~DownloadQueue();  // cancels what is left and waits for the worker
  DownloadQueue(const DownloadQueue&) = delete;
  DownloadQueue& operator=(const DownloadQueue&) = delete;

  // Queues a download; its id, from 1.
  int32_t Add(Item item);
  // Ends a queued or running download: it fails as "cancelled" and its target stays.
  void Cancel(int32_t id);
  void CancelAll();

  // Raises the events that arrived since the last call; how many.
  size_t DeliverEvents();
  // Until the download has ended, delivering events and running pump between waits; true
  // when it finished. An unknown id is false at once.
  bool Wait(int32_t id, const std::function<void()>& pump = {});
  // Whether a download is queued or running.
  bool Busy() const;

 private:
  struct Job;
  struct Event {
    enum class Kind { Progress, Finished, Failed } kind;
    int32_t id;
    int64_t received = 0, total = -1;
    std::string error;
  };
  void Run();
  void Post(Event event);
  void End(Job& job, bool ok, const std::string& error);

  Events events_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;     // the worker: a job or the end
  std::condition_variable changed_;  // Wait: an event arrived
  std::deque<std::shared_ptr<Job>> queue_;
  std::shared_ptr<Job> running_;
  std::map<int32_t, bool> ended_;  // id -> finished
  std::vector<Event> pending_;
  int32_t nextId_ = 1;
  bool quitting_ = false;
  std::thread worker_;
};

}  // namespace tb::net
