#pragma once
// For tests and benchmarks of the output: a JACK server of their own on the dummy driver, and
// a client of theirs that records what reaches its input port from another client's outputs.
#include <jack/jack.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/output_test_support.h"
#include "platform/audio/spsc_ring.h"

namespace tb::audio::testing {

// jackd under a name nobody else uses; every JACK client of this process goes to it.
class PrivateJackServer {
 public:
  // Starts the server at 44.1 kHz with `period` frames and waits until a client can connect:
  // "" then, else why not. `sync` makes the server wait for every client in each cycle (no
  // client is late, whatever the machine's load); realTime gives its threads real-time
  // priority.
  std::string Start(int period, bool sync, bool realTime) {
    process_.SetEnv("JACK_DEFAULT_SERVER", process_.Name());
    process_.SetEnv("JACK_NO_START_SERVER", "1");
    std::vector<std::string> args = {"jackd", "-n", process_.Name()};
    if (sync) args.push_back("-S");
    if (!realTime) args.push_back("-r");
    for (const char* a : {"-d", "dummy", "-r", "44100", "-p"}) args.push_back(a);
    args.push_back(std::to_string(period));
    // Asked by jack_wait, so that no client of this process comes and goes before the test's.
    const std::string answer = (process_.Dir() / "wait").string();
    return process_.Start(args, [this, answer] {
      pid_t pid = Spawn({"jack_wait", "-s", process_.Name(), "-c"}, answer, -1);
      int status = 0;
      if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return false;
      std::ifstream in(answer);
      for (std::string line; std::getline(in, line);)
        if (line == "running") return true;
      return false;
    });
  }
  bool CouldNotStart() const { return process_.CouldNotStart(); }

 private:
  ServerProcess process_;
};

// A client with one input port, connected to the first output port of the client `source`;
// its process callback keeps what arrives and, once armed, the time of the first sample past
// a threshold.
class JackRecorder {
 public:
  explicit JackRecorder(size_t capacity = 44100 * 4) : ring_(capacity) {}
  JackRecorder(const JackRecorder&) = delete;
  JackRecorder& operator=(const JackRecorder&) = delete;
  ~JackRecorder() { Close(); }

  // "" once connected, else why not.
  std::string Open(const std::string& source) {
    jack_status_t status;
    client_ = jack_client_open("tb_recorder", JackNoStartServer, &status);
    if (!client_) return "no JACK server";
    in_ = jack_port_register(client_, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
    jack_set_process_callback(client_, &JackRecorder::Process, this);
    if (!in_ || jack_activate(client_) != 0) return "the recorder cannot start";
    const char** ports = jack_get_ports(client_, ("^" + source + ":").c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
    if (!ports || !ports[0]) {
      jack_free(ports);
      return "no output port of " + source;
    }
    const int rc = jack_connect(client_, ports[0], jack_port_name(in_));
    jack_free(ports);
    return rc == 0 || rc == EEXIST ? "" : "cannot connect to " + source;
  }
  void Close() {
    if (client_) jack_client_close(client_);
    client_ = nullptr;
  }

  // The playback latency the server gives its first physical output, frames.
  int PlaybackLatency() const {
    const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput | JackPortIsPhysical);
    jack_latency_range_t range{0, 0};
    if (ports && ports[0]) jack_port_get_latency_range(jack_port_by_name(client_, ports[0]), JackPlaybackLatency, &range);
    jack_free(ports);
    return int(range.min);
  }
  int Period() const { return int(jack_get_buffer_size(client_)); }

  // Takes what arrived since the last call.
  void Take(std::vector<float>& into) {
    float block[1024];
    while (size_t n = ring_.Read(block, 1024)) into.insert(into.end(), block, block + n);
  }
  uint64_t Dropped() const { return dropped_.load(); }

  // Looks for a sample past `threshold` from now on.
  void Arm(float threshold) {
    threshold_.store(threshold);
    foundNs_.store(0);
    armed_.store(true);
  }
  // steady_clock nanoseconds of the cycle that brought it; 0 until found.
  int64_t FoundNs() const { return foundNs_.load(); }

 private:
  static int Process(jack_nframes_t n, void* user) {
    auto* self = static_cast<JackRecorder*>(user);
    const auto* x = static_cast<const float*>(jack_port_get_buffer(self->in_, n));
    const size_t written = self->ring_.Write(x, n);
    if (written < n) self->dropped_.fetch_add(n - written);
    if (self->armed_.load()) {
      const float t = self->threshold_.load();
      for (jack_nframes_t i = 0; i < n; ++i) {
        if (std::fabs(x[i]) > t) {
          self->foundNs_.store(NowNs());
          self->armed_.store(false);
          break;
        }
      }
    }
    return 0;
  }

  jack_client_t* client_ = nullptr;
  jack_port_t* in_ = nullptr;
  SpscRing<float> ring_;
  std::atomic<uint64_t> dropped_{0};
  std::atomic<bool> armed_{false};
  std::atomic<float> threshold_{0};
  std::atomic<int64_t> foundNs_{0};
};

}  // namespace tb::audio::testing
