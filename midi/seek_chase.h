#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tb {

// A song position in whole milliseconds, by the song's units-per-millisecond factor.
int32_t UnitsToMs(int32_t position);
// Asks for the CD+G file that goes with the song: its path less the last 3 characters plus "cdg".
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
