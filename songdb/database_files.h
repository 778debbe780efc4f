#pragma once
#include <string>

namespace tb {

// The filter of the open and save dialogs.
inline constexpr const char* kDatabaseFileFilter = "Tamboro Database  (*.tb6pro)|*.tb6pro";

// Deletes every song and locator, names the 40 lists "SongList n" with no options, and
// compacts the working copy; the database name becomes the date-stamped one.
void EmptyDatabase();
// Copies the working copy to "current_database.tb6pro" in the user's DATABASE folder; the
// previous copy stays until the new one is complete.
// Nothing is shown.
void MakeAutomaticCopy();

// The database window's file commands. Every one ends with both data controls bound to the
// working copy; the working copy and the backup are only ever replaced by a complete,
// checked copy, and every failure is shown.
namespace dbw {
// Replaces the working copy by the installed template, when there is one.
void RESET();
// Opens a database: compacts it into the working copy. An empty path asks with the dialog.
// True once the working copy is the chosen database.
bool cambiaDB(const std::string& path, bool unattended);
// Saves the working copy under a chosen name.
void salvaDB();
void BackUpDB(const std::string& backupPath, bool quiet);
void CmdBackUp_Click();
void CmdRestore_Click();
void CMD_SVUOTA_Click();
void CommandSAVECOPY_Click();
}  // namespace dbw

}  // namespace tb
