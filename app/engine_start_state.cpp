/*
 * Puts the lyric lines and channel displays back to their starting state, each in one hold of the
 * engine mutex.
 */
#include "app/engine_start_state.h"

#include <mutex>

#include "karaoke/lyric_model.h"
#include "midi/lyric_chord_state.h"
#include "midi/song_model.h"

namespace tb {
namespace {

// MIDI programs run from 0 to 127, so this never equals a received one.
constexpr int32_t kNoProgramYet = 254;

}  // namespace

void ClearScreenLines() {
  std::lock_guard lock(EngineMutex());
  Lyrics().ScreenSlotCount = 4;
  ClearLyricLines();
}

void ResetChannelDisplays() {
  std::lock_guard lock(EngineMutex());
  for (int c = 1; c <= 16; ++c) {
    ChannelEntry& e = Channels().ChannelState[c];
    e.ChannelActivity = false;
    e.LastVelocity = 0;
    e.ChannelProgram = kNoProgramYet;
  }
}

}  // namespace tb
