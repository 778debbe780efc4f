#pragma once
// The player of the loaded song: one for each kind that plays, picked by the kind its loader
// gave the song. Every transport command of the program reaches the sound through it.
#include <cstdint>
#include <optional>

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
  // The key one half tone up (1) or down (-1), within twelve either way.
  virtual void StepKey(int step) = 0;
  // The song's own key again, the chords shown with it.
  virtual void ResetKey() = 0;
  // The key set to key half tones from the file's own, as far as the kind's range goes.
  virtual void SetKey(int key) = 0;
  // One tempo step down (-1) or up (1) within the kind's bounds: the new tempo against the
  // song's own (1), none when the tempo stays.
  virtual std::optional<double> StepTempo(int step) = 0;
  // Place and length in the song's own unit, the unit of its locators: MIDI time units (ticks,
  // or milliseconds in a song timed so), milliseconds for audio and video. A MIDI song stands
  // at the event of its play index. A web video's page keeps both to itself: none and 0.
  virtual std::optional<int32_t> Position() const = 0;
  virtual int32_t Length() const = 0;
  virtual void SetPosition(int32_t position) = 0;
};

// The loaded song's player; null while no song that plays is loaded.
SongPlayer* CurrentPlayer();

// The loaded song's key one half tone up or down, by its kind's player.
void TransposeUp();
void TransposeDown();

// The booked song loads, or with nothing booked the current one stops.
void PlayNextOrStop();

}  // namespace tb
