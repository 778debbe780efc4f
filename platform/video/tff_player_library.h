#pragma once
#include <stdexcept>
#include <string>

#include "videolib/ffplayer.h"

namespace tb::video {

// The exports of the video library, by their names in it.
#define TB_TFF_EXPORTS(X)                                                                              \
  X(FFPlayer_Init) X(FFPlayer_Shutdown) X(FFPlayer_Load) X(FFPlayer_Stop) X(FFPlayer_Pause)            \
  X(FFPlayer_Resume) X(FFPlayer_Play) X(FFPlayer_SetHwnds) X(FFPlayer_Seek) X(FFPlayer_SetLoop)        \
  X(FFPlayer_GetDuration) X(FFPlayer_GetPosition) X(FFPlayer_GetState) X(FFPlayer_SetSpeed)            \
  X(FFPlayer_GetSpeed) X(FFPlayer_ReAlign) X(FFPlayer_SetTexts) X(FFPlayer_SetDrawQuality)             \
  X(FFPlayer_SetInternalResolution) X(FFPlayer_SetFont) X(FFPlayer_SetColors) X(FFPlayer_SetKeepRatio) \
  X(FFPlayer_DrawFrame) X(FFPlayer_IsNewFrame) X(FFPlayer_SetBgColor) X(FFPlayer_SetBgAlpha)           \
  X(FFPlayer_CaptureNextFrame) X(FFPlayer_GetCaptureBitmap) X(FFPlayer_SetAutoDraw)                    \
  X(FFPlayer_SetMaxFps) X(FFPlayer_PipeCreate) X(FFPlayer_PipeDestroy) X(FFPlayer_SetClock)

struct TffPlayerExports {
#define TB_TFF_MEMBER(name) decltype(&::name) name = nullptr;
  TB_TFF_EXPORTS(TB_TFF_MEMBER)
#undef TB_TFF_MEMBER
};

// The library file or one of its functions is missing.
class VideoLibraryMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kTffPlayerFile = "libTFFPlayer.so";

// The exports, bound at the first call: the library from the program folder first, then from
// the system's search path; nothing is mapped before. Throws VideoLibraryMissing when the file
// or any export is missing, at this and every later call.
const TffPlayerExports& TffPlayer();
// Tests put a table of their own in its place; nullptr restores the library's.
void SetTffPlayer(const TffPlayerExports* exports);

}  // namespace tb::video
