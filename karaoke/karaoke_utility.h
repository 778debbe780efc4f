#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/scene/lyric_view.h"

namespace tb {

// The arguments of the lyric view's FIRE_ANIMATION for one start animation.
struct KaraokeAnimation {
  int32_t atype = 0;
  float param1 = 1, param2 = 1, pstep = 0;
  bool operator==(const KaraokeAnimation&) const = default;
};

// Mode 0 places the background at once; modes 1..7 are the animations of the scrolling
// karaoke settings, ms long. Nothing for another mode.
std::optional<KaraokeAnimation> KaraokeAnimationPreset(int32_t mode, int32_t ms);
void FireKaraokeAnimation(DxView& view, int32_t mode, int32_t ms);

// Before a song starts: the main lyric view (shown when display mode 7 has the area) and,
// through karaoke::Events, the monitor's view in scrolling mode are cleared to "BGcl".
void ClearDxViewLyrics();
// After a stop: the main lyric view cleared to "BGcl" and hidden, so that whatever takes the
// karaoke area next (a text on the stand, a picture, the logo) is not under its last frame.
void HideDxViewLyrics();

// The karaoke font and colours for the webcam overlay program, one message per value, in the
// order it reads them. The sender says false when the program is not there; nothing more is
// sent then and nothing is reported.
using WebcamSender = std::function<bool(int code, const std::string& text)>;
void SendKaraokeFontToWebcam(const WebcamSender& send);

}  // namespace tb
