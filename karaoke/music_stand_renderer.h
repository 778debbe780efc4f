#pragma once
#include <cstdint>

namespace tb {

// Display modes 2 and 3: a page of six lines from the line at the multiple of 4 below the
// current one; the first four in the base style, the last two as a preview of the next page.
// The sung part of each reached line is painted over it. Mode 3 writes each line's chord
// row half-size 16 px above it and colours its played part.
void DrawKaraokeMusicStand();

// The music stand's page geometry: the widths of its six lines (first..first + 5) as stored,
// each centred in its row. chordWidths: an empty line takes the width of its chord row.
void LayMusicStandPage(int32_t first, bool chordWidths);

}  // namespace tb
