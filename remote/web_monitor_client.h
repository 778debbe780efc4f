#pragma once
// Posts to the web monitor service in order from one worker, so the UI never waits; a poll's
// messages come back on the UI thread.
#include <QMetaType>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "remote/web_monitor.h"

namespace tb::net {
class Session;
}

namespace tb::remote {

// The script address for the account code: VendorHost + "/wm101.php", only over https (or
// to this machine); empty when the messages are not to leave.
std::string WebMonitorScriptAddress();

// One post of a JSON text to the service as its form field "json", within the client's
// bounds. Synchronous: the reply (status 200), else "Errore: " with the status and why.
// Asynchronous: nothing is read back and the result is empty. A post that cannot go, or
// that stop ends, gives an empty text.
std::string PostWebMonitorJson(net::Session& session, const std::string& json, const std::string& url, bool async,
                               const std::atomic<bool>* stop = nullptr);

class WebMonitorClient : public QObject {
  Q_OBJECT
 public:
  static constexpr size_t kMaxQueued = 256;
  static constexpr int64_t kMaxReplyBytes = 4 * 1024 * 1024;
  static constexpr int kDrainMs = 2000;

  explicit WebMonitorClient(QObject* parent = nullptr);
  ~WebMonitorClient() override;

  // False when nothing was queued: no script address, or the queue is full.
  bool Post(std::string json);
  bool Poll(std::string json);

 signals:
  // n: the messages read, -1 when the reply held none (the list then stays as it was).
  void PollDone(int n, const std::vector<tb::remote::WebMonitorMessage>& messages);

 private:
  struct Job {
    std::string url, json;
    bool poll = false;
  };
  bool Queue(std::string json, bool poll);
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::atomic<bool> abort_{false};
  std::atomic<bool> done_{false};
  std::thread worker_;
};

}  // namespace tb::remote

Q_DECLARE_METATYPE(std::vector<tb::remote::WebMonitorMessage>)
