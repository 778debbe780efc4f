#pragma once
#include <cstdint>

#include "core/interface_slot.h"

namespace tb {

// Where the lower panels of the main window go; the window moves them.
struct LowerPanelPlacement {
  bool lockUpdates = false;  // freeze the window's drawing while the panels move
  int32_t imageCdgLeft = 0, imageCdgWidth = 0;
  int32_t leggioLeft = 0, leggioWidth = 0;
  int32_t samplePlayerLeft = 0;   // only when the sample player reports itself aligned
  int32_t chordFlexLeft = 0;
  int32_t chordColumnWidth = 0;   // each of the "Chordbarcells" columns
  int32_t subtitlesLeft = 0, mediaExplorerLeft = 0, mediaScrollLeft = 0, editControlLeft = 0;
  int32_t webLeft = 0, webWidth = 0;  // the web page and its picture frame
  int32_t pianoLeft = 0;
};

// The main window moves its lower panels; false when moving one failed (the window then
// unlocks its drawing itself, and the area is not reset).
class LowerPanels {
 public:
  virtual ~LowerPanels() = default;
  virtual bool ArrangeLowerPanels(const LowerPanelPlacement& placement) = 0;
};
extern InterfaceSlot<LowerPanels> LowerPanelsSlot;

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
