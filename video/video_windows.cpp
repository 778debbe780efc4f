#include "video/video_windows.h"

#include <atomic>

namespace tb::video {

InterfaceSlot<VideoWindows> VideoWindowsSlot("VideoWindows");

namespace {
std::atomic<VideoEngine*> otherEngine{nullptr};
}  // namespace

VideoEngine* OtherVideoEngine() { return otherEngine.load(); }
void SetOtherVideoEngine(VideoEngine* engine) { otherEngine.store(engine); }

}  // namespace tb::video
