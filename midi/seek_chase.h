#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// What a seek needs of the players, windows and settings around the MIDI song. The owner
// registers its implementation; until then the defaults stand in (nothing goes with the song).
struct SeekLink {
  virtual ~SeekLink() = default;
  // The second audio track and the linked video, moved in milliseconds.
  virtual bool SecondTrackWithSong() { return false; }
  virtual void SeekSecondTrack(int32_t ms) { (void)ms; }
  virtual bool LinkedVideo() { return false; }
  virtual void SeekVideo(int32_t ms) { (void)ms; }
  // Display state of the karaoke screen, monitor, chord and melody bars.
  virtual void ClearMelodyNoteCounter() {}
  virtual void ClearDisplayCounters() {}
  virtual void ClearDisplayTimerIndex() {}
  virtual void ClearKaraokeLineFlags() {}
  virtual bool SongbookMode() { return false; }
  virtual void ResetMusicStandColors() {}
  // Brings the sung part of the chord line up to the chords passed by a fast forward.
  virtual void CatchUpChordLine() {}
  // By default the MIDI song's own: the CD+G file its load found, the path it loaded.
  virtual bool CdgWithSong();
  virtual std::string SongPath();
  virtual void OpenCdgFile(const std::string& path) { (void)path; }
};
// nullptr puts the default back.
void SetSeekLink(SeekLink* link);
SeekLink& Seeks();

// A song position in whole milliseconds, by the song's units-per-millisecond factor.
int32_t UnitsToMs(int32_t position);
// Opens the CD+G file that goes with the song: its path less the last 3 characters plus "cdg".
void OpenSongCdgFile();

constexpr int kChaseControllers = 129;

// What a seek collects on its way: controller c of channel k at c x 17 + k.
struct ChaseTables {
  std::array<uint8_t, kChaseControllers * 17> ChaseControllerValues{};
  std::array<bool, kChaseControllers * 17> ChaseControllerSeen{};
  std::array<bool, 17> ChasePitchBendSeen{};  // channels 1 to 16
  std::array<uint8_t, 17> PitchBendLsb{}, PitchBendMsb{};
  // Asks the karaoke display to redraw its screen lines.
  bool KaraokeFullRedraw = false;
};
ChaseTables& Chase();

// Each takes EngineMutex(). Positions are song time units; negative ones become 0.

// Silences the song, runs through the events to position collecting what the controllers,
// programs and pitch bends leave behind, and sends that state once at the end.
// quietControllers keeps the controllers the chase does not collect from going out;
// fromStart runs from the first event even for a forward move.
void SeekSong(int32_t position, bool quietControllers, bool fromStart);
// Forward move that sends every passed event at once; past the last event it resets the
// player, which stops the clock: never call it while holding EngineMutex().
void ChaseToTime(int32_t position);
// Move without sending: only tempo, beat and bar counters follow.
void JumpToTime(int32_t position);
// The event at the play index, applied for ChaseToTime.
void ChaseEventNow();
// The event at the play index, collected for SeekSong.
void CollectChaseEvent(bool quiet);
// Sends what SeekSong collected, channel by channel.
void SendChasedState();

}  // namespace tb
