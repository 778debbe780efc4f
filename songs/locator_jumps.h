#pragma once
#include <cstdint>
#include <string>

#include "midi/engine_interfaces.h"

namespace tb {

// The jumps to the current song's locators and what playback does when it passes one: the
// locator's key change, its one-time jump and its loop. Kind 1 follows the MIDI song's
// position, kind 2 the audio song's. Runs on the tick's thread for MIDI songs, under the
// engine mutex.
void GotoLocator(int& locator, bool keepButtons);
// A MIDI song jumps on the first tick of the next bar, any other song at once.
void RequestLocator(int locator);
// The locator the song has passed becomes the current one; true when that jumped. Takes the
// engine mutex itself.
bool TrackCurrentLocator(int kind);
// The picture or text and the key change of the locator playback passed last.
void ApplyLocatorMedia(int kind);
// The performer leaves the running loop: it plays on at its next pass. Without a loop running
// nothing is asked, so that a later loop is not cut short.
void ExitLocatorLoop();
// The song's key becomes key semitones, as its player sets it (a MIDI song's change kept for
// the chords); the second track follows.
void SetSongKey(int32_t key);
// The name of the locator playback passed last, empty when none.
std::string CurrentLocatorName();

// The locators as the MIDI engine reaches them; the start-up registers it.
class SongLocatorJumps : public LocatorCommands {
 public:
  int TrackCurrentLocator(int mode) override;
  void GotoLocator(int locator, bool flag) override;
  std::string CurrentLocatorName() override;
};

}  // namespace tb
