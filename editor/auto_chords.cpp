/*
 * Runs the chord detector on the current song's file, passes its count on and rewinds the chord
 * tracking under the engine lock.
 */
#include "editor/auto_chords.h"

#include <mutex>

#include "midi/lyric_chord_state.h"
#include "midi/player_interfaces.h"
#include "midi/song_loading.h"
#include "midi/song_model.h"

namespace tb {

bool RunAutoChords() {
  const auto count = LyricsEngineSlot.Get().RunChordExtractor(ChordDetectorArguments(LoadState().CurrentSongPath));
  // A detector that did not run counts as 0 chords.
  TakeDetectedChords(count.value_or(0));
  std::lock_guard lock(EngineMutex());
  Chords().CurrentChord = 0;
  return count.has_value();
}

}  // namespace tb
