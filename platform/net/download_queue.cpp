/*
 * Downloads files one at a time on a worker thread and hands the outcome to whichever thread calls
 * DeliverEvents. Add queues a job, Run takes it and fetches it, and Post and End leave events in
 * pending_. The callbacks in events_ are called only from DeliverEvents, directly or through Wait.
 * The queue, the running job, the results and the pending events are shared under mutex_; wake_
 * rouses the worker and changed_ a waiting caller.
 */
#include "platform/net/download_queue.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/net/http_client.h"

namespace tb::net {

struct DownloadQueue::Job {
  int32_t id = 0;
  Item item;
  std::atomic<bool> cancel{false};
};

DownloadQueue::DownloadQueue(Events events) : events_(std::move(events)) {
  worker_ = std::thread([this] { Run(); });
}

// quitting_ is set before the running job is cancelled, so the worker leaves when that job ends
// instead of taking another. Events still pending are not delivered.
DownloadQueue::~DownloadQueue() {
  {
    std::lock_guard lock(mutex_);
    quitting_ = true;
  }
  CancelAll();
  wake_.notify_all();
  worker_.join();
}

int32_t DownloadQueue::Add(Item item) {
  auto job = std::make_shared<Job>();
  job->item = std::move(item);
  {
    std::lock_guard lock(mutex_);
    job->id = nextId_++;
    queue_.push_back(job);
  }
  wake_.notify_all();
  return job->id;
}

// A queued job ends here, since Run will never see it. A running one only has its flag raised; its
// Failed event comes from End once the transfer has stopped.
void DownloadQueue::Cancel(int32_t id) {
  std::lock_guard lock(mutex_);
  if (running_ && running_->id == id) running_->cancel = true;
  for (auto it = queue_.begin(); it != queue_.end(); ++it) {
    if ((*it)->id != id) continue;
    ended_[id] = false;
    pending_.push_back({Event::Kind::Failed, id, 0, -1, "cancelled"});
    queue_.erase(it);
    break;
  }
  changed_.notify_all();
}

void DownloadQueue::CancelAll() {
  std::vector<int32_t> ids;
  {
    std::lock_guard lock(mutex_);
    for (const auto& job : queue_) ids.push_back(job->id);
    if (running_) ids.push_back(running_->id);
  }
  // Cancel locks mutex_ itself, so the ids are gathered first and the lock is released before this
  // loop.
  for (int32_t id : ids) Cancel(id);
}

void DownloadQueue::Post(Event event) {
  std::lock_guard lock(mutex_);
  // Only the newest progress of a download is worth raising.
  if (event.kind == Event::Kind::Progress && !pending_.empty() &&
      pending_.back().kind == Event::Kind::Progress && pending_.back().id == event.id) {
    // Reports of 100, 200 and 300 bytes with no delivery between them leave one event, with 300.
    pending_.back() = event;
  } else {
    pending_.push_back(std::move(event));
  }
  changed_.notify_all();
}

// The result and its event are stored under one lock, so Wait cannot see a job as ended while its
// event is still missing.
void DownloadQueue::End(Job& job, bool ok, const std::string& error) {
  std::lock_guard lock(mutex_);
  ended_[job.id] = ok;
  running_.reset();
  pending_.push_back({ok ? Event::Kind::Finished : Event::Kind::Failed, job.id, 0, -1, error});
  changed_.notify_all();
}

void DownloadQueue::Run() {
  Session session;
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quitting_ || !queue_.empty(); });
      if (quitting_) return;
      job = queue_.front();
      queue_.pop_front();
      running_ = job;
    }
    // The data goes to a file beside the target and is renamed only after the check, so a failed
    // or refused download leaves the target untouched.
    const std::string temp = job->item.path + ".download";
    Request request;
    request.url = job->item.url;
    request.connectTimeoutMs = job->item.connectTimeoutMs;
    request.stallTimeoutMs = job->item.stallTimeoutMs;
    request.lowSpeedBytesPerSec = job->item.lowSpeedBytesPerSec;
    request.lowSpeedSeconds = job->item.lowSpeedSeconds;
    // job is held until the end of this pass, so the pointer to its flag stays valid throughout
    // the transfer.
    request.stop = &job->cancel;
    request.progress = [this, id = job->id](int64_t received, int64_t total) {
      Post({Event::Kind::Progress, id, received, total, {}});
      return true;
    };
    const Response response = session.PerformToFile(request, temp);
    std::string error = response.error;
    bool ok = response.ok && !job->cancel;
    if (job->cancel) error = "cancelled";
    if (ok && job->item.check && !job->item.check(temp)) {
      ok = false;
      error = "the downloaded file failed its check";
    }
    if (ok && std::rename(temp.c_str(), job->item.path.c_str()) != 0) {
      ok = false;
      error = "cannot put the file in place";
    }
    if (!ok) std::remove(temp.c_str());
    End(*job, ok, error);
  }
}

// The events are taken out under the lock and raised without it, so a callback may call Add or
// Cancel. Events posted meanwhile wait for the next call.
size_t DownloadQueue::DeliverEvents() {
  std::vector<Event> events;
  {
    std::lock_guard lock(mutex_);
    events.swap(pending_);
  }
  for (const Event& e : events) {
    switch (e.kind) {
      case Event::Kind::Progress:
        if (events_.progress) events_.progress(e.id, e.received, e.total);
        break;
      case Event::Kind::Finished:
        if (events_.finished) events_.finished(e.id);
        break;
      case Event::Kind::Failed:
        if (events_.failed) events_.failed(e.id, e.error);
        break;
    }
  }
  return events.size();
}

// Runs the callbacks on the waiting thread and returns only once the job has ended and no event is
// pending, so its last event has been raised by then. An id never given out returns false at once.
// The wait is limited to 20 ms so that pump keeps running during a silent transfer.
bool DownloadQueue::Wait(int32_t id, const std::function<void()>& pump) {
  for (;;) {
    DeliverEvents();
    {
      std::unique_lock lock(mutex_);
      if (id <= 0 || id >= nextId_) return false;
      const auto done = ended_.find(id);
      if (done != ended_.end() && pending_.empty()) return done->second;
      changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return !pending_.empty(); });
    }
    if (pump) pump();
  }
}

// Can turn false while the last job's events still await delivery.
bool DownloadQueue::Busy() const {
  std::lock_guard lock(mutex_);
  return running_ || !queue_.empty();
}

}  // namespace tb::net
