#pragma once
// The player of the loaded song: one for each kind that plays, picked by the kind its loader
// gave the song. Every transport command of the program reaches the sound through it.
#include <cstdint>

namespace tb {

enum class PlayerState {
  Stopped,
  Playing,
  Paused,
  Unknown,  // a web video: its page's player keeps its state to itself
};

class SongPlayer {
 public:
  virtual ~SongPlayer() = default;
  // From the beginning, a playing or paused song too.
  virtual void Play() = 0;
  // A playing song pauses, a paused one plays on; a stopped one stays stopped.
  virtual void PauseResume() = 0;
  // One wind step on (forward) or back.
  virtual void Seek(bool forward) = 0;
  virtual PlayerState State() const = 0;
};

// The loaded song's player; null while no song that plays is loaded.
SongPlayer* CurrentPlayer();

// The booked song loads, or with nothing booked the current one stops.
void PlayNextOrStop();

}  // namespace tb
