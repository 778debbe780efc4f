#include "core/http_requests.h"

#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/dialog_box.h"
#include "core/file_helpers.h"
#include "core/interface_texts.h"
#include "core/transfer_limits.h"
#include "core/waiting_view.h"
#include "platform/net/http_client.h"
#include "platform/os/files.h"

namespace tb {

namespace {

constexpr const char* kUserAgent = "Tamboro Pro";
constexpr int64_t kMarkBytes = 20480;
constexpr long kStallMs = 30000;

std::function<void()>& Pump() {
  static std::function<void()> pump;
  return pump;
}

// The connect time-out of the last HttpGetText call governs the downloads too.
std::atomic<int32_t> gConnectTimeoutMs{60000};

// Escapes only what cannot stand in an address (space, control bytes, non-ASCII), so an
// address that is already escaped is sent as it is and never escaped a second time.
std::string EscapeUnsafeUrlBytes(std::string_view url) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (char ch : url) {
    const auto b = static_cast<unsigned char>(ch);
    if (b <= 0x20 || b >= 0x7F) {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

int32_t RandomDownloadId() {
  thread_local std::mt19937 gen{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(0, 999998)(gen);
}

net::Request BaseRequest(std::string_view url, long connectMs) {
  net::Request r;
  r.url = EscapeUnsafeUrlBytes(url);
  r.userAgent = kUserAgent;
  r.connectTimeoutMs = connectMs;
  r.stallTimeoutMs = kStallMs;
  const TransferLimits limits = CurrentTransferLimits();
  r.maxBodyBytes = limits.HttpMemoryLimit;
  r.lowSpeedBytesPerSec = limits.HttpLowSpeedLimit;
  r.lowSpeedSeconds = limits.HttpLowSpeedTime;
  r.pump = Pump();
  return r;
}

}  // namespace

void SetHttpPump(std::function<void()> pump) { Pump() = std::move(pump); }

std::string HttpGetText(std::string_view url, int32_t connectTimeoutMs) {
  return HttpGetBounded(url, connectTimeoutMs, 0);
}

std::string HttpGetBounded(std::string_view url, int32_t connectTimeoutMs, int64_t maxBytes) {
  gConnectTimeoutMs = connectTimeoutMs;
  net::Request request = BaseRequest(url, connectTimeoutMs);
  if (maxBytes > 0 && (request.maxBodyBytes <= 0 || request.maxBodyBytes > maxBytes)) {
    request.maxBodyBytes = maxBytes;
  }
  net::Response r = net::Perform(request);
  return r.ok ? std::move(r.body) : std::string();
}

std::string TrustedDownloadBase(std::string_view base) {
  const auto hostOf = [base](size_t schemeLength) {
    std::string_view rest = base.substr(schemeLength);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (rest.find('@') != std::string_view::npos) return std::string_view();  // no user part
    if (!rest.empty() && rest.front() == '[') return rest.substr(0, rest.find(']') + 1);
    return rest.substr(0, rest.find(':'));
  };
  if (base.rfind("https://", 0) == 0) return hostOf(8).empty() ? std::string() : std::string(base);
  if (base.rfind("http://", 0) == 0) {
    const std::string_view host = hostOf(7);
    if (host == "127.0.0.1" || host == "localhost" || host == "[::1]") return std::string(base);
  }
  return {};
}

bool DownloadUrlToFile(std::string_view url, std::string_view filePath, std::string_view label) {
  namespace fs = std::filesystem;
  ActiveDownloadId = -1;
  const std::string target(filePath);
  const std::string folder = GetFolderOfPath(target);
  std::error_code ec;
  if (!folder.empty() && !fs::exists(folder, ec)) {
    if (!fs::create_directory(folder, ec)) return false;
  }

  // The body goes to a temporary file beside the target; the target is only replaced once
  // the whole body is in.
  os::AtomicFile temp(target);
  if (!temp.ok()) return false;

  const std::string labelText(label);
  const std::string description = InterfaceTexts().GetOr("please_wait", "Please wait...");
  bool opened = false;
  int64_t length = -1;
  int64_t lastMark = 0;
  bool userStopped = false;

  net::Request req = BaseRequest(url, gConnectTimeoutMs.load());
  req.maxBodyBytes = CurrentTransferLimits().HttpFileLimit;
  req.onHeaders = [&](long, int64_t announced) {
    opened = true;
    ActiveDownloadId = RandomDownloadId();
    if (!labelText.empty()) ShowWaiting("Download " + labelText + " 0%", description, 0, false);
    length = announced;
    // Without an announced length (or with 0) no percentage can be given: no download.
    return length > 0;
  };
  req.progress = [&](int64_t received, int64_t) {
    const int64_t mark = received / kMarkBytes;
    if (mark == lastMark) return true;
    lastMark = mark;
    if (StopRequested) {
      userStopped = true;
      return false;
    }
    if (!labelText.empty()) {
      // The percentage at the mark itself, as block-wise reading gives it.
      const int64_t percent = mark * kMarkBytes * 100 / length;
      ShowWaiting("Download " + labelText + " " + std::to_string(percent) + " %", description, 0,
                  false);
    }
    return true;
  };

  net::Response r = net::PerformToFile(req, temp.TempPath());
  if (r.ok && !userStopped && length > 0 && r.received == length && temp.Commit()) {
    ActiveDownloadId = 0;
    return true;
  }
  if (!opened) ActiveDownloadId = 0;
  if (!temp.Discard()) {
    DialogBox().Query("Error in DOWNLOADFROMURL\r\n" + std::string(std::strerror(errno)),
                      DialogBox().OKOnly(), "", 0);
  }
  return false;
}

int32_t GetUrlContentLength(std::string_view url) {
  net::Request req = BaseRequest(url, gConnectTimeoutMs.load());
  req.userAgent.clear();
  req.headersOnly = true;
  const net::Response r = net::Perform(req);
  if (!r.ok || r.contentLength < 0 || r.contentLength > INT32_MAX) return -1;
  return static_cast<int32_t>(r.contentLength);
}

// ---- tCurlConnection ----

tCurlConnection::tCurlConnection() = default;

tCurlConnection::~tCurlConnection() { Disconnect(); }

void tCurlConnection::Connect(int32_t timeoutMs, bool createRequest) {
  timeOut_ = timeoutMs;
  if (!session_) session_ = std::make_unique<net::Session>();
  hasRequestObject_ = createRequest;
}

void tCurlConnection::Disconnect() {
  JoinSenders(false);
  session_.reset();
  hasRequestObject_ = false;
}

std::string tCurlConnection::GetFrom(std::string_view url) {
  if (!session_) return "";
  net::Request req = BaseRequest(url, timeOut_);
  req.stallTimeoutMs = timeOut_;
  net::Response r = session_->Perform(req);
  return r.ok ? std::move(r.body) : std::string();
}

void tCurlConnection::SendDataFast(std::string_view url, bool /*methodChoice: always GET*/) {
  if (!hasRequestObject_) return;
  JoinSenders(true);
  net::Request req = BaseRequest(url, timeOut_);
  req.stallTimeoutMs = timeOut_;
  req.totalTimeoutMs = timeOut_;
  req.pump = nullptr;  // a worker thread never runs the window loop
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::thread worker([req = std::move(req), done] {
    net::Perform(req);  // nobody reads the answer
    *done = true;
  });
  senders_.push_back({std::move(worker), std::move(done)});
}

void tCurlConnection::JoinSenders(bool onlyFinished) {
  for (auto it = senders_.begin(); it != senders_.end();) {
    if (onlyFinished && !*it->done) {
      ++it;
      continue;
    }
    it->thread.join();
    it = senders_.erase(it);
  }
}

}  // namespace tb
