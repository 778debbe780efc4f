#pragma once
#include <string>

namespace tb {

// The played-songs log and the booking-list records of this run; the royalty list, the line
// of the song that plays and its start tick are the MIDI engine's PlayedSongLog(). UI thread.
struct PlayedSongsHistory {
  std::string PlayedSongsLog;
  std::string HistoryRecords;
  void reset() { *this = PlayedSongsHistory{}; }
};
PlayedSongsHistory& History();

// Logs the song that starts. The loaders pass three empty texts; the background-songs player
// passes its song's. The start of the database's preview only ends the line of the song before. Returns the author as the caller keeps it: "No auth." for a given title
// without author.
std::string LogPlayedSong(const std::string& title, const std::string& author, const std::string& performer);
// The loaded song's booking-list record.
void AppendHistoryRecord();
// The three files of the HISTORY folder, each whole; a log holding only its header and empty
// lists are not written.
void FlushHistoryFiles();
// At exit: the royalty line of the song that plays is closed, then the files are written.
void FinishHistory();
// The three texts anew. The song that plays keeps its royalty line: it ends in the new list.
void ResetRoyaltyList();

}  // namespace tb
