#pragma once
// For tests only: an HTTP server on 127.0.0.1 and a free port, started and stopped by the
// test that owns it, with the answers the transfer tests need.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tb::net::testing {

// n bytes that show any lost, doubled or shifted block.
inline std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) % 256);
  return s;
}

// A port on 127.0.0.1 where nothing listens.
inline int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// True once a TCP socket of this machine listens on the port, seen in the kernel's tables
// without connecting (a listener that takes one client would take the probe for it).
inline bool IsListening(int port) {
  char local[8];
  std::snprintf(local, sizeof local, ":%04X", port);
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (std::getline(in, line)) {
      char address[64], remote[64], state[8];
      if (std::sscanf(line.c_str(), "%*s %63s %63s %7s", address, remote, state) != 3) continue;
      const std::string a(address);
      if (a.size() > 5 && a.compare(a.size() - 5, 5, local) == 0 && std::string(state) == "0A") return true;
    }
  }
  return false;
}

class LocalTestServer {
 public:
  LocalTestServer() {
    server.set_keep_alive_timeout(1);
    AddStandardRoutes();
    port_ = server.bind_to_any_port("127.0.0.1");
  }
  ~LocalTestServer() {
    stopping = true;
    server.stop();
    if (thread_.joinable()) thread_.join();
  }

  // Add extra routes before Start.
  void Start() {
    thread_ = std::thread([this] { server.listen_after_bind(); });
    for (int i = 0; i < 2500 && !server.is_running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // The raw request targets seen so far, in order.
  std::vector<std::string> Targets() {
    std::lock_guard lock(mutex_);
    return targets_;
  }

  httplib::Server server;
  std::atomic<bool> stopping{false};

 private:
  // Sleeps in small steps so that stopping the server never waits for a long answer.
  bool Pause(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping;
  }

  void AddStandardRoutes() {
    // Recorded before the answer goes out, so a client that has its answer finds it here.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard lock(mutex_);
      targets_.push_back(req.target);
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    server.Get(R"(/bytes/(\d+).*)", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(Pattern(std::stoul(req.matches[1])), "application/octet-stream");
    });
    server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      const size_t total = std::stoul(req.matches[1]);
      res.set_chunked_content_provider(
          "application/octet-stream", [total](size_t offset, httplib::DataSink& sink) {
            const std::string all = Pattern(total);
            const size_t n = std::min<size_t>(4096, total - offset);
            if (n > 0) sink.write(all.data() + offset, n);
            if (offset + n >= total) sink.done();
            return true;
          });
    });
    server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
      res.status = std::stoi(req.matches[1]);
      res.set_content("error page", "text/html");
    });
    // Announces 1000 bytes, sends 500 and hangs up.
    server.Get("/partial", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(1000, "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= 500) return false;
                                 const std::string half = Pattern(500);
                                 sink.write(half.data(), half.size());
                                 return true;
                               });
    });
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      Pause(3000);
      res.set_content("late", "text/plain");
    });
    // n bytes in 1024-byte pieces with a pause between them.
    server.Get(R"(/trickle/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      const size_t total = std::stoul(req.matches[1]);
      // Made once per request: the provider runs for every 1 KiB chunk.
      auto all = std::make_shared<const std::string>(Pattern(total));
      res.set_content_provider(
          total, "application/octet-stream",
          [this, total, all](size_t offset, size_t, httplib::DataSink& sink) {
            if (!Pause(3)) return false;
            sink.write(all->data() + offset, std::min<size_t>(1024, total - offset));
            return true;
          });
    });
    // n bytes, one every 50 ms: far slower than any real server.
    server.Get(R"(/drip/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      const size_t total = std::stoul(req.matches[1]);
      res.set_content_provider(total, "application/octet-stream",
                               [this](size_t, size_t, httplib::DataSink& sink) {
                                 if (!Pause(50)) return false;
                                 sink.write("x", 1);
                                 return true;
                               });
    });
    // One byte every n ms of 1000 announced: a stall limit longer than n never ends it.
    server.Get(R"(/byte-every/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      const int ms = std::stoi(req.matches[1]);
      res.set_content_provider(1000, "application/octet-stream",
                               [this, ms](size_t, size_t, httplib::DataSink& sink) {
                                 sink.write("x", 1);
                                 return Pause(ms);
                               });
    });
    server.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/text");
    });
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + "|" + req.get_header_value("User-Agent") + "|" +
                          req.get_header_value("X-Test") + "|" + req.body,
                      "text/plain");
    };
    server.Get("/echo", echo);
    server.Post("/echo", echo);
  }

  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> targets_;
};

}  // namespace tb::net::testing
