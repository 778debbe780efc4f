// A video clip as the video library opens and decodes it, as fast as it decodes.
#include <chrono>
#include <thread>

extern "C" {
#include <libavutil/cpu.h>
}

#include "fuzz/fuzz_support.h"
#include "videolib/ffplayer.h"
#include "videolib/ffplayer_api.h"

// One decoding thread: a decoder's threads, made and ended with every clip, would cost most of
// a run, and they are FFmpeg's own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  av_cpu_force_count(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = tffplayer::InitPlayer("") == 1;
  TB_FUZZ_CHECK(ready);
  static const std::string path = tb::fuzz::ScratchPath("input.video");
  tb::fuzz::WriteFile(path, data, size);
  TB_FUZZ_CHECK(FFPlayer_Load(path.c_str(), nullptr, nullptr, 1) == 1);
  // Every frame after the first is long overdue: none is waited for, unless the clip's times
  // jump further ahead than that, to frames due days later. A stop ends even those waits; it
  // comes as soon as a frame's time lies past the realignment (or when the clip still plays
  // after 200 ms).
  constexpr int kRealignMs = 1000000000;
  FFPlayer_ReAlign(-kRealignMs);
  const auto idle = [](std::chrono::milliseconds within, bool stopsWaits) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (FFPlayer_GetState() != FFPLAYER_IDLE) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      if (stopsWaits && FFPlayer_GetPosition() > kRealignMs / 1000.0) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  };
  if (!idle(std::chrono::milliseconds(200), true)) {
    FFPlayer_Stop();
    TB_FUZZ_CHECK(idle(std::chrono::seconds(5), false));
  }
  TB_FUZZ_CHECK(FFPlayer_GetDuration() >= 0);
  return 0;
}
