#pragma once
// For tests and benchmarks of the output: a steady tone with clicks on demand, and sound
// servers of their own (PulseAudio here, JACK in jack_test_support.h) started as processes.
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/audio_stream.h"

namespace tb::audio::testing {

inline int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A sine of `freq` at `level` on both channels (level 0: silence); Click puts one full-scale
// sample at the start of the next block rendered and notes when that block was rendered.
class ToneSource : public MixSource {
 public:
  ToneSource(double freq, float level) : step_(2 * M_PI * freq / kEngineRate), level_(level) {}
  void Render(float* out, int frames) noexcept override {
    for (int i = 0; i < frames; ++i) {
      const float v = level_ * float(std::sin(phase_));
      out[2 * i] += v;
      out[2 * i + 1] += v;
      phase_ = std::fmod(phase_ + step_, 2 * M_PI);
    }
    if (click_.exchange(false)) {
      out[0] += 1.0f;
      out[1] += 1.0f;
      clickNs_.store(NowNs());
    }
    frames_.fetch_add(uint64_t(frames));
  }
  void Click() {
    clickNs_.store(0);
    click_.store(true);
  }
  int64_t ClickNs() const { return clickNs_.load(); }  // 0 until rendered
  uint64_t Frames() const { return frames_.load(); }

 private:
  const double step_;
  const float level_;
  double phase_ = 0;
  std::atomic<bool> click_{false};
  std::atomic<int64_t> clickNs_{0};
  std::atomic<uint64_t> frames_{0};
};

// Runs argv with its output into `log`; 0 when it cannot be run. `out` (when not -1)
// becomes its standard output in place of the log. The process ends with the thread that
// started it, so a test that dies leaves no server behind.
inline pid_t Spawn(std::vector<std::string> args, const std::string& log, int out = -1) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid != 0) return pid < 0 ? 0 : pid;
  // The child: only async-signal-safe calls until exec.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != parent) ::_exit(127);
  const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) ::dup2(fd, 2);
  ::dup2(out >= 0 ? out : 2, 1);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

// Ends a process this program started, by its id, and waits for it.
inline void Reap(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  pid = 0;
}

// A server process of a test's own, in a folder of its own that goes with it.
class ServerProcess {
 public:
  ServerProcess() {
    static std::atomic<int> count{0};
    name_ = "tb" + std::to_string(::getpid()) + "_" + std::to_string(count++);
    dir_ = std::filesystem::temp_directory_path() / name_;
    std::filesystem::create_directories(dir_);
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() {
    Reap(pid_);
    for (auto it = savedEnv_.rbegin(); it != savedEnv_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Sets a variable of this process's environment for as long as the server lives.
  void SetEnv(const std::string& var, const std::string& value) {
    const char* old = std::getenv(var.c_str());
    savedEnv_.emplace_back(var, old ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(var.c_str(), value.c_str(), 1);
  }

  const std::string& Name() const { return name_; }
  const std::filesystem::path& Dir() const { return dir_; }

  // Starts it and waits until `ready` holds: "" then, else why not.
  std::string Start(const std::vector<std::string>& args, const std::function<bool()>& ready) {
    pid_ = Spawn(args, Log(), -1);
    if (pid_ == 0) {
      couldNotStart_ = true;
      return args[0] + " cannot be run here";
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        couldNotStart_ = true;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return args[0] + " cannot be run here";
        return args[0] + " ended at its start: " + LogText();
      }
      if (ready()) return "";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return args[0] + " did not serve within a minute: " + LogText();
  }
  // The server cannot run on this machine at all (missing, or refused at its start).
  bool CouldNotStart() const { return couldNotStart_; }
  void Stop() { Reap(pid_); }

  std::string Log() const { return (dir_ / "log").string(); }
  std::string LogText() const {
    std::ifstream in(Log());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string name_;
  std::filesystem::path dir_;
  pid_t pid_ = 0;
  bool couldNotStart_ = false;
  std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv_;
};

// PulseAudio of a test's own with one null sink "tb" at the engine's rate in floats, so its
// monitor gives back exactly what a stream wrote; every PulseAudio client of this process
// goes to it.
class PrivatePulseServer {
 public:
  std::string Start() {
    for (const char* var : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "PULSE_STATE_PATH"})
      process_.SetEnv(var, process_.Dir().string());
    const std::string socket = (process_.Dir() / "native").string();
    process_.SetEnv("PULSE_SERVER", "unix:" + socket);
    return process_.Start({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                           "-L", "module-null-sink sink_name=tb rate=44100 format=float32le channels=2",
                           "-L", "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"},
                          [socket] { return Accepts(socket); });
  }
  bool CouldNotStart() const { return process_.CouldNotStart(); }
  void Stop() { process_.Stop(); }

 private:
  // The server listens once its socket takes a connection.
  static bool Accepts(const std::string& socket) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", socket.c_str());
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
  }

  ServerProcess process_;
};

}  // namespace tb::audio::testing
