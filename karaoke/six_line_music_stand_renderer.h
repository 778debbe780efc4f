#pragma once

namespace tb {

// Display mode 5: the music stand's page of six lines, all alike in the base colour and the
// text style, without preview colour or chords; the sung part of each reached line is
// painted over it.
void DrawKaraokeMusicStand6();

}  // namespace tb
