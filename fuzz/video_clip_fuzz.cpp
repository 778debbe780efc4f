// A video clip as the video library opens and decodes it, as fast as it decodes.
#include <chrono>
#include <thread>

#include "fuzz/fuzz_support.h"
#include "videolib/ffplayer.h"
#include "videolib/ffplayer_api.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = tffplayer::InitPlayer("") == 1;
  TB_FUZZ_CHECK(ready);
  static const std::string path = tb::fuzz::ScratchPath("input.video");
  tb::fuzz::WriteFile(path, data, size);
  TB_FUZZ_CHECK(FFPlayer_Load(path.c_str(), nullptr, nullptr, 1) == 1);
  // Every frame after the first is long overdue: none is waited for.
  FFPlayer_ReAlign(-1000000000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (FFPlayer_GetState() != FFPLAYER_IDLE) {
    TB_FUZZ_CHECK(std::chrono::steady_clock::now() < deadline);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  TB_FUZZ_CHECK(FFPlayer_GetDuration() >= 0);
  return 0;
}
