/*
 * Lets a test drive a recording step by step, without hardware. Push lends a block to the device
 * thread, which passes it to the sink and then wakes Push again, so the sink has seen the whole
 * block when Push returns. Tasks posted meanwhile wait in a queue until the test drains it. The
 * mixer's settings live in the capture system itself, where the test can set them beforehand and
 * read them afterwards.
 */
#pragma once
// For tests only: a capture system whose one device plays the signal a test gives it, on a
// thread of its own, and a poster whose tasks the test runs when it chooses.
#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/capture_devices.h"

namespace tb::audio::testing {

// Runs what the recorder posts when the test drains it, on the test's thread.
class TaskQueue {
 public:
  // The returned function keeps a pointer to this queue, so the queue must outlive it.
  std::function<void(std::function<void()>)> Poster() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
    };
  }
  int Drain() {
    int ran = 0;
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return ran;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      // Runs with the lock released, so a task may post another one. That one still runs in the
      // same Drain and counts in its result.
      task();
      ++ran;
    }
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
};

// A mixer with named lines, a multiplexer (unless none) and stereo volumes.
class FakeMixer : public CaptureMixer {
 public:
  struct State {
    std::vector<std::string> lines{"Microphone", "Line In", "CD Audio"};
    bool hasInput = true, hasMux = true;
    std::vector<bool> mux{true, false, false};
    // Volume and SetVolume index this without a check, so a test that adds lines must add a pair
    // here for each.
    std::vector<std::array<uint32_t, 2>> volume{{0, 0}, {0, 0}, {0, 0}};
  };
  explicit FakeMixer(State& s) : s_(s) {}
  bool HasRecordingInput() override { return s_.hasInput; }
  int LineCount() override { return static_cast<int>(s_.lines.size()); }
  std::string LineName(int line) override { return Valid(line) ? s_.lines[size_t(line)] : ""; }
  uint32_t LineType(int line) override { return line == 0 ? kLineTypeMicrophone : kLineTypeLine; }
  int LineChannels(int) override { return 2; }
  std::optional<std::vector<bool>> MultiplexerItems() override {
    if (!s_.hasMux) return std::nullopt;
    return s_.mux;
  }
  void SetMultiplexerItems(const std::vector<bool>& items) override { s_.mux = items; }
  bool HasVolume(int line) override { return Valid(line); }
  uint32_t Volume(int line, int channel) override { return s_.volume[size_t(line)][size_t(channel)]; }
  void SetVolume(int line, int channel, uint32_t v) override { s_.volume[size_t(line)][size_t(channel)] = v; }

 private:
  bool Valid(int line) const { return line >= 0 && line < static_cast<int>(s_.lines.size()); }
  // A reference, so changes outlast the mixer and show in the test's state, which must live longer
  // than the mixer.
  State& s_;
};

class SignalCapture : public CaptureSystem {
 public:
  std::vector<std::string> devices{"Sound card input"};
  bool mixerOpens = true, opens = true;
  FakeMixer::State mixer;
  // An index of -2 means that nothing was opened yet, since -1 already stands for the default
  // input.
  int openedIndex = -2, openedRate = 0, openedChannels = 0;

  // Hands frames to the running stream's sink on the device thread and waits till it is done.
  void Push(const std::vector<int16_t>& interleaved) {
    std::unique_lock lock(mutex_);
    // Without a running stream the block is dropped at once, as there is no thread to take it.
    if (!running_) return;
    // Only the address is kept. The caller's vector stays alive because this call waits until the
    // device thread has cleared the pointer.
    pending_ = &interleaved;
    cv_.notify_all();
    cv_.wait(lock, [this] { return pending_ == nullptr; });
  }

  int DeviceCount() override { return static_cast<int>(devices.size()); }
  std::string DeviceName(int index) override {
    return index >= 0 && index < DeviceCount() ? devices[size_t(index)] : "";
  }
  std::unique_ptr<CaptureMixer> OpenMixer(int) override {
    return mixerOpens ? std::make_unique<FakeMixer>(mixer) : nullptr;
  }
  std::unique_ptr<CaptureStream> Open(int index, int rate, int channels, int, CaptureSink sink) override {
    if (!opens) return nullptr;
    openedIndex = index;
    openedRate = rate;
    openedChannels = channels;
    return std::make_unique<Stream>(*this, std::move(sink), channels);
  }

 private:
  // The running flag and the pending block belong to the owner, so only one stream can run at a
  // time.
  class Stream : public CaptureStream {
   public:
    Stream(SignalCapture& owner, CaptureSink sink, int channels)
        : owner_(owner), sink_(std::move(sink)), channels_(channels) {}
    ~Stream() override { Stop(); }
    bool Start() override {
      std::lock_guard lock(owner_.mutex_);
      // Set before the thread starts: Run would otherwise leave at its first check, and a Push
      // right after Start would be dropped.
      owner_.running_ = true;
      thread_ = std::thread([this] { Run(); });
      return true;
    }
    void Stop() override {
      {
        std::lock_guard lock(owner_.mutex_);
        owner_.running_ = false;
        owner_.cv_.notify_all();
      }
      // The lock is released by now, because Run needs it to see the flag and finish. The joinable
      // check lets the destructor stop a stream that was never started or is already stopped.
      if (thread_.joinable()) thread_.join();
    }

   private:
    void Run() {
      std::unique_lock lock(owner_.mutex_);
      for (;;) {
        owner_.cv_.wait(lock, [this] { return !owner_.running_ || owner_.pending_ != nullptr; });
        // Checked before the block, so a stop wins over a block not yet taken; a block already in
        // the sink is finished first.
        if (!owner_.running_) return;
        const std::vector<int16_t>& block = *owner_.pending_;
        lock.unlock();
        // The sink runs unlocked, so Stop can set its flag meanwhile. The size counts samples: 8
        // of them in stereo are 4 frames.
        sink_(block.data(), block.size() / size_t(channels_));
        lock.lock();
        owner_.pending_ = nullptr;
        // Push and Run wait on the same condition variable, so all waiters are woken and each
        // checks its own condition.
        owner_.cv_.notify_all();
      }
    }
    SignalCapture& owner_;
    CaptureSink sink_;
    int channels_;
    std::thread thread_;
  };

  std::mutex mutex_;
  std::condition_variable cv_;
  bool running_ = false;
  const std::vector<int16_t>* pending_ = nullptr;
};

}  // namespace tb::audio::testing
