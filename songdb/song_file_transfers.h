#pragma once
#include <string>

namespace tb::dbw {

class DatabaseGrid;

// Copies the song files of the chosen rows of the page shown (the whole page, the listed IDs
// or the current row) into folder, a CD+G song with its graphics, each copy checked byte for
// byte; with update the records then point at the copies. A copy onto its own file is refused;
// a file of the same name in folder is replaced only when the user says so (the old one to the
// trash), skipped, or the run cancelled. The report counts the copies and the failures.
void CopySongFiles(DatabaseGrid& grid, const std::string& folder, bool update, void* owner);
// Moves them there, never replacing a file; the records of the files moved point at them.
void MoveSongFiles(DatabaseGrid& grid, const std::string& folder, bool update, void* owner);
// The CD+G graphics of a song, sourceStem + ".cdg", moved or copied to targetStem + ".cdg"
// when they exist.
void copyCDG(const std::string& sourceStem, const std::string& targetStem, bool move);

}  // namespace tb::dbw
