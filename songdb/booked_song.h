#pragma once
#include <cstdint>
#include <string>

namespace tb {

// What is known of the booked next song besides its NextSongSlot entry, and the values of
// the next-song panel that win when it starts (its tempo ratio is the decks' NextTempoRatio,
// which the tempo sync also sets).
struct BookedSongInfo {
  std::string Interpreter, Author, KeyText;
  int32_t Transposition = 0;
  bool MelodyMuted = false;
  bool LinkedVideo = false;
  // Set by the main window when it starts the booked song; every song load consumes it.
  bool Starting = false;
  void reset() { *this = BookedSongInfo{}; }
};
BookedSongInfo& BookedSong();

// Builds the booked song's information from its Songs row and shows it on the next-song
// line; prepares the values used when it starts or is mixed in.
void LoadBookedSongInfo();
// Whether a song is booked after the current one: none while "STOP" stands in its place.
bool NextSongBooked();
// Nothing follows the current song: the booking goes and the next-song line says "STOP".
void ClearBookedSong();
// The File of a song by its ID; empty when there is no such row (or it has no file).
std::string GetSongFileById(int32_t id);
// The current song's three equaliser values back on the sliders and the players.
void ApplySongEqSliders();

}  // namespace tb
