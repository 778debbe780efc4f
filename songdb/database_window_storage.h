#pragma once
#include <string>

namespace tb {

// The database window's life as far as the database file goes: what its load prepares,
// what its first activation offers, what its unload saves and copies, and the song counts.
namespace dbw {
void Form_Load();
// Every activation; the offers only on the first in a run. "Empty" means the whole Songs
// table, whatever the window's filters show.
void Form_Activate();
// Saves the options, and leaves the automatic copy when the database holds more than 10
// songs.
void Form_Unload();
// The information line: total, karaoke, MIDI, audio, video and text songs.
void ShowDatabaseInfo();
void ButtonDbInfo_Click();
// Enter in the computer-name editor: the cleaned text becomes the computer name.
void CommitComputerName(const std::string& typed);
void RestoreExplorerFolder();
}  // namespace dbw

}  // namespace tb
