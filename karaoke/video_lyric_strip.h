#pragma once

#include "karaoke/karaoke_surface.h"

namespace tb {

// The strips over a playing video: the main window's, and the karaoke monitor's (which the
// monitor shows in its picture box or on the overlay window). The windows size them: the
// width of their window, the height of the strip.
KaraokeSurface& MainVideoStripSurface();
KaraokeSurface& MonitorVideoStripSurface();

// The current line centred at the top of the strip with its sung part coloured, the next
// line smaller below it; on the monitor's strip too while it is open.
void DrawVideoLyricStrip(bool monitorOpen);

}  // namespace tb
