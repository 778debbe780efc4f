// The player page's messages, as its title: any text is taken or ignored without a fault, a
// value is a whole number, and only a ready message makes the page ready.
#include <string>

#include "fuzz/fuzz_support.h"
#include "video/web_video.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string message(reinterpret_cast<const char*>(data), size);
  tb::video::WebVideoState& state = tb::video::WebVideo();
  const bool wasReady = state.pageReady;
  tb::video::HandleYoutubeCallback(message);
  if (!wasReady && state.pageReady) TB_FUZZ_CHECK(message.rfind("ytb_redy|", 0) == 0);
  if (message.rfind("ytb_errr", 0) == 0) TB_FUZZ_CHECK(!state.pageReady);
  state.reset();
  return 0;
}
