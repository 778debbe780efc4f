/*
 * Puts the lyric slots and the tick's stepped event index back to their starting values, each
 * under a lock held until return.
 */
#include "karaoke/engine_start_state.h"

#include <mutex>

#include "karaoke/display_frame.h"
#include "karaoke/lyric_model.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"

namespace tb {

void ClearScreenLines() {
  std::lock_guard lock(EngineMutex());
  Lyrics().ScreenSlotCount = 4;
  ClearLyricLines();
}

void RestartDisplaySteps() {
  std::lock_guard lock(EngineMutex());
  KarFrame().LastSteppedEvent = 0;
}

}  // namespace tb
