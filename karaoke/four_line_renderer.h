#pragma once

namespace tb {

// Display mode 1: pages of four lines, the sung lines and the sung part of the current one
// painted over in the karaoke colours; the next page's first two lines show ahead while
// the fourth line is sung.
void DrawKaraokeModern4Lines();

}  // namespace tb
