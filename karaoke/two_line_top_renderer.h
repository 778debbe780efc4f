#pragma once

namespace tb {

// Display modes 6 and 8, and the area above a lower panel: the current line (sung part in
// the karaoke colour) and the next one at the top of the area. The musician variant
// (karaokeVariant false) writes each line's chord line half-size 16 px above it.
void DrawKaraokeTwoLinesTop(bool karaokeVariant);

}  // namespace tb
