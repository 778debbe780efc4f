#pragma once
#include <cstdint>

namespace tb {

// The half height of a karaoke row for a scaled font size s.
int32_t KaraokeRowHalfHeight(int32_t s);
// The six rows from the window size and font size for 11, 9 or 7 rows; the left edge
// from the mixer.
void LayoutKaraokeLines(uint8_t n);
// The left edges of the rows and the lower panels for the mixer and channel-detail state;
// then the karaoke screen reset.
void ArrangeKaraokeArea(bool noLock);
// Re-arranges when the lowest row the mode uses would run under the song list.
void CheckKaraokeAreaFits();
void ShowSongPicture();

}  // namespace tb
