#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tb {

namespace net {
class Session;
}

// Set by the Stop buttons of downloads and the online sync; downloads read it at every
// 20480-byte mark and never clear it (the operation that offers the button clears it).
inline std::atomic<bool> StopRequested{false};
// The download in progress, shared with the audio control's downloads: -1 while a download
// starts, a random 0..999998 once its address answered, 0 after a download that succeeded.
inline std::atomic<int32_t> ActiveDownloadId{0};

// Run on the caller's thread while a transfer waits, so the windows stay responsive and a
// Stop button can be pressed (the app registers its DoEvents). Empty: the call just blocks.
void SetHttpPump(std::function<void()> pump);

// The body of a GET, exactly the bytes received (decode with Utf8BytesToText); "" when the
// address does not answer, the answer is not 2xx or the transfer breaks off. The connect
// time-out is kept for later downloads too.
std::string HttpGetText(std::string_view url, int32_t connectTimeoutMs);

// HttpGetText that takes at most maxBytes of body (0: only the settings' limit): a longer
// body gives "".
std::string HttpGetBounded(std::string_view url, int32_t connectTimeoutMs, int64_t maxBytes);

// Copies the body into filePath; true when the whole body arrived. The target is replaced
// only on success: a failure leaves an existing file as it was. A non-empty label shows and
// retitles the waiting window (the caller hides it).
bool DownloadUrlToFile(std::string_view url, std::string_view filePath, std::string_view label);

// base when files may be fetched from it: an https address with a host, or http to this
// machine only (where nothing travels over a network); "" otherwise.
std::string TrustedDownloadBase(std::string_view base);

// The body length the server announces; -1 when none, on a failure or above 32 bits.
int32_t GetUrlContentLength(std::string_view url);

// A reusable connection with one time-out for connecting and for each wait on data.
class tCurlConnection {
 public:
  tCurlConnection();
  ~tCurlConnection();
  tCurlConnection(const tCurlConnection&) = delete;
  tCurlConnection& operator=(const tCurlConnection&) = delete;

  int32_t TimeOut() const { return timeOut_; }
  void SetTimeOut(int32_t ms) { timeOut_ = ms; }

  void Connect(int32_t timeoutMs, bool createRequest);
  void Disconnect();  // waits for the fire-and-forget requests still running
  // The body of a GET through the open session; "" without a session or on a failure.
  std::string GetFrom(std::string_view url);
  // A GET on a worker thread whose answer nobody reads; needs Connect(..., true).
  void SendDataFast(std::string_view url, bool methodChoice);

 private:
  struct Sender {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void JoinSenders(bool onlyFinished);

  int32_t timeOut_ = 5000;
  std::unique_ptr<net::Session> session_;
  bool hasRequestObject_ = false;
  std::vector<Sender> senders_;
};

}  // namespace tb
